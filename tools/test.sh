#!/usr/bin/env bash
# Sets up and builds the project, then runs the whole test suite with ctest on
# the offscreen platform. The last lines are ctest's summary.
#
#   tools/test.sh              the normal Release build in build/
#   tools/test.sh --sanitize   the same suite built with AddressSanitizer and
#                              UndefinedBehaviorSanitizer in build-sanitize/;
#                              any sanitizer report fails the run
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [ "${1:-}" = --sanitize ]; then
  build_dir=${SCRIBO_SANITIZE_BUILD_DIR:-$root/build-sanitize}
  "$root/tools/setup.sh" --packages-only
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSCRIBO_SANITIZE=ON \
      -DSCRIBO_BUILD_BENCH=OFF >/dev/null
  fi
  cmake --build "$build_dir" -- -j"$(nproc)" ${SCRIBO_NINJA_ARGS:-}
  reports=$build_dir/sanitizer-reports
  rm -rf "$reports" && mkdir -p "$reports"
  # Reports also go to files, so that one from a child process whose exit
  # status a test ignores still fails the run.
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1:log_path=$reports/asan"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
  export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
  export QT_QPA_PLATFORM=offscreen
  cd "$build_dir"
  status=0
  ctest --output-on-failure -j"$(nproc)" --timeout 900 || status=$?
  if compgen -G "$reports/*" >/dev/null; then
    echo "Sanitizer reports:"
    cat "$reports"/*
    exit 1
  fi
  exit $status
fi

build_dir=${SCRIBO_BUILD_DIR:-$root/build}
"$root/tools/setup.sh"
export QT_QPA_PLATFORM=offscreen
cd "$build_dir"
exec ctest --output-on-failure -j"$(nproc)" --timeout 600
