#!/usr/bin/env bash
# Sets up a Debian 12 machine for Quillmer, builds it and then runs it or its tests.
#   scripts/quillmer.sh run    install what is missing, build, start Quillmer
#   scripts/quillmer.sh test   install what is missing, build, run every test
#   scripts/quillmer.sh sanitize [program...]
#                              build the tests with AddressSanitizer and UndefinedBehaviorSanitizer
#                              in build-asan and run every test program (or the named ones); the real-X
#                              programs start their own X server, as under the test command; the first
#                              fault or leak stops a program and fails the run. GTEST_FILTER narrows.
#   scripts/quillmer.sh bench [program...]
#                              build the benchmarks in Release in build-bench and run them (or the
#                              named ones) one after another, each pinned to one core (BENCH_CPU, the
#                              last core by default); startup_bench runs under its own Xvfb, stopped
#                              afterwards. BENCH_ARGS go to every program (e.g. --benchmark_filter=Csv).
# All may be repeated: packages are installed only when missing, builds are incremental.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$here/build"

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev libgl-dev libpugixml-dev libcurl4-openssl-dev libpng-dev libjpeg-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
  libzip-dev libfreexl-dev mdbtools-dev
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --parallel "$(nproc)"
}

# The fuzz targets need clang and libFuzzer, which a full fuzz build takes long to instrument; here
# each *_fuzz.cpp is only compiled by clang with -fsyntax-only, with the flags the fuzz build would
# give it, so that a change that breaks them shows in every test run. The fuzz build's configuration
# lives in build-fuzz-check, apart from a real fuzz build.
check_fuzz_sources() {
  local fbuild="$here/build-fuzz-check"
  CC=clang CXX=clang++ cmake -S "$here" -B "$fbuild" -G Ninja -DQUILLMER_FUZZ=ON -DQUILLMER_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  python3 - "$fbuild/compile_commands.json" <<'PY'
import json, os, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor
entries = [e for e in json.load(open(sys.argv[1])) if e["file"].endswith("_fuzz.cpp")]
def check(e):
    args = shlex.split(e["command"])
    args = args[args.index(next(a for a in args if a.endswith("clang++"))):]  # without a launcher before it
    # Without the output, the dependency file and the precompiled header, which only a build makes:
    # the header the precompiled one holds is included as text in its place.
    out = []
    i = 0
    while i < len(args):
        a = args[i]
        if a in ("-o", "-MF", "-MT"):
            i += 2
        elif a == "-Xclang" and i + 1 < len(args) and args[i + 1] == "-include-pch":
            i += 4
        elif a in ("-c", "-MD", "-Winvalid-pch"):
            i += 1
        else:
            out.append(a)
            i += 1
    r = subprocess.run(out + ["-fsyntax-only"], cwd=e["directory"], capture_output=True, text=True)
    return e["file"], r.returncode, r.stderr
failed = 0
with ThreadPoolExecutor(max_workers=int(os.environ.get("JOBS") or os.cpu_count())) as pool:
    for name, code, err in pool.map(check, entries):
        if code != 0:
            failed += 1
            print(f"{name}:\n{err}", file=sys.stderr)
print(f"fuzz sources compiled by clang: {len(entries) - failed} of {len(entries)}")
sys.exit(1 if failed or not entries else 0)
PY
}

