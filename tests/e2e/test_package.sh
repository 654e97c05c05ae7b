# The Debian package, as a player gets it: made with CPack from the build
# tree the tests use (its game stripped in the package), checked by lintian,
# installed with dpkg into this very system, its desktop entry and AppStream
# metadata validated where they were installed, the command of the menu
# entry run for a few seconds and ended with Escape, then the package purged
# and every file it brought checked gone. Its dependencies are the packages
# of the libraries the game links.
#
# It changes the system, so it needs root and skips (status 77) without it,
# or when a tarvish package or any file of the package is there already: it
# leaves the system as it found it.
set -euo pipefail
SKIP=77
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing the package into the system needs root (this runs as $(id -un))"
  exit "$SKIP"
fi
if [ -n "${TARVISH_SANITIZED:-}" ]; then
  echo "SKIP: a package of the sanitizer build is not one a player gets"
  exit "$SKIP"
fi
# Two checkouts testing at once on one machine would install over each other:
# they take turns on a lock of dpkg's own folder (dpkg locks files inside it,
# with locks of another kind, so this one is ours alone). Taken before the
# virtual X server starts, and held until the test has ended.
if [ -z "${TARVISH_PACKAGE_LOCKED:-}" ]; then
  export TARVISH_PACKAGE_LOCKED=1
  status=0
  flock -o -w 200 -E 75 /var/lib/dpkg bash "$0" "$@" || status=$?
  [ "$status" -ne 75 ] || echo "FAIL: another run of this test held /var/lib/dpkg for 200 s"
  exit "$status"
fi
source "$(dirname "$0")/lib.sh" "$@"

BUILD=$(dirname "$GAME")  # the game is built at the top of its build tree
NAME=tarvish
METAINFO=/usr/share/metainfo/io.github.tarvish.tarvish.metainfo.xml
ENTRY=/usr/share/applications/tarvish.desktop
# What the game may write, in the test's folder, never the user's.
export XDG_STATE_HOME="$WORK/state" XDG_CACHE_HOME="$WORK/cache"

INSTALLED=""
pkg_cleanup() {
  # The game goes first: it runs from the package's files.
  if [ -n "$GAME_PID" ]; then
    kill -9 "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=""
  fi
  if [ -n "$INSTALLED" ]; then
    echo "purging $NAME, which the test installed"
    pkg_dpkg --purge "$NAME" || echo "could not purge $NAME: $(cat "$WORK/dpkg.txt")"
  fi
}
trap 'pkg_cleanup; e2e_cleanup' EXIT

# dpkg ARGUMENT...; while another dpkg or apt holds dpkg's lock (an install
# going on elsewhere on the machine) it is tried again, up to five minutes.
# Its output is in $WORK/dpkg.txt.
pkg_dpkg() { e2e_until 300 "dpkg's lock stayed taken" pkg_dpkg_try "$@"; }
pkg_dpkg_try() {
  local status=0
  DEBIAN_FRONTEND=noninteractive dpkg "$@" >"$WORK/dpkg.txt" 2>&1 || status=$?
  [ "$status" -ne 0 ] || return 0
  grep -q 'locked by another process' "$WORK/dpkg.txt" || fail "dpkg $*: $(cat "$WORK/dpkg.txt")"
  SEEN=$(tail -n 1 "$WORK/dpkg.txt")
  return 1
}
pkg_installed() { dpkg-query -W -f='${db:Status-Abbrev}' "$NAME" 2>/dev/null | grep -q '^.i'; }
pkg_known() { dpkg-query -W "$NAME" >/dev/null 2>&1; }

for tool in cpack dpkg-deb lintian appstreamcli desktop-file-validate; do
  command -v "$tool" >/dev/null || fail "no $tool (scripts/setup.sh installs it)"
done
if pkg_known; then
  echo "SKIP: a $NAME package is on this system already ($(dpkg-query -W -f='${Version} ${db:Status-Abbrev}' "$NAME")): dpkg --purge $NAME, then run again"
  exit "$SKIP"
fi

