# Broken files of every kind where the shipped ones stand: empty, cut short,
# random bytes, images whose headers claim sizes they do not hold, alpha in
# maze images, mazes of odd shapes and of too many cells, named pipes,
# devices and folders in place of files, models of every face kind and with
# material paths that lead nowhere, shaders that do not compile or link. The
# game says what it could not use, plays on with real input, and ends
# cleanly, with no OpenGL error. In the sanitizer build every case runs with
# leak checking on: a leak fails the game's exit status.
source "$(dirname "$0")/lib.sh" "$@"

play_a_little() {
  xdotool keydown w; sleep 0.3; xdotool keyup w
  xdotool mousemove_relative -- 60 0; sleep 0.2
  xdotool mousedown 1; sleep 0.3; xdotool mouseup 1
  xdotool key z; sleep 0.2; xdotool key z; sleep 0.2; xdotool key z
  e2e_alive || fail "the game ended while playing"
}

# run_case NAME SETUP [EXPECTED LINE...]: SETUP runs in the copy's directory.
# A line given as "!TEXT" must not be printed at all (checked at the end).
# TARVISH_E2E_CASE, an extended regular expression, runs only the cases
# whose names match it.
run_case() {
  local name="$1" setup="$2"
  shift 2
  if [ -n "${TARVISH_E2E_CASE:-}" ] && ! [[ $name =~ $TARVISH_E2E_CASE ]]; then return 0; fi
  echo "--- $name"
  local dir
  dir=$(e2e_copy_assets)
  (cd "$dir" && eval "$setup") || fail "could not set up $name"
  e2e_start_in "$dir"
  local line
  for line in "$@"; do
    case "$line" in !*) ;; *) expect_line "$line" ;; esac
  done
  play_a_little
  e2e_quit_and_check
  for line in "$@"; do
    case "$line" in !*) expect_no_line "${line#!}" ;; esac
  done
  rm -rf "$dir"
}

images='find assets -name "*.png" -o -name "*.jpg"'
maze=assets/mazes/maze_02.png
obj=assets/models/rectangle.obj
mtl=assets/models/rectangle.mtl
fixture="'$MAKE_FIXTURE'"
not_loaded() {  # the line of an image too large for any texture here
  printf 're:Image %s is %s x %s pixels, more than the [0-9]+ x [0-9]+ this OpenGL takes as a texture; it is not loaded\\.' \
    "$(printf %s "$1" | sed 's/[.]/\\./g')" "$2" "$3"
}
unable_to_open() {  # the model's line when Assimp finds no file to read
  echo "Couldn't load model. Error Importing Asset: $1 (Unable to open file \"$1\".)"
}
square='v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\n'
with_material() {  # an OBJ using one material whose diffuse texture is $1
  printf 'newmtl m\nmap_Kd %s\n' "$1" > "$mtl"
  printf "mtllib rectangle.mtl\n${square}usemtl m\nf 1/1/1 2/2/1 3/3/1\n" > "$obj"
}

run_case "every file empty" \
  'find assets -type f -exec truncate -s 0 {} +' \
  "assets/skybox_front.png : file not found." \
  "assets/fonts/freesans_font.png : file not found." \
  "Couldn't load model. Error Importing Asset: $obj (OBJ-file is too small.)" \
  "Could not load scene from image file: $maze"
# A JPEG cut in half is refused as a PNG is, not filled out with grey.
run_case "images cut in half" \
  'for f in $('"$images"'); do truncate -s $(( $(stat -c %s "$f") / 2 )) "$f"; done' \
  "Image assets/skybox_front.png: the file is cut short: it ends before the image does." \
  "assets/skybox_front.png : file not found." \
  "assets/fonts/freesans_font.png : file not found." \
  "Image assets/grass_tex_2.jpg: the file is cut short: it ends before the image does." \
  "assets/grass_tex_2.jpg : file not found." \
  "Maze image $maze: the file is cut short: it ends before the image does." \
  "Could not load scene from image file: $maze"
# 68-byte PNGs whose headers claim large images, and small JPEGs claiming
# huge ones behind a stray byte that libjpeg skips: what fits a texture is
# found broken and freed, what does not is refused by its size, unread.
run_case "images claiming sizes they do not hold" \
  "$fixture truncated-png assets/grass_001.png 16384 16384
   $fixture truncated-png assets/models/rectangle_diffuse.png 2048 2048
   $fixture truncated-png assets/fonts/freesans_font.png 4096 4096
   $fixture truncated-png assets/skybox_top.png 20000 20000
   $fixture jpeg-claiming assets/sandstone_small.jpg 20000 20000
   $fixture jpeg-claiming assets/grass_tex_2.jpg 65500 65500" \
  "assets/grass_001.png : file not found." \
  "assets/models/rectangle_diffuse.png : file not found." \
  "assets/fonts/freesans_font.png : file not found." \
  "$(not_loaded assets/skybox_top.png 20000 20000)" \
  "$(not_loaded assets/sandstone_small.jpg 20000 20000)" \
  "Image assets/grass_tex_2.jpg is 65500 x 65500 pixels, more than the 256 x 256 a window icon may be; it is not loaded."
# A true image, but too large for the one X request that carries an icon:
# the X error would end the game.
run_case "an icon of 8192 x 8192" "convert -size 8192x8192 xc:green assets/grass_tex_2.jpg" \
  "Image assets/grass_tex_2.jpg is 8192 x 8192 pixels, more than the 256 x 256 a window icon may be; it is not loaded."
