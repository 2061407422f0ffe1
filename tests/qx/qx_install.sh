#!/bin/bash
# qx_install.sh QX - qx's install step with stand-ins for dpkg-query, apt-get, id, sudo and cmake
# on PATH, so that nothing is installed or built: every package is installed but those a case
# names. qx must install exactly the missing packages of its own command (./qx run none of the
# test tools, Wine or mingw-w64), through sudo when it is not root, or end non-zero saying why;
# it never ends without a word.
set -euo pipefail
qx=$(realpath "$1")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL $case: $*"
  sed 's/^/  qx said: /' "$out"
  [ ! -s "$calls" ] || sed 's/^/  called: /' "$calls"
  failures=$((failures + 1))
}

# The stand-ins. They read the case from STATE: missing (packages not installed, one a line),
# apt (how apt-get behaves: works, update-fails, install-fails, installs-nothing), and log what they
# were asked to calls. FAKE_UID is the user id that id reports; sudo runs its command as 0.
stand_ins=$work/stand-ins
mkdir "$stand_ins"
cat >"$stand_ins/dpkg-query" <<'STAND_IN'
#!/bin/bash
[ "$1" = -W ] && [[ $2 == -f=* ]] || { echo "dpkg-query stand-in: unexpected $*" >&2; exit 3; }
format=${2#-f=}
shift 2
echo "dpkg-query $*" >>"$STATE/calls"
status=0
for p in "$@"; do
  if grep -qxF "$p" "$STATE/missing"; then
    echo "dpkg-query: no packages found matching $p" >&2
    status=1
  else
    line=${format//'${db:Status-Abbrev}'/ii }
    line=${line//'${Package}'/$p}
    printf '%b' "$line"
  fi
done
exit $status
STAND_IN
cat >"$stand_ins/apt-get" <<'STAND_IN'
#!/bin/bash
words=()
while [ $# -gt 0 ]; do
  case "$1" in
    -o) shift 2 ;;
    -*) shift ;;
    *) words+=("$1"); shift ;;
  esac
done
echo "apt-get uid=${FAKE_UID} frontend=${DEBIAN_FRONTEND:-} ${words[*]}" >>"$STATE/calls"
[ "${FAKE_UID}" -eq 0 ] || { echo "E: Could not open lock file - open (13: Permission denied)" >&2; exit 100; }
apt=$(cat "$STATE/apt")
case "${words[0]}" in
  update) [ "$apt" != update-fails ] || { echo "E: Failed to fetch the lists" >&2; exit 100; } ;;
  install)
    [ "$apt" != install-fails ] || { echo "E: Unable to locate package ${words[1]}" >&2; exit 100; }
    if [ "$apt" != installs-nothing ]; then
      for p in "${words[@]:1}"; do sed -i "/^$p\$/d" "$STATE/missing"; done
    fi ;;
  *) echo "apt-get stand-in: unexpected ${words[*]}" >&2; exit 3 ;;
