# Installing: `cmake --install` into a fresh prefix (with a space in its
# name) lays out the game, its data, the desktop entry and its AppStream
# metadata, the icons, the manual page (compressed) and the copyright and
# changelog files; the entry passes desktop-file-validate, the manual
# renders without a warning, and the installed game runs from another
# folder: its version, and a short game that finds every file of its own.
# (The Debian package made of the same rules: test_package.sh.)
source "$(dirname "$0")/lib.sh" "$@"

BUILD=$(dirname "$GAME")  # the game is built at the top of its build tree
P="$WORK/the prefix"
cmake --install "$BUILD" --prefix "$P" >"$WORK/install.txt" 2>&1 ||
  fail "cmake --install failed: $(tail -n 5 "$WORK/install.txt")"

[ -x "$P/bin/tarvish" ] || fail "no executable $P/bin/tarvish"
for f in share/applications/tarvish.desktop share/metainfo/io.github.tarvish.tarvish.metainfo.xml \
         share/man/man6/tarvish.6.gz share/doc/tarvish/copyright share/doc/tarvish/changelog.gz; do
  [ -f "$P/$f" ] || fail "not installed: $f"
done
for size in 32 48 64 128 256; do
  icon="$P/share/icons/hicolor/${size}x${size}/apps/tarvish.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  [ "$(identify -format '%m %w %h' "$icon")" = "PNG $size $size" ] || fail "the ${size}x${size} icon is not a PNG of that size"
done
e2e_expect_assets "$P/share/tarvish"

# The desktop entry is valid (the validator prints nothing for a clean one)
# and names the installed executable and icon.
out=$(desktop-file-validate "$P/share/applications/tarvish.desktop" 2>&1) ||
  fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
grep -qx 'Exec=tarvish' "$P/share/applications/tarvish.desktop" || fail "the entry does not run tarvish"
grep -qx 'Icon=tarvish' "$P/share/applications/tarvish.desktop" || fail "the entry does not name the icon"

# The manual is the one in docs/, compressed; it renders without a warning
# and covers what it must.
zcat "$P/share/man/man6/tarvish.6.gz" | cmp -s - "$REPO_ROOT/docs/tarvish.6" ||
  fail "the installed manual is not docs/tarvish.6"
MANWIDTH=80 man --warnings -l "$P/share/man/man6/tarvish.6.gz" >"$WORK/man.txt" 2>"$WORK/man_err.txt" ||
  fail "man -l failed: $(cat "$WORK/man_err.txt")"
[ ! -s "$WORK/man_err.txt" ] || fail "man -l warned: $(cat "$WORK/man_err.txt")"
for heading in NAME SYNOPSIS OPTIONS CONTROLS "MAZE IMAGES" FILES "EXIT STATUS"; do
  grep -qx "$heading" "$WORK/man.txt" || fail "the manual has no $heading section"
done
for text in "--random N" "--seed S" "--save OUT.png" "--check MAZE" "white (255, 255, 255)" \
            "best_times.txt" "Escape"; do
  grep -qF -- "$text" "$WORK/man.txt" || fail "the manual does not mention $text"
done

# The manual is where the options are told: it explains exactly the options
# --help lists, with the same arguments, in the same order.
awk '/^\.SH OPTIONS/ { on = 1; next } /^\.SH/ { on = 0 } on && prev == ".TP" { print } { prev = $0 }' \
  "$REPO_ROOT/docs/tarvish.6" | sed -E 's/^\.B[IR]? //; s/\\-/-/g; s/"//g; s/ +/ /g; s/ ,/,/g' \
  >"$WORK/manual_options.txt"
"$GAME" --help </dev/null | sed -nE 's/^  (-[^ ].*)$/\1/p' | sed -E 's/  .*//' >"$WORK/help_options.txt" ||
  fail "--help failed"
[ -s "$WORK/help_options.txt" ] || fail "--help lists no options"
diff "$WORK/manual_options.txt" "$WORK/help_options.txt" >"$WORK/options.diff" ||
  fail "the manual's options are not --help's: $(cat "$WORK/options.diff")"

# From another folder, one without assets/ of its own.
mkdir -p "$WORK/elsewhere"
version=$(cd "$WORK/elsewhere" && env LD_PRELOAD="${TARVISH_GAME_PRELOAD:-}" "$P/bin/tarvish" --version) ||
  fail "--version failed"
[ "$version" = "tarvish 1.0" ] || fail "--version said '$version'"

GAME="$P/bin/tarvish"
e2e_start_in "$WORK/elsewhere"
expect_line "Loading scene from image: $P/share/tarvish/assets/mazes/maze_02.png..."
! grep -qE 'file not found|Unable to open|Could not|Couldn.t' "$LOG" || fail "the installed game missed a file of its own"
e2e_shot "$WORK/before.png"
xdotool keydown w
e2e_wait_change "$WORK/before.png" "$WORK/walked.png" 2000 "the installed game did not walk"
xdotool keyup w
e2e_quit_and_check
echo PASS