# The package, made in the test's folder from the build tree's install rules.
cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/package" >"$WORK/cpack.txt" 2>&1 ||
  fail "cpack failed: $(tail -n 15 "$WORK/cpack.txt")"
shopt -s nullglob
debs=("$WORK/package/${NAME}_"*.deb)
shopt -u nullglob
[ ${#debs[@]} -eq 1 ] || fail "cpack made ${#debs[@]} packages named ${NAME}_*.deb: $(ls "$WORK/package")"
DEB=${debs[0]}
field() { dpkg-deb -f "$DEB" "$1"; }
echo "package: ${DEB##*/}, $(stat -c %s "$DEB") bytes"
echo "Depends: $(field Depends)"
[ "$(field Package)" = "$NAME" ] || fail "the package is named '$(field Package)'"
[ "$(field Section)" = games ] || fail "the package's section is '$(field Section)', not games"
for f in Maintainer Homepage Description; do
  [ -n "$(field "$f")" ] || fail "the package has no $f"
done
version=$(field Version)
[ "$("$GAME" --version </dev/null)" = "tarvish $version" ] || fail "the package is version $version, the game says '$("$GAME" --version)'"

# lintian: no error; what else it says is shown.
status=0
lintian --fail-on error --display-info "$DEB" >"$WORK/lintian.txt" 2>&1 || status=$?
grep -v '^running with root privileges' "$WORK/lintian.txt" | sed 's/^/lintian: /' || true
[ "$status" -eq 0 ] || fail "lintian found errors in the package (status $status)"

# Nothing of the package may be on the system yet: a file of its would be
# overwritten and then removed by the purge. The folders there already are
# noted; the others must go with the package.
dpkg-deb --fsys-tarfile "$DEB" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -vx '/\?' >"$WORK/contents.txt"
[ -s "$WORK/contents.txt" ] || fail "the package is empty"
: >"$WORK/there_before.txt"
while IFS= read -r path; do
  if [ -d "$path" ]; then
    echo "$path" >>"$WORK/there_before.txt"
  elif [ -e "$path" ] || [ -L "$path" ]; then
    echo "SKIP: $path is on this system already, from no $NAME package: the package would overwrite it"
    exit "$SKIP"
  fi
done <"$WORK/contents.txt"

pkg_dpkg -i "$DEB"
INSTALLED=1
pkg_installed || fail "dpkg -i left $NAME not installed: $(cat "$WORK/dpkg.txt")"
dpkg -L "$NAME" | grep -vx '/\.' | sort >"$WORK/listed.txt"
sort "$WORK/contents.txt" | diff - "$WORK/listed.txt" >"$WORK/listed.diff" ||
  fail "dpkg -L differs from the package's contents: $(head -n 5 "$WORK/listed.diff")"
for f in /usr/games/tarvish "$ENTRY" "$METAINFO" /usr/share/man/man6/tarvish.6.gz \
         /usr/share/doc/tarvish/copyright /usr/share/doc/tarvish/changelog.gz \
         /usr/share/icons/hicolor/256x256/apps/tarvish.png /usr/share/tarvish/assets/mazes/maze_02.png; do
  grep -qxF "$f" "$WORK/listed.txt" || fail "the package does not install $f"
  [ -f "$f" ] || fail "$f is not there after the install"
done
file /usr/games/tarvish | grep -q ', stripped' || fail "the packaged game is not stripped: $(file /usr/games/tarvish)"
e2e_expect_assets /usr/share/tarvish

# The dependencies come from the libraries the game links: each library it
# names (NEEDED) belongs to a package the package depends on.
depends=$(field Depends)
readelf -d /usr/games/tarvish | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' >"$WORK/needed.txt"
[ -s "$WORK/needed.txt" ] || fail "the packaged game names no library"
while IFS= read -r lib; do
  path=$(ldd /usr/games/tarvish | awk -v l="$lib" '$1 == l && $2 == "=>" { print $3 }')
  [ -n "$path" ] || fail "the packaged game's $lib is not found"
  owner=""
  for candidate in "$path" "$(readlink -f "$path")" "/usr$path" "${path#/usr}"; do
    owner=$(dpkg-query -S "$candidate" 2>/dev/null | sed 's/:.*//' | sed -n 1p) && [ -n "$owner" ] && break
  done
  [ -n "$owner" ] || fail "no package owns $path ($lib)"
  [[ ", $depends," == *", $owner "* || ", $depends," == *", $owner,"* ]] ||
    fail "the game links $lib of $owner, which the package does not depend on (Depends: $depends)"
done <"$WORK/needed.txt"

# The installed desktop entry and AppStream metadata are valid (the entry's
# validator prints nothing for a clean one; appstreamcli fails on any issue
# but a pedantic hint), and they, the changelog and the game tell one version.
out=$(desktop-file-validate "$ENTRY" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net --strict "$METAINFO" 2>&1) || fail "appstreamcli validate: $out"
echo "appstreamcli: $out"
grep -qF '<launchable type="desktop-id">tarvish.desktop</launchable>' "$METAINFO" ||
  fail "the AppStream metadata does not launch tarvish.desktop"
release=$(grep -o '<release [^>]*version="[^"]*"' "$METAINFO" | sed -n 1p | sed 's/.*version="\([^"]*\)"/\1/')
[ "$release" = "$version" ] || fail "the AppStream metadata's latest release is '$release', the package's $version"
grep -qF "<url type=\"homepage\">$(field Homepage)</url>" "$METAINFO" ||
  fail "the AppStream metadata's homepage is not the package's, $(field Homepage)"
grep -qxF "Upstream-Contact: $(field Maintainer)" /usr/share/doc/tarvish/copyright ||
  fail "the copyright file's contact is not the package's maintainer, $(field Maintainer)"
top=$(zcat /usr/share/doc/tarvish/changelog.gz | sed -n 1p)
[[ $top == "$NAME ($version) "* ]] || fail "the changelog begins '$top', not with $NAME ($version)"

# The menu entry's command, found the way a player's desktop finds it (on
# the system's PATH for users, which has /usr/games), field codes dropped.
exec_line=$(sed -n 's/^Exec=//p' "$ENTRY")
[ "$(printf '%s\n' "$exec_line" | wc -l)" -eq 1 ] && [ -n "$exec_line" ] || fail "the entry has no single Exec line"
read -ra words <<<"$exec_line"
command=()
for word in "${words[@]}"; do
  case "$word" in %[fFuUdDnNickvm]) ;; *) command+=("$word") ;; esac
