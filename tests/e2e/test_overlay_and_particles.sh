# The frame rate stands in the top-left corner in the bitmap font; holding
# the left button makes particles, which are gone three seconds after it is
# released. Every check waits for what it expects, never a set time.
source "$(dirname "$0")/lib.sh" "$@"

# Bright pixels in a region WxH+X+Y of an image.
bright() { convert "$1" -crop "$2" +repage -fx 'r>0.6 && g>0.6 && b>0.6 ? 1 : 0' -format '%[fx:int(mean*w*h+0.5)]' info:; }

e2e_start
# A short press first: with the button held the player turns to the
# camera's forward, so the baseline is taken once it has turned and the
# press's own particles are gone.
xdotool mousedown 1; xdotool mouseup 1
e2e_wait_still "$WORK/before.png" 100 "the view never came to rest after a short press"
# The figure shows from the first full second after start-up ("FPS: --"
# before it): waited for, as the view can come to rest sooner.
figure_shown() {
  local digits
  digits=$(bright "$WORK/before.png" "$OVERLAY_FPS_NUMBER")
  SEEN="$digits bright pixels"
  [ "$digits" -gt 15 ] && return 0
  e2e_shot "$WORK/before.png"
  return 1
}
e2e_until 10 "no number after 'FPS: '" figure_shown
label=$(bright "$WORK/before.png" "$OVERLAY_FPS_LABEL")
beyond=$(bright "$WORK/before.png" "$OVERLAY_FPS_AFTER")
[ "$label" -gt 40 ] || fail "no 'FPS: ' in the top-left corner ($label bright pixels)"
[ "$beyond" -lt 5 ] || fail "text runs on past the number ($beyond bright pixels)"

xdotool mousedown 1
e2e_wait_change "$WORK/before.png" "$WORK/held.png" 3000 "holding the button showed no particles"
xdotool mouseup 1
e2e_wait_same "$WORK/before.png" "$WORK/after.png" 1500 "particles still there long after the release"

e2e_quit_and_check
echo PASS
