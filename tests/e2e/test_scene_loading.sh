# The real game imports the player's model and builds the shipped maze at
# start-up without a missing file; with the maze image gone it says so and
# plays on in an empty level.
source "$(dirname "$0")/lib.sh" "$@"

e2e_start  # returns once the first frame is drawn: start-up has printed all it prints
# Right after the last shader is linked: the model, then the maze.
after_shaders=$(awk '/^Linking program$/ { n = NR } { line[NR] = $0 } END { for (i = n + 1; i <= n + 3; i++) print line[i] }' "$LOG")
expected_start=$(printf 'Loading model: assets/models/rectangle.obj\n\nLoading scene from image: assets/mazes/maze_02.png...')
[ "$after_shaders" = "$expected_start" ] || fail "model and scene lines"
grep -q '^Time taken to create scene array: [0-9.]* seconds$' "$LOG" || fail "no build-time line"
expect_no_line "file not found"
expect_no_line "Could not"
e2e_quit_and_check

dir=$(e2e_copy_assets)
rm "$dir/assets/mazes/maze_02.png"
e2e_start_in "$dir"
expect_line "Could not load scene from image file: assets/mazes/maze_02.png"
expect_no_line "Time taken to create scene array"
xdotool keydown w; xdotool keyup w
e2e_alive || fail "the game ended without its maze"
e2e_quit_and_check
echo PASS
