# Real sound: the game plays into a PulseAudio server of the test's own (a
# null sink, its monitor recorded with parec). Standing still is silent,
# walking makes footsteps. Without any audio server the game says so on
# one line and plays on silent; a volume of 0 starts no audio at all.
source "$(dirname "$0")/lib.sh" "$@"

PA="$WORK/pulse"
mkdir -p "$PA/rt"
PA_PID=""
REC_PID=""
stop_audio() {
  [ -n "$REC_PID" ] && kill "$REC_PID" 2>/dev/null
  [ -n "$PA_PID" ] && kill "$PA_PID" 2>/dev/null
  e2e_cleanup
}
trap stop_audio EXIT

XDG_RUNTIME_DIR="$PA/rt" HOME="$PA" pulseaudio --daemonize=no --exit-idle-time=-1 -n \
  --disallow-exit -L "module-null-sink sink_name=tarvish_test" \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$PA/pulse.sock" >"$PA/log" 2>&1 &
PA_PID=$!
export PULSE_SERVER="unix:$PA/pulse.sock"
pulse_ready() {
  pactl info >/dev/null 2>&1 && return 0
  kill -0 "$PA_PID" 2>/dev/null || fail "the PulseAudio server did not start: $(cat "$PA/log")"
  SEEN=$(cat "$PA/log")
  return 1
}
e2e_until 10 "the PulseAudio server did not start" pulse_ready

REC="$PA/rec.raw"
parec -d tarvish_test.monitor --raw --format=s16le --channels=1 --rate=8000 >"$REC" 2>"$PA/parec.log" &
REC_PID=$!

# The loudest sample in the recording from byte $1 on (16-bit, mono).
loudest_from() {
  python3 - "$REC" "$1" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()[int(sys.argv[2]) & ~1:]
samples = struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 2 * 2])
print(max((abs(s) for s in samples), default=0))
EOF
}
# Waits until the recording has $1 more bytes than it has now.
wait_recorded() { e2e_until 15 "the recording stopped growing" recorded_to $(( $(stat -c %s "$REC") + $1 )); }
recorded_to() { [ "$(stat -c %s "$REC")" -ge "$1" ]; }

# Holds W until the recording has footsteps in it (up to 10 s), else fails
# with $1.
walk_and_hear() {
  local mark
  mark=$(stat -c %s "$REC")
  xdotool keydown w
  e2e_until 10 "$1" heard_from "$mark"
  xdotool keyup w
}
heard_from() { [ "$(loudest_from "$1")" -gt 500 ]; }

echo "--- with a sound server: silence standing, footsteps walking"
e2e_start
expect_no_line "Sound: no audio device could be opened; playing on silent."
e2e_wait_still "$WORK/standing.png" 0 "the view never came to rest"
mark=$(stat -c %s "$REC")
wait_recorded 16000  # a second at 8000 samples a second
[ "$(loudest_from "$mark")" -eq 0 ] || fail "sound while standing still ($(loudest_from "$mark"))"
walk_and_hear "walking made no sound"
e2e_quit_and_check

echo "--- a missing and a broken sound: their lines, and the rest plays"
dir=$(e2e_copy_assets)
rm "$dir/assets/sounds/bump.wav"
printf 'RIFF\x10\x00\x00\x00WAVEjunk' > "$dir/assets/sounds/chime.wav"
mkfifo "$dir/assets/sounds/click.wav.fifo" && rm "$dir/assets/sounds/click.wav" &&
  mv "$dir/assets/sounds/click.wav.fifo" "$dir/assets/sounds/click.wav"
e2e_start_in "$dir"
expect_line "Sound assets/sounds/bump.wav: no such file; that sound is silent."
expect_line "Sound assets/sounds/chime.wav: not a sound the game can play; that sound is silent."
expect_line "Sound assets/sounds/click.wav: a named pipe, not a regular file; that sound is silent."
e2e_wait_still "$WORK/few.png" 0 "the view never came to rest"
walk_and_hear "the footsteps went silent with the others"
e2e_quit_and_check
rm -rf "$dir"  # its named pipe would hold up the next copy of the assets

