# Shared by the tools: where things are, and the machine set-up every command starts with.
# shellcheck shell=bash
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${VANTREL_BUILD:-$ROOT/build}
SESSION_FILE=$BUILD/wine-session.env
# The Xvfb screen and the Wine virtual desktop on it, of every session but a two-monitor one.
DESKTOP_WIDTH=1024 DESKTOP_HEIGHT=768

# The Debian release of this machine, by its code name (bookworm is Debian 12, trixie 13).
debian_release() { (. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-unknown}"); }

# Installs with apt whatever this machine still lacks (a fresh Debian 12 or 13 needs all of it).
# Xorg with the dummy video driver, xrandr, and the RandR library that Wine's X11 driver loads
# at run time (its 32-bit one the i386 build), are for the two-monitor session
# (tools/wine-session). The fuzzer's runtime comes
# with the release's clang, whose version names the package.
ensure_packages() {
  local clang_runtime
  case "$(debian_release)" in
    bookworm) clang_runtime=libclang-rt-14-dev ;;
    trixie) clang_runtime=libclang-rt-19-dev ;;
    *) echo "This machine is $(. /etc/os-release 2>/dev/null; echo "${PRETTY_NAME:-not Debian}"); the tools know Debian 12 and 13" >&2
       return 1 ;;
  esac
  local want=(locales wine wine32:i386 wine64 fonts-wine g++-mingw-w64-i686 g++-mingw-w64-x86-64 cmake make g++
              xvfb x11-utils fonts-wqy-microhei googletest imagemagick clang "$clang_runtime" zip unzip
              xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils libxrandr2 libxrandr2:i386)
  local missing=()
  for p in "${want[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  local sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}" >&2
    dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
  ensure_locales
}

# The Unix locales of the test sessions (tools/wine-session): zh_CN for code page 936, en_US for
# 1252, zh_TW for 950, ja_JP for 932, and hi_IN, which gives 65001. Wine takes its code page from
# the locale's name even where the locale is not installed, but then takes file names as ASCII
# and fails every other name, so each is made here.
ensure_locales() {
  local sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
  local name
  for name in zh_CN en_US zh_TW ja_JP hi_IN; do
    locale -a 2>/dev/null | grep -qi "^$name\.utf-\?8$" || $sudo localedef -i "$name" -f UTF-8 "$name.UTF-8"
  done
}

build_project() {
  (cd "$ROOT" && cmake --preset default >/dev/null && cmake --build --preset default -- --no-print-directory)
}

# Builds only what a release carries: vantrel.exe, with the skinning library and the skin files
# it holds.
build_release() {
  (cd "$ROOT" && cmake --preset default >/dev/null && cmake --build --preset default --target vantrel -- --no-print-directory)
}

# The files of a release, relative to a build folder: what the package carries and what the
# program carries inside it. Their bytes depend on the commit alone (tools/check-reproducible).
release_files() {
  (cd "$1" && printf '%s\n' bin/vantrel.exe bin/SkinH_EL.dll skin/themes/skin_*.she)
}

# The version the build was configured with (the CMake project's), "-dirty" added when the
# tree has changes that no commit holds.
release_version() {
  local version
  version=$(cat "$BUILD/version.txt")
  if git -C "$ROOT" rev-parse --git-dir >/dev/null 2>&1; then
    git -C "$ROOT" update-index -q --refresh >/dev/null 2>&1 || true
    git -C "$ROOT" diff-index --quiet HEAD -- 2>/dev/null || version+=-dirty
  fi
  printf '%s\n' "$version"
}

# The time a release's files are dated with: SOURCE_DATE_EPOCH when set, otherwise the time of
# the commit, otherwise the earliest time a zip file can hold (1980-01-01).
release_epoch() {
  if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then echo "$SOURCE_DATE_EPOCH"
  else git -C "$ROOT" log -1 --format=%ct 2>/dev/null || echo 315532800
  fi
}