esac
STAND_IN
cat >"$stand_ins/id" <<'STAND_IN'
#!/bin/bash
[ "$1" = -u ] || { echo "id stand-in: unexpected $*" >&2; exit 3; }
echo "$FAKE_UID"
STAND_IN
cat >"$stand_ins/sudo" <<'STAND_IN'
#!/bin/bash
echo "sudo $1" >>"$STATE/calls"
FAKE_UID=0 exec "$@"
STAND_IN
cat >"$stand_ins/cmake" <<'STAND_IN'
#!/bin/bash
echo "cmake $*" >>"$STATE/calls"
STAND_IN
chmod +x "$stand_ins"/*
# The few real tools qx uses besides, and no others: no real sudo, apt-get or compiler is reachable.
tools=$work/tools
mkdir "$tools"
for t in bash env awk dirname nproc cat grep sed; do ln -s "$(command -v "$t")" "$tools/$t"; done

# case | qx's arguments | missing | user id | sudo | apt-get | status | asked to install | qx says
cases=(
  "all installed|install test||0|yes|works|0||every package ./qx test needs is installed"
  "some missing|install test|xauth cmake wine64|0|yes|works|0|cmake wine64 xauth|installing what ./qx test needs: "
  "run, not the tests'|run|cmake wine64 mingw-w64 libgtest-dev clang|0|yes|works|0|cmake|installing what ./qx run needs: cmake"
  "run, all installed|run||0|yes|works|0||every package ./qx run needs is installed"
  "through sudo|install run|sqlite3 fonts-unifont|1000|yes|works|0|fonts-unifont sqlite3|installing what ./qx run needs"
  "not root, no sudo|install test|xvfb xauth|1000|no|works|1||sudo is not installed"
  "no sudo needed|install test||1000|no|works|0||every package ./qx test needs is installed"
  "apt-get install failing|install test|xauth|0|yes|install-fails|1|xauth|apt-get install failed (status 100) installing xauth"
  "apt-get update failing|run|cmake|0|yes|update-fails|1||apt-get update failed"
  "apt-get installing nothing|install run|cmake|0|yes|installs-nothing|1|cmake|still not installed: cmake"
)
test_tools='wine64|mingw-w64|clang|libgtest-dev|xvfb|ibus'

for row in "${cases[@]}"; do
  IFS='|' read -r case args missing uid sudo apt status installed says <<<"$row"
  state=$work/state tree=$work/tree bin=$work/bin
  rm -rf "$state" "$tree" "$bin"
  mkdir -p "$state" "$tree/build/package" "$bin"
  cp "$qx" "$tree/qx"
  # tutor, in the package folder that the stand-in cmake did not build
  printf '#!/bin/bash\necho "tutor $*" >>"$STATE/calls"\n' >"$tree/build/package/tutor"
  chmod +x "$tree/build/package/tutor"
  cp "$stand_ins"/* "$bin/"
  [ "$sudo" = yes ] || rm "$bin/sudo"
  tr ' ' '\n' <<<"$missing" >"$state/missing"
  echo "$apt" >"$state/apt"
  out=$state/out calls=$state/calls
  : >"$calls"
  read -ra words <<<"$args"
  set +e
  env -i PATH="$bin:$tools" STATE="$state" FAKE_UID="$uid" QX_BACKEND=headless QX_JOBS=3 \
    "$tree/qx" "${words[@]}" >"$out" 2>&1 </dev/null
  got=$?
  set -e

  [ "$got" -eq "$status" ] || fail "ended with status $got, not $status"
  grep -q '^qx: ' "$out" || fail "said nothing"
  grep '^qx: ' "$out" | grep -qF "$says" || fail "did not say \"$says\""
  # apt-get installs exactly the missing packages of the command, once, as root and noninteractive.
  asked=$(awk '$1 == "apt-get" && $4 == "install" { for (i = 5; i <= NF; i++) print $i }' "$calls" | sort | xargs)
  [ "$asked" = "$installed" ] || fail "apt-get was asked to install \"$asked\", not \"$installed\""
  if grep -q '^apt-get' "$calls"; then
    ! grep '^apt-get' "$calls" | grep -qv '^apt-get uid=0 ' || fail "apt-get ran other than as root"
    ! grep '^apt-get .* install' "$calls" | grep -qv ' frontend=noninteractive ' ||
      fail "apt-get install ran without DEBIAN_FRONTEND=noninteractive"
    [ "$uid" -eq 0 ] || grep -q '^sudo apt-get' "$calls" || fail "not root, and apt-get not through sudo"
  fi
  if [[ $args == *run ]]; then
    ! grep '^dpkg-query' "$calls" | grep -qwE "$test_tools" ||
      fail "./qx run asked about the tests' packages"
  fi
  if [ "$args" = run ] && [ "$status" -eq 0 ]; then
    grep -q '^cmake .*-DQX_PACKAGE_ONLY=ON' "$calls" || fail "./qx run did not configure the package alone"
    grep -qx 'cmake --build .* -j 3 --target qx_package' "$calls" ||
      fail "./qx run did not build only the package with QX_JOBS=3 jobs"
    grep -q '^tutor' "$calls" || fail "./qx run did not start tutor"
  fi
done

[ "$failures" -eq 0 ] || exit 1
echo "qx's install step: every case as expected"