# A WAV file of 2 KB, 16-bit mono tone unless told otherwise, written here:
# wav OUT [rate=R] [channels=C] [bits=B] [claim=BYTES the data chunk says]
# [data=BYTES it really holds].
wav() {
  python3 - "$@" <<'PY'
import math, struct, sys
out, opts = sys.argv[1], dict(a.split("=") for a in sys.argv[2:])
rate, channels, bits = int(opts.get("rate", 22050)), int(opts.get("channels", 1)), int(opts.get("bits", 16))
data = b"".join(struct.pack("<h", int(8000 * math.sin(i * 0.3))) for i in range(1000))
data = data[: int(opts.get("data", len(data)))]
claim = int(opts.get("claim", len(data)))
fmt = struct.pack("<HHIIHH", 1, channels, rate, (rate * channels * bits // 8) & 0xFFFFFFFF, channels * bits // 8, bits)
body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", claim) + data
open(out, "wb").write(b"RIFF" + struct.pack("<I", len(body)) + body)
PY
}

# Holds the left button (the particles and their sparkling loop) over a
# second of frames, then lets go.
hold_button() {
  xdotool mousedown 1
  e2e_wait_frames 60
  xdotool mouseup 1
}

echo "--- the sparkle loop plays while the button is held"
e2e_start
e2e_wait_still "$WORK/loop.png" 0 "the view never came to rest"
mark=$(stat -c %s "$REC")
xdotool mousedown 1
heard=""
for _ in $(seq 1 100); do
  [ "$(loudest_from "$mark")" -gt 500 ] && { heard=1; break; }
  sleep 0.1
done
xdotool mouseup 1
[ -n "$heard" ] || fail "the held button made no sound"
e2e_quit_and_check

# Broken sounds as the loop (the only one the mixer plays on and on), and
# as every sound at once: each refused with its line before Allegro's
# mixer sees it, the rest of the game playing on.
broken_loop() {
  local name=$1
  shift
  e2e_case "a sparkle loop $name: its line, and the game plays on" || return 0
  dir=$(e2e_copy_assets)
  wav "$dir/assets/sounds/sparkle_loop.wav" "$@"
  e2e_start_in "$dir"
  expect_line "Sound assets/sounds/sparkle_loop.wav: not a sound the game can play; that sound is silent."
  hold_button
  walk_and_hear "the footsteps went silent beside the broken loop"
  e2e_quit_and_check
  rm -rf "$dir"
}
broken_loop "with a rate of 4294967295" rate=4294967295
broken_loop "with a data chunk of no bytes" data=0
broken_loop "whose data chunk claims 0xFFFFFFFF bytes" claim=4294967295

if e2e_case "every sound's data chunk claiming 0x7FFFFFFF bytes: all refused"; then
  dir=$(e2e_copy_assets)
  for f in step bump sparkle_loop chime click; do wav "$dir/assets/sounds/$f.wav" claim=2147483647; done
  e2e_start_in "$dir"
  for f in step bump sparkle_loop chime click; do
    expect_line "Sound assets/sounds/$f.wav: not a sound the game can play; that sound is silent."
  done
  hold_button
  xdotool keydown w
  e2e_wait_frames 60
  xdotool keyup w
  e2e_quit_and_check
  rm -rf "$dir"
fi

echo "--- volume 0: no audio at all"
printf '[audio]\nvolume = 0\n' > "$WORK/quiet.ini"
e2e_start_in "$REPO_ROOT" --settings "$WORK/quiet.ini"
mark=$(stat -c %s "$REC")
xdotool keydown w
wait_recorded 16000
xdotool keyup w
[ "$(loudest_from "$mark")" -eq 0 ] || fail "sound at volume 0"
expect_no_line "Sound: no audio device could be opened; playing on silent."
e2e_quit_and_check

echo "--- without a sound server: one line, and the game plays"
export PULSE_SERVER="unix:$PA/none.sock"
e2e_start
expect_line "Sound: no audio device could be opened; playing on silent."
e2e_wait_still "$WORK/silent.png" 0 "the view never came to rest"
xdotool keydown w
e2e_wait_change "$WORK/silent.png" "$WORK/silent_walk.png" 2000 "the silent game did not walk"
xdotool keyup w
e2e_quit_and_check
[ "$(grep -c '^Sound:' "$LOG")" = 1 ] || fail "more than one line about sound"
[ ! -s "$ERR" ] || fail "the audio probe wrote to standard error: $(head -c 300 "$ERR")"
e2e_cases_done