# Packs the release of source tree $1 and its build folder $2 as the zip $3: vantrel.exe, the user
# guide as README.txt (UTF-8 with a byte order mark and CRLF line ends, so that every Notepad shows
# it) and SHA256SUMS of both. The zip is the same bytes for the same files: entries in a fixed
# order, dated $4 (in UTC), with fixed modes and no owner or extra time fields.
make_package() {
  local source=$1 build=$2 zip=$3 epoch=$4 stage
  stage=$(dirname "$zip")/stage
  rm -rf "$stage" "$zip"
  mkdir -p "$stage"
  cp "$build/bin/vantrel.exe" "$stage/vantrel.exe"
  { printf '\357\273\277'; sed 's/$/\r/' "$source/docs/guide.md"; } > "$stage/README.txt"
  (cd "$stage" && sha256sum vantrel.exe README.txt > SHA256SUMS)
  chmod 0644 "$stage"/*
  TZ=UTC0 touch -d "@$epoch" "$stage"/*
  (cd "$stage" && TZ=UTC0 zip -q -X -D "$zip" vantrel.exe README.txt SHA256SUMS)
  rm -rf "$stage"
}

# Builds what the tests download carries: the release's program and library, every test program,
# the fixture programs and skin stand-ins, and the runner (tests/bundle).
build_tests_bundle() {
  (cd "$ROOT" && cmake --preset default >/dev/null && cmake --build --preset default --target test_bundle -- --no-print-directory)
}

# The files of the tests download, relative to a build folder's bin/, in the order the zip holds
# them: the runner, the release's program and its library, the test programs in the order the
# runner takes them, and what they load beside them (lists written by tests/bundle/CMakeLists.txt).
tests_bundle_files() {
  printf '%s\n' test_runner.exe vantrel.exe SkinH_EL.dll
  cat "$1/bundle/tests.txt" "$1/bundle/support.txt"
}

# Packs the tests download of source tree $1 and its build folder $2 as the zip $3, dated $4, the
# same way as the release (make_package): the files above, run-tests.cmd, tests.txt (the programs
# the runner takes) and README.txt (UTF-8 with a byte order mark, CRLF), and SHA256SUMS of all of
# them.
make_tests_package() {
  local source=$1 build=$2 zip=$3 epoch=$4 stage files
  stage=$(dirname "$zip")/tests-stage
  rm -rf "$stage" "$zip"
  mkdir -p "$stage"
  mapfile -t files < <(tests_bundle_files "$build")
  for f in "${files[@]}"; do cp "$build/bin/$f" "$stage/$f"; done
  { printf '\357\273\277'; sed 's/$/\r/' "$source/tests/bundle/README.txt"; } > "$stage/README.txt"
  sed 's/$/\r/' "$source/tests/bundle/run-tests.cmd" > "$stage/run-tests.cmd"
  sed 's/$/\r/' "$build/bundle/tests.txt" > "$stage/tests.txt"
  files=(README.txt run-tests.cmd tests.txt "${files[@]}")
  (cd "$stage" && sha256sum "${files[@]}" > SHA256SUMS)
  chmod 0644 "$stage"/*
  TZ=UTC0 touch -d "@$epoch" "$stage"/*
  (cd "$stage" && TZ=UTC0 zip -q -X -D "$zip" "${files[@]}" SHA256SUMS)
  rm -rf "$stage"
}

# The kind of Wine prefix to run in: win64, a 64-bit Windows where this build's 32-bit programs
# run under WOW64 beside 64-bit ones, as on most machines today, or win32, a 32-bit Windows.
# WINEARCH chooses, win64 when unset (tools/test runs both then). Each kind has a prefix of its
# own, and the kind is always named: a bare `wine` makes whichever kind its installation prefers.
prefix_kind() {
  case "${WINEARCH:-win64}" in
    win32|win64) echo "${WINEARCH:-win64}" ;;
    *) echo "WINEARCH must be win32 or win64, not '$WINEARCH'" >&2; return 2 ;;
  esac
}
prefix_of() { printf '%s/wineprefix-%s' "$BUILD" "$1"; }

# The Windows form (Z:\...) of a path on this machine, as Wine maps the root file system.
winepath_of() { printf 'Z:%s' "$(realpath -m "$1" | tr / '\\')"; }

# Shows the Wine virtual desktop of the current prefix on $DISPLAY and returns once it is there
# (20 s at most); its process id is left in WINE_DESKTOP_PID. The desktop is told by its X window,
# explorer's at the desktop's size: Wine 10 names it in the locale's language ("Wine 桌面"),
# Wine 8 "Wine desktop".
start_wine_desktop() {
  wine explorer /desktop=Default,${DESKTOP_WIDTH}x${DESKTOP_HEIGHT} >/dev/null 2>&1 &
  WINE_DESKTOP_PID=$!
  for _ in $(seq 200); do
    xwininfo -root -tree 2>/dev/null |
      grep -qE "\(\"explorer\.exe\" \"explorer\.exe\"\) +${DESKTOP_WIDTH}x${DESKTOP_HEIGHT}\+" && return 0
    sleep 0.1
  done
}

# The sessions that run chosen cases once more after the suite in each kind of prefix, all in the
# last kind run: one line each, the session (tools/wine-session start NAME), the CTest label of its
# cases, and "no-skips" where a case that skips there fails the run, the session existing for it.
# tools/test and tools/coverage both run every session listed here.
#   two-monitors  the cases that need a monitor left of and above the primary one. Once is
#                 enough: screen coordinates go through the same 32-bit code in either kind.
#   dpi-120/144   the display-scaling cases at Windows' 125 % and 150 %. Wine 8 gives the tool
#                 the display's DPI and the text check runs; Wine 10 gives it 96 DPI and
#                 stretches its windows, and the scaled-display cases run. The others skip.
#   code-page-N   the cases about the system's code page, which ran at 936 in the suites, under
#                 the code pages of the other Windows the tool's users have: English and the
#                 other Western European languages (1252), Traditional Chinese (950), Japanese
#                 (932), and UTF-8 as the system's code page (65001).
suite_sessions() {
  cat <<'EOT'
two-monitors two-monitors no-skips
dpi-120 dpi
dpi-144 dpi
code-page-1252 code-page no-skips
code-page-950 code-page no-skips
code-page-932 code-page no-skips
code-page-65001 code-page no-skips
EOT
}

# Runs ctest with the given arguments in the build folder and adds to `results` what it counted,
# passed, failed and skipped apart, under the name $1: a case that skipped is never said to pass.
# With --no-skips, a skipped case fails the run too (for a session made for those cases). A
# failure sets `status` to 1.
run_suite() {
  local name=$1 no_skips=
  shift
  [ "$1" != --no-skips ] || { no_skips=1; shift; }
  local log=$BUILD/ctest-$name.log rc=0
  (cd "$BUILD" && ctest --output-on-failure --timeout 300 "$@") 2>&1 | tee "$log" || rc=$?
  local passed failed skipped
  passed=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec' "$log" || true)
  skipped=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*\*\*\*Skipped' "$log" || true)
  failed=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(\*\*\*|\*\*\*Exception: |\*\*\*Timeout|Not Run)' "$log" || true)
  failed=$((failed - skipped))
  local counts="$passed passed, $failed failed, $skipped skipped"
  if [ "$rc" -ne 0 ] || [ "$failed" -ne 0 ] || [ $((passed + skipped)) -eq 0 ]; then
    results+=("$name FAILED ($counts)"); status=1
  elif [ -n "$no_skips" ] && [ "$skipped" -ne 0 ]; then
    results+=("$name FAILED ($counts: this session exists to run them)"); status=1
  else
    results+=("$name: $counts")
  fi
}

# Runs the suites of this build: every test inside one Wine session for each kind of prefix
# given, then the sessions of suite_sessions in the last kind. Before each suite the release
# package $1 is unpacked into a fresh folder, as a user unpacks the download, and checked against
# the sums it carries; the tests start the program from there. Adds to `results` and `status` as
# run_suite does; each session is ended before the next starts. The caller ends the last one and
# the read-only run folder (tools/read-only-run) whatever happens.
run_suites() {
  local zip=$1 kind
  shift
  local kinds=("$@") unpacked=$BUILD/unpacked
  for kind in "${kinds[@]}"; do
    echo "tools/$(basename "$0"): the suite in the $kind prefix"
    rm -rf "$unpacked" && mkdir -p "$unpacked" && unzip -q "$zip" -d "$unpacked"
    (cd "$unpacked" && sha256sum --quiet -c SHA256SUMS) || { results+=("package sums WRONG"); status=1; }
    VANTREL_UNPACKED_PACKAGE=$(winepath_of "$unpacked")
    export VANTREL_UNPACKED_PACKAGE
    WINEARCH=$kind "$ROOT/tools/wine-session" start
    rm -f "$BUILD/ctest-$kind.xml"
    run_suite "$kind" -j2 --output-junit "$BUILD/ctest-$kind.xml"
    "$ROOT/tools/wine-session" stop
  done
  kind=${kinds[-1]}
  local sessions line session label no_skips program_dpi
  mapfile -t sessions < <(suite_sessions)
  for line in "${sessions[@]}"; do
    read -r session label no_skips <<<"$line"
    echo "tools/$(basename "$0"): the cases labelled $label in the $session session, in the $kind prefix"
    if WINEARCH=$kind "$ROOT/tools/wine-session" start "$session"; then
      run_suite "$session" ${no_skips:+--no-skips} -L "$label"
      if [[ "$session" = dpi-* ]]; then
        program_dpi=$(. "$SESSION_FILE" && echo "$VANTREL_PROGRAM_DPI")
        if [ "$program_dpi" = "${session#dpi-}" ]; then
          results[-1]+=" (Wine gives the tool $program_dpi DPI and does not stretch it: the scaled-display cases skip)"
        else
          results[-1]+=" (Wine gives the tool $program_dpi DPI and stretches it: the text check skips)"
        fi
      fi
    else
      results+=("$session COULD NOT RUN: Wine did not show the session asked for (above)"); status=1
    fi
    "$ROOT/tools/wine-session" stop
  done
}
