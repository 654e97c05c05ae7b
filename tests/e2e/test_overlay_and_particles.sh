# The frame rate stands in the top-left corner in the bitmap font; holding
# the left button makes particles, which are gone three seconds after it is
# released.
source "$(dirname "$0")/lib.sh" "$@"

# Bright pixels in a region WxH+X+Y of an image.
bright() { convert "$1" -crop "$2" +repage -fx 'r>0.6 && g>0.6 && b>0.6 ? 1 : 0' -format '%[fx:int(mean*w*h+0.5)]' info:; }
differ() { compare -metric AE -fuzz 8% "$1" "$2" null: 2>&1 | awk '{printf "%d", $1}'; }
below_text() { convert "$1" -crop 800x570+0+30 +repage "$2"; }
# Screenshots into $1 until two in a row agree below the text (the view has
# stopped changing), for up to 10 s.
wait_for_still_view() {
  local previous="$WORK/still_previous.png" n=""
  import -window "$WID" "$1"; below_text "$1" "$previous"
  for _ in $(seq 1 50); do
    sleep 0.2
    import -window "$WID" "$1"; below_text "$1" "$WORK/still_now.png"
    n=$(differ "$previous" "$WORK/still_now.png")
    [ "$n" -lt 100 ] && return 0
    mv "$WORK/still_now.png" "$previous"
  done
  fail "the view did not settle within 10 s ($n pixels still changing)"
}

e2e_start
# A short press first: with the button held the player turns to the
# camera's forward, so the baseline is taken once it has turned and the
# press's own particles are gone. Each wait below is on what the screen
# shows (a busy machine draws late), with a generous limit.
xdotool mousedown 1; sleep 0.2; xdotool mouseup 1
sleep 3.5
wait_for_still_view "$WORK/before.png"
label=$(bright "$WORK/before.png" 42x20+3+3)
digits=$(bright "$WORK/before.png" 25x20+45+3)
beyond=$(bright "$WORK/before.png" 100x20+80+3)
[ "$label" -gt 40 ] || fail "no 'FPS: ' in the top-left corner ($label bright pixels)"
[ "$digits" -gt 15 ] || fail "no number after 'FPS: ' ($digits bright pixels)"
[ "$beyond" -lt 5 ] || fail "text runs on past the number ($beyond bright pixels)"
below_text "$WORK/before.png" "$WORK/a.png"

xdotool mousedown 1
n=0
for _ in $(seq 1 50); do
  sleep 0.2
  import -window "$WID" "$WORK/held.png"
  below_text "$WORK/held.png" "$WORK/b.png"
  n=$(differ "$WORK/a.png" "$WORK/b.png")
  [ "$n" -gt 3000 ] && break
done
xdotool mouseup 1
[ "$n" -gt 3000 ] || fail "holding the button showed no particles within 10 s ($n pixels changed)"

# They live three seconds; then the view is the baseline again.
sleep 3.5
for _ in $(seq 1 50); do
  import -window "$WID" "$WORK/after.png"
  below_text "$WORK/after.png" "$WORK/c.png"
  n=$(differ "$WORK/a.png" "$WORK/c.png")
  [ "$n" -lt 1500 ] && break
  sleep 0.2
done
[ "$n" -lt 1500 ] || fail "particles still there 3.5 s after release and 10 s more ($n pixels differ)"

e2e_quit_and_check
echo PASS