# A Debug build of its own: sanitized objects must not mix with the normal build's.
sanitize() {
  local sbuild="$here/build-asan"
  local programs=("$@")
  cmake -S "$here" -B "$sbuild" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLMER_SANITIZE=address,undefined >/dev/null
  # With none named, every test program the build defines (tests/CMakeLists.txt writes the list).
  [ ${#programs[@]} -gt 0 ] || mapfile -t programs < "$sbuild/tests/test_programs.txt"
  cmake --build "$sbuild" --parallel "${JOBS:-$(nproc)}" --target "${programs[@]}"
  # Settings given by the caller come last and win.
  export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:check_initialization_order=1:strict_init_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
  # Leaks inside libraries that are none of ours go in scripts/lsan.supp, each with the
  # reason (libdbus's, under the real-X programs). Our own code is never suppressed.
  if [ -f "$here/scripts/lsan.supp" ]; then
    export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  fi
  export QT_QPA_PLATFORM=offscreen
  local failed=()
  for p in "${programs[@]}"; do
    echo "== $p"
    "$sbuild/tests/$p" --gtest_brief=1 || failed+=("$p")
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "Failed under the sanitizers: ${failed[*]}" >&2
    return 1
  fi
  echo "All clean under the sanitizers: ${programs[*]}"
}

# Every benchmark program, in the order they run.
bench_programs=(grid_bench zvgrid_paint_bench column_grid_bench group_bench combo_editor_bench csv_bench xml_bench
  memory_bench grid_services_bench table_form_bench cell_look_bench startup_bench)

bench() {
  local bbuild="$here/build-bench"
  local programs=("$@")
  [ ${#programs[@]} -gt 0 ] || programs=("${bench_programs[@]}")
  cmake -S "$here" -B "$bbuild" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLMER_BENCH=ON -DQUILLMER_TESTS=OFF >/dev/null
  cmake --build "$bbuild" --parallel "${JOBS:-$(nproc)}" --target "${programs[@]}"
  local cpu=${BENCH_CPU:-$(($(nproc) - 1))}
  local failed=()
  # A display of its own for the start-up benchmark: -displayfd picks a free number, and the server
  # goes when the run ends, however it ends.
  bench_xvfb=""
  trap '[ -z "${bench_xvfb:-}" ] || kill "$bench_xvfb" 2>/dev/null' EXIT
  for p in "${programs[@]}"; do
    echo "== $p"
    if [ "$p" = startup_bench ]; then
      if [ -z "$bench_xvfb" ]; then
        local fifo
        fifo=$(mktemp -u) && mkfifo "$fifo"
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
        bench_xvfb=$!
        local display
        read -r -t 10 display <"$fifo" || { echo "Xvfb did not start" >&2; rm -f "$fifo"; return 1; }
        rm -f "$fifo"
      fi
      DISPLAY=":$display" taskset -c "$cpu" "$bbuild/bench/$p" ${BENCH_ARGS:-} || failed+=("$p")
    else
      taskset -c "$cpu" "$bbuild/bench/$p" ${BENCH_ARGS:-} || failed+=("$p")
    fi
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "Failed: ${failed[*]}" >&2
    return 1
  fi
}

case "${1:-}" in
  run)
    install_missing
    configure_and_build
    exec "$build/bin/quillmer"
    ;;
  test)
    # The print tests read the PDFs they write back through poppler's tools.
    packages+=(poppler-utils)
    # The workbook tests check what they write, and write what they read, through openpyxl.
    packages+=(python3-openpyxl)
    # A few tests drive the editors under a real X server with a window manager and real input;
    # xprop reads the window manager's stacking order.
    packages+=(xvfb openbox xdotool x11-utils)
    # The fuzz targets' sources are compiled by clang, so that the fuzz build cannot break unseen.
    packages+=(clang)
    install_missing
    configure_and_build
    check_fuzz_sources
    cd "$build"
    ctest --output-on-failure --parallel "$(nproc)" --timeout 300
    ;;
  sanitize)
    # The real-X test programs are run too, each under an X server of its own.
    packages+=(xvfb openbox xdotool x11-utils)
    install_missing
    shift
    sanitize "$@"
    ;;
  bench)
    # The start-up benchmark shows its windows on a virtual X server.
    packages+=(xvfb)
    install_missing
    shift
    bench "$@"
    ;;
  *)
    echo "usage: $0 run|test|sanitize|bench [program...]" >&2
    exit 2
    ;;
esac
