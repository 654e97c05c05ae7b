# Every file below assets/ in turn, and then all of them: the game starts
# without it, prints its line for it, plays on with real input, and ends on
# Escape with "Game successfully ended" and status 0, with no OpenGL error.
# The maze editor's shaders are read when the editor first opens (E): it
# says the map cannot be shown, and play goes on after it.
# CTest shards: 3
source "$(dirname "$0")/lib.sh" "$@"

# The line a missing file should bring ("" when nothing is said of it).
expected_line() {
  case "$1" in
    assets/shaders/*.vert) echo "Unable to open: $1." ;;
    assets/shaders/*.frag) echo "" ;;  # its empty source fails to compile; checked below
    assets/models/rectangle.obj) echo "Couldn't load model. Error Importing Asset: $1 (Unable to open file \"$1\".)" ;;
    assets/models/rectangle.mtl) echo "" ;;  # the model loads without its materials
    assets/mazes/maze_02.png) echo "Could not load scene from image file: $1" ;;
    *) echo "$1 : file not found." ;;
  esac
}

# Walk, turn, emit particles, zoom with the wheel (button 4), fly up in the
# free camera and come back to the third person: one xdotool run for all of
# it (its own sleeps between), as it is run for every case.
play_a_little() {
  xdotool keydown w sleep 0.3 keyup w mousemove_relative -- 40 10 sleep 0.2 \
    mousedown 1 sleep 0.3 mouseup 1 click --repeat 2 4 \
    key z sleep 0.2 key z sleep 0.2 keydown space sleep 0.2 keyup space key z sleep 0.2
  e2e_alive || fail "the game ended while playing"
}

# Every file the game reads here. Not the sounds: with no audio device the
# game never opens them, so a run without one would be the same run as with
# it (test_sound.sh takes them away with a sound server running).
mapfile -t files < <(cd "$REPO_ROOT" && find assets -type f ! -path 'assets/sounds/*' | sort)
[ "${#files[@]}" -ge 25 ] || fail "expected the full set of assets, found ${#files[@]}"

# The fragment shader's compiler log follows its line.
compiler_log_after() {
  local next
  next=$(grep -A1 -xF "Compiling shader: $1" "$LOG" | tail -n 1 || true)
  [ -n "$next" ] && [ "$next" != "Linking program" ] || fail "no compiler log for the missing $1"
}

for f in "${files[@]}"; do
  e2e_case "without $f" || continue
  dir=$(e2e_copy_assets)
  rm "$dir/$f"
  e2e_start_in "$dir"
  line=$(expected_line "$f")
  case "$f" in
    assets/shaders/EditorMap.*)
      play_a_little
      xdotool key e
      expect_line "Editing assets/mazes/maze_02.png: 41 x 41 cells."
      expect_line "The editor's map could not be built (its shaders are named above): the maze is not shown; saving and playing it still work."
      [ -z "$line" ] || expect_line "$line"
      case "$f" in *.frag) compiler_log_after "$f" ;; esac
      # Leaving the unchanged maze goes back to play.
      xdotool keydown Escape keyup Escape
      e2e_wait_frames 2 ;;
    *)
      [ -z "$line" ] || expect_line "$line"
      case "$f" in assets/shaders/*.frag) compiler_log_after "$f" ;; esac ;;
  esac
  play_a_little
  e2e_quit_and_check
  rm -rf "$dir"
done

if e2e_case "with assets/ empty"; then
  dir=$(e2e_copy_assets)
  rm -rf "$dir/assets"/*
  e2e_start_in "$dir"
  for f in "${files[@]}"; do
    line=$(expected_line "$f")
    # The model's own files and the maze's textures are never reached,
    # and the editor's shaders are not read in play.
    case "$f" in
      assets/models/rectangle_diffuse.png|assets/models/rectangle.mtl) continue ;;
      assets/shaders/EditorMap.*) continue ;;
      assets/sandstone_small.jpg|assets/grass_001*.png) continue ;;
    esac
    [ -z "$line" ] || expect_line "$line"
  done
  play_a_little
  e2e_quit_and_check
fi
e2e_cases_done