done
program=$(PATH=/usr/bin:/bin:/usr/games && command -v "${command[0]}") ||
  fail "the entry's command '${command[0]}' is not on the system's PATH"
grep -qxF "$program" "$WORK/listed.txt" || fail "the entry runs $program, not the package's game"
echo "menu entry: Exec=$exec_line (runs $program)"

mkdir -p "$WORK/elsewhere"
GAME=$program
e2e_start_in "$WORK/elsewhere" "${command[@]:1}"
e2e_wait_frames 120  # two seconds of play
e2e_shot "$WORK/installed.png"
colours=$(identify -format '%k' "$WORK/installed.png")
[ "$colours" -gt 50 ] || fail "the installed game drew $colours colours: not a picture of the game"
! grep -qE 'file not found|Unable to open|Could not|Couldn.t' "$LOG" || fail "the installed game missed a file of its own"
e2e_quit_and_check

# Purged, nothing of it is left: no record in dpkg, no file, and no folder
# that was not there before.
pkg_dpkg --purge "$NAME"
INSTALLED=""
! pkg_known || fail "dpkg still knows $NAME after the purge: $(dpkg-query -W -f='${db:Status-Abbrev}' "$NAME")"
while IFS= read -r path; do
  grep -qxF "$path" "$WORK/there_before.txt" && continue
  [ ! -e "$path" ] && [ ! -L "$path" ] || fail "$path is left after the purge"
done <"$WORK/listed.txt"
shopt -s nullglob
left=(/var/lib/dpkg/info/"$NAME".* /var/lib/dpkg/info/"$NAME":*)
shopt -u nullglob
[ ${#left[@]} -eq 0 ] || fail "dpkg's files of $NAME are left after the purge: ${left[*]}"
echo PASS
