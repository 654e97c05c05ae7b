# --check-pack, with no X display: the shipped campaign passes; a pack with
# a maze twice, a par no run can beat, a maze with no way out or a bad line
# in pack.ini has problems (status 1), each named; a pack whose pack.ini or
# a maze of it cannot be read gets status 2.
source "$(dirname "$0")/lib.sh" "$@"

e2e_headless --check-pack "$REPO_ROOT/assets/packs/campaign"
expect_status 0 "the shipped campaign"
expect_line "Title: The Tarvish campaign; 12 mazes."
expect_line "re:Verdict: playable: 12 mazes, .*"

cd "$WORK"
# pack DIR LINE...: a folder DIR with a pack.ini of the lines after [mazes].
pack() {
  local dir=$1
  shift
  mkdir -p "$dir"
  { printf '[pack]\ntitle = Test\n[mazes]\n'; printf '%s\n' "$@"; } >"$dir/pack.ini"
}
e2e_maze corridor.png "########" "#R......" "########"
e2e_maze other.png "######" "#R..Y#" "######"
e2e_maze shut.png "#####" "#R..#" "#####"

# The cases: a folder, its pack.ini's mazes, the status, a line expected.
mkdir -p good twice fast shut badline unreadable
cp corridor.png other.png good/
pack good "corridor.png = 5, Corridor" "other.png = 5"
cp corridor.png twice/a.png && cp corridor.png twice/b.png
pack twice "a.png = 5" "b.png = 5"
cp corridor.png fast/
pack fast "corridor.png = 0.1"
cp shut.png shut/
pack shut "shut.png = 5"
cp corridor.png badline/
pack badline "corridor.png = 5" "../corridor.png = 5"
printf 'not an image' >unreadable/broken.png
pack unreadable "broken.png = 5"

check() {
  e2e_headless --check-pack "$1"
  expect_status "$2" "--check-pack $1"
  grep -qE -- "$3" "$LOG" || fail "--check-pack $1: no line like '$3'"
  [ ! -s "$ERR" ] || fail "--check-pack $1: something on standard error"
}
check good 0 "^Verdict: playable: 2 mazes"
check twice 1 "^Verdict: 1 problem: 2\. B: the same maze as 1\. A\.$"
check fast 1 "par 0:00\.1 is under the fastest run the shortest way allows"
check shut 1 "no exit and no goal cell that the start reaches"
check badline 1 "^pack\.ini line 5: .*no slashes"
check unreadable 2 "cannot be read"
check nowhere 2 "^Verdict: the game cannot read this pack\.$"
echo PASS