run_case "a maze PNG cut short, claiming 2048 x 2048" "$fixture truncated-png $maze 2048 2048" \
  "Could not load scene from image file: $maze"
run_case "a maze that is a JPEG claiming 20000 x 20000" "$fixture jpeg-claiming $maze 20000 20000" \
  "Maze image $maze is 20000 x 20000 pixels, more than the 4194304 cells a maze may have (2048 x 2048); the level is left empty."

# Alpha means nothing in a maze: premultiplied, transparent white floors
# would turn empty and the ring of floor would be lost.
for kind in clear-floors palette-clear; do
  run_case "a maze whose white floors are transparent ($kind)" "$fixture maze-alpha $maze $kind" \
    "Maze image $maze has no red start cell; the player starts on the first floor cell, column 1, row 1."
done
run_case "a maze of alpha 254 everywhere" "$fixture maze-alpha $maze alpha-254" \
  're:Time taken to create scene array: [0-9.]+ seconds' "!has no red start cell"
run_case "images of random bytes" \
  'for f in $('"$images"'); do head -c 4096 /dev/urandom > "$f"; done' \
  "Image assets/skybox_top.png: not a PNG or JPEG image." \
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
# The longest mazes allowed, past libpng's usual 1,000,000 pixels a side.
for size in "4194304 1" "1 4194304"; do
  run_case "a maze of ${size/ / x }" "$fixture line $maze $size" \
    're:Time taken to create scene array: [0-9.]+ seconds' "!has no red start cell"
done

# Only regular files are read: a named pipe (which would block start-up for
# good), a device (/dev/zero never ends) or a folder is a file not there.
run_case "named pipes in place of files" \
  "for f in $maze assets/grass_tex_2.jpg assets/fonts/freesans_font.png assets/skybox_front.png \
            assets/models/rectangle_diffuse.png assets/shaders/StandardShading.vert \
            assets/shaders/TextureFragmentShader.frag; do rm \$f; mkfifo \$f; done" \
  "Could not load scene from image file: $maze" \
  "assets/grass_tex_2.jpg : file not found." \
  "assets/fonts/freesans_font.png : file not found." \
  "assets/skybox_front.png : file not found." \
  "assets/models/rectangle_diffuse.png : file not found." \
  "Unable to open: assets/shaders/StandardShading.vert."
run_case "a named pipe in place of the model" "rm $obj; mkfifo $obj" "$(unable_to_open $obj)"
run_case "a named pipe in place of the model's material file" "rm $mtl; mkfifo $mtl" \
  're:Time taken to create scene array: [0-9.]+ seconds'
run_case "devices in place of files" \
  "for f in $maze $obj assets/skybox_left.png assets/shaders/GUIVertex.vert \
            assets/shaders/ParticleFragment.frag; do ln -sf /dev/zero \$f; done" \
  "Could not load scene from image file: $maze" \
  "$(unable_to_open $obj)" \
  "assets/skybox_left.png : file not found." \
  "Unable to open: assets/shaders/GUIVertex.vert."
run_case "folders in place of files" \
  "for f in $maze $obj assets/circle_white_grad.png assets/shaders/ParticleVertex.vert; do
     rm \$f; mkdir \$f; done" \
  "Could not load scene from image file: $maze" \
  "$(unable_to_open $obj)" \
  "assets/circle_white_grad.png : file not found." \
  "Unable to open: assets/shaders/ParticleVertex.vert."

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
# Assimp leaks what it had made of the first object (suppressed as its own,
# see scripts/lsan.supp); the game must leak nothing of its own.
run_case "a model whose second object has a face index out of range" \
  "printf '${square}f 1 2 3\no second\nf 1 2 9\n' > $obj" \
  "Couldn't load model. Error Importing Asset: $obj (OBJ: vertex index out of range)"
# Found by fuzzing: Assimp read from memory crashes on this; the game reads
# its model from a file, which must stay safe.
run_case "a model naming its materials through NUL bytes" \
  "cp '$REPO_ROOT/fuzz/corpus/obj/mtllib_with_nul_bytes.obj' $obj"
run_case "a material texture with an absolute path" "with_material /etc/hosts" \
  "assets/models/hosts : file not found."
run_case "a material texture reaching up with .." "with_material ../../secret.png" \
  "assets/models/secret.png : file not found."
# A path written on Windows: the name after the last backslash, beside the model.
run_case "a material texture path with backslashes" 'with_material "maps\\wall.png"' \
  'assets/models/wall.png : file not found.'
run_case "a material texture beside the model, written .\\name" 'with_material ".\\rectangle_diffuse.png"' \
  're:Time taken to create scene array: [0-9.]+ seconds' "!file not found"
run_case "a material texture naming a directory" "with_material textures/" \
  "assets/models/ : file not found."

run_case "a vertex shader that does not compile" \
  "printf '#version 330 core\nvoid main() { this is not glsl; }\n' > assets/shaders/StandardShading.vert" \
  're:0:[0-9]+\([0-9]+\): error: .*' "Compiling shader: assets/shaders/StandardShading.frag"
run_case "a program that does not link" \
  "printf '#version 330 core\\nout vec4 color;\\nvec4 shade();\\nvoid main() { color = shade(); }\\n' > assets/shaders/TextureFragmentShader.frag" \
  're:error: .*shade.*'
echo PASS
