# Broken files of every kind where the shipped ones stand: empty, cut short,
# random bytes, mazes of odd shapes and of too many cells, models of every
# face kind and with material paths that lead nowhere, shaders that do not
# compile or link. The game says what it could not use, plays on with real
# input, and ends cleanly, with no OpenGL error.
source "$(dirname "$0")/lib.sh" "$@"

play_a_little() {
  xdotool keydown w; sleep 0.3; xdotool keyup w
  xdotool mousemove_relative -- 60 0; sleep 0.2
  xdotool mousedown 1; sleep 0.3; xdotool mouseup 1
  xdotool key z; sleep 0.2; xdotool key z; sleep 0.2; xdotool key z
  e2e_alive || fail "the game ended while playing"
}

# run_case NAME SETUP [EXPECTED LINE...]: SETUP runs in the copy's directory.
run_case() {
  local name="$1" setup="$2"
  shift 2
  echo "--- $name"
  local dir
  dir=$(e2e_copy_assets)
  (cd "$dir" && eval "$setup") || fail "could not set up $name"
  e2e_start_in "$dir"
  local line
  for line in "$@"; do expect_line "$line"; done
  play_a_little
  e2e_quit_and_check
  rm -rf "$dir"
}

images='find assets -name "*.png" -o -name "*.jpg"'
maze=assets/mazes/maze_02.png
obj=assets/models/rectangle.obj
mtl=assets/models/rectangle.mtl
square='v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\n'
with_material() {  # an OBJ using one material whose diffuse texture is $1
  printf 'newmtl m\nmap_Kd %s\n' "$1" > "$mtl"
  printf "mtllib rectangle.mtl\n${square}usemtl m\nf 1/1/1 2/2/1 3/3/1\n" > "$obj"
}

run_case "every file empty" \
  'find assets -type f -exec truncate -s 0 {} +' \
  "assets/skybox_front.png : file not found." \
  "assets/fonts/freesans_font.png : file not found." \
  "Could not load scene from image file: $maze"
# Allegro's PNG reader leaks the half-made bitmap of a file cut short (its
# own allocations, once per file); the sanitizer build is not to count it.
export TARVISH_GAME_ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
run_case "images cut in half" \
  'for f in $('"$images"'); do truncate -s $(( $(stat -c %s "$f") / 2 )) "$f"; done' \
  "Could not load scene from image file: $maze"
unset TARVISH_GAME_ASAN_OPTIONS
run_case "images of random bytes" \
  'for f in $('"$images"'); do head -c 4096 /dev/urandom > "$f"; done' \
  "assets/skybox_top.png : file not found." \
  "assets/circle_white_grad.png : file not found." \
  "Could not load scene from image file: $maze"

run_case "a maze of one cell" "convert -size 1x1 xc:white PNG24:$maze" \
  're:Time taken to create scene array: [0-9.]+ seconds' 
for size in 1x10000 10000x1; do
  run_case "a maze of $size" "convert -size $size xc:white -fill red -draw 'point 0,0' PNG24:$maze" \
    're:Time taken to create scene array: [0-9.]+ seconds' 
done
run_case "a maze of too many cells" "convert -size 3000x3000 xc:black PNG24:$maze" \
  "Maze image $maze is 3000 x 3000 pixels, more than the 4194304 cells a maze may have (2048 x 2048); the level is left empty."

run_case "a model of quads" "printf 'mtllib rectangle.mtl\n${square}f 1/1/1 2/2/1 3/3/1 4/3/1\n' > $obj"
run_case "a model of one polygon" "printf 'v 0 0 0\nv 2 0 0\nv 3 1 0\nv 1 3 0\nv -1 1 0\nf 1 2 3 4 5\n' > $obj"
run_case "a model of points" "printf '${square}p 1 2 3 4\n' > $obj"
run_case "a model of lines" "printf '${square}l 1 2 3 4 1\n' > $obj"
run_case "a model without normals" "printf 'mtllib rectangle.mtl\n${square}f 1/1 2/2 3/3\n' > $obj"
run_case "a model without texture coordinates" "printf 'mtllib rectangle.mtl\n${square}f 1//1 2//1 3//1\n' > $obj"
run_case "a model of 200,000 triangles" \
  "awk 'BEGIN { n = 317; for (j = 0; j < n; j++) for (i = 0; i < n; i++) printf \"v %d %d 0\\n\", i, j;
        for (j = 0; j < n - 1; j++) for (i = 0; i < n - 1; i++) { a = j * n + i + 1;
          printf \"f %d %d %d\\nf %d %d %d\\n\", a, a + 1, a + n + 1, a, a + n + 1, a + n } }' > $obj"
# Found by fuzzing: Assimp read from memory crashes on this; the game reads
# its model from a file, which must stay safe.
run_case "a model naming its materials through NUL bytes" \
  "cp '$REPO_ROOT/fuzz/corpus/obj/mtllib_with_nul_bytes.obj' $obj"
run_case "a material texture with an absolute path" "with_material /etc/hosts" \
  "assets/models/hosts : file not found."
run_case "a material texture reaching up with .." "with_material ../../secret.png" \
  "assets/models/secret.png : file not found."
run_case "a material texture path with backslashes" 'with_material "maps\\wall.png"' \
  'assets/models/maps\wall.png : file not found.'
run_case "a material texture naming a directory" "with_material textures/" \
  "assets/models/ : file not found."

run_case "a vertex shader that does not compile" \
  "printf '#version 330 core\nvoid main() { this is not glsl; }\n' > assets/shaders/StandardShading.vert" \
  're:0:[0-9]+\([0-9]+\): error: .*' "Compiling shader: assets/shaders/StandardShading.frag"
run_case "a program that does not link" \
  "printf '#version 330 core\\nout vec4 color;\\nvec4 shade();\\nvoid main() { color = shade(); }\\n' > assets/shaders/TextureFragmentShader.frag" \
  're:error: .*shade.*'
echo PASS
