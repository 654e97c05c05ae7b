# Hostile files met by the game itself, not the checker: a maze JPEG of
# 50,000 nearly empty scans, which once held the window black for most of a
# minute, is refused as soon as it passes 100 scans, and the game plays on
# in an empty level; a texture whose name holds a terminal escape is named
# with the escape written out, never sent to the terminal.
source "$(dirname "$0")/lib.sh" "$@"

maze=assets/mazes/maze_02.png

dir=$(e2e_copy_assets)
"$MAKE_FIXTURE" jpeg-scans "$dir/$maze" 2048 2048 50000 || fail "no scan-heavy JPEG made"
e2e_start_in "$dir"
expect_line "Maze image $maze: a JPEG of more than 100 scans (an ordinary progressive JPEG has about 10)."
expect_line "Could not load scene from image file: $maze"
xdotool keydown w; sleep 0.3; xdotool keyup w
e2e_quit_and_check
rm -rf "$dir"

dir=$(e2e_copy_assets)
printf 'newmtl m\nmap_Kd esc\033[2J.png\n' > "$dir/assets/models/rectangle.mtl"
printf 'mtllib rectangle.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\nusemtl m\nf 1/1/1 2/2/1 3/3/1\n' \
  > "$dir/assets/models/rectangle.obj"
e2e_start_in "$dir"
expect_line 'assets/models/esc\x1b[2J.png : file not found.'
e2e_quit_and_check
expect_no_line "$(printf '\033')"
echo PASS
