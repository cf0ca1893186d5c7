#!/usr/bin/env bash
# Runs the libFuzzer programs of fuzz/ (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer), one after the other, at low priority.
#
#   tools/fuzz.sh [TARGET|all] [SECONDS]      default: all, 300 s per target
#
# SCRIBO_FUZZ_RUNS=N ends a target after N executions when that comes first.
# SCRIBO_FUZZ_MAX_LEN=BYTES sets the largest input tried. By default that is
# 64 KiB, but 4 KiB for plt, 8 KiB for svgload and jobassembly and 16 KiB for
# dxf: their cost grows with the input, and with whole files they manage too
# few executions in a session to explore (a small file reaches the same code;
# plt inputs otherwise grow to the limit, at under 100 executions a second).
# The working corpus keeps larger files; libFuzzer reads them cut to the limit.
# SCRIBO_FUZZ_TIMEOUT=SECONDS sets the time one input may take before it is
# kept as a time-out: 20 s, but 60 s for svgload and jobassembly, where a
# design at the element budget takes several seconds under the sanitizers and
# three times that on a loaded machine (libFuzzer counts wall-clock time).
# The fuzzing build defines FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION, which
# shrinks the design's element and picture budgets (svgdomparse.h,
# picturelink.h), and the plt entry reads with a small segment budget: the
# same limit checks run, without seconds spent on every input that reaches
# them. The test suite replays the findings at the program's own budgets.
# SCRIBO_FUZZ_ASAN adds AddressSanitizer options (a:b=c form).
# svgload and jobassembly slow down as their process ages (ASan's records of
# allocation stacks only grow): a million executions go faster as several runs
# of 100 000 (SCRIBO_FUZZ_RUNS=100000, repeated) than as one.
#
# SCRIBO_FUZZ_ADDRESS=0 runs a build without AddressSanitizer (UBSan only, in
# build-fuzz-ub/): about four times the executions, for long campaigns; it
# misses out-of-bounds accesses that do not crash, so keep running the ASan
# build too. Both share one working corpus.
#
# Builds in build-fuzz/. Each target's working corpus lives in
# build-fuzz/corpus/TARGET, seeded from tests/data and from the inputs that
# broke it before. Every crash, time-out or memory blow-up found is minimised
# into tests/data/regressions/TARGET/, where test_fuzzregressions replays it on
# every test run; mend it, then commit the file with the fix. Exits 1 when
# something was found.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
address=${SCRIBO_FUZZ_ADDRESS:-1}
if [ "$address" = 0 ]; then
  build_dir=${SCRIBO_FUZZ_BUILD_DIR:-$root/build-fuzz-ub}
  address_option=OFF
else
  build_dir=${SCRIBO_FUZZ_BUILD_DIR:-$root/build-fuzz}
  address_option=ON
fi
corpus_root=${SCRIBO_FUZZ_BUILD_DIR:-$root/build-fuzz}/corpus
all_targets=(pathdata transform colourlength svgload jobassembly replyline panelmessage gcodefile dxf mtext plt nearestorder)
target=${1:-all}
seconds=${2:-300}

if [ "$target" = all ]; then
  targets=("${all_targets[@]}")
else
  case " ${all_targets[*]} " in
    *" $target "*) targets=("$target") ;;
    *) echo "unknown target '$target'; one of: ${all_targets[*]}" >&2; exit 2 ;;
  esac
fi

SCRIBO_FUZZ=1 "$root/tools/setup.sh" --packages-only
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
if [ ! -f "$build_dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSCRIBO_BUILD_FUZZ=ON -DSCRIBO_FUZZ_ADDRESS="$address_option" -DSCRIBO_BUILD_TESTS=OFF \
    -DSCRIBO_BUILD_BENCH=OFF >/dev/null
fi
nice -n 15 cmake --build "$build_dir" --target "${targets[@]/#/fuzz_}" -- -j2

data=$root/tests/data
# Writes each distinct value of attribute $1 found in the fixtures as one seed.
seed_attribute() {
  local name=$1 dir=$2 n=0
  grep -ohE "[ \t]$name=\"[^\"]*\"" "$data"/*.svg "$data"/jobs/*.svg 2>/dev/null | sed -E "s/^[ \t]$name=\"(.*)\"$/\1/" |
    sort -u | head -n 300 | while IFS= read -r value; do
      n=$((n + 1)); printf '%s' "$value" >"$dir/$name-$n"
    done
}
seed() {
  local name=$1 dir=$2
  case $name in
    pathdata) seed_attribute d "$dir" ;;
    transform) seed_attribute transform "$dir" ;;
    colourlength) for a in fill stroke stop-color width height stroke-width style offset; do seed_attribute "$a" "$dir"; done ;;
    svgload|jobassembly) find "$data" -maxdepth 2 -name '*.svg' -size -100k -exec cp -t "$dir" {} + ;;
    gcodefile) cp -t "$dir" "$data"/jobs/*.gc ;;
    dxf) find "$data" -maxdepth 2 -iname '*.dxf' -size -100k -exec cp -t "$dir" {} + ;;
    plt) find "$data" -maxdepth 2 \( -iname '*.plt' -o -iname '*.hp' \) -size -100k -exec cp -t "$dir" {} + ;;
    mtext) grep -ahA1 '^ *1$' "$data"/*.dxf "$data"/import/*.dxf 2>/dev/null | grep -a '\\' | head -n 100 |
             while IFS= read -r value; do printf '%s' "$value" >"$dir/mtext-$RANDOM"; done ;;
  esac
  if [ -d "$root/fuzz/seeds/$name" ]; then cp -t "$dir" "$root/fuzz/seeds/$name"/*; fi
  if [ -d "$data/regressions/$name" ]; then find "$data/regressions/$name" -type f ! -name README.md -exec cp -t "$dir" {} +; fi
}

found=0
for name in "${targets[@]}"; do
  corpus=$corpus_root/$name
  findings=$build_dir/findings/$name
  mkdir -p "$corpus" "$findings"
  seeds=$(mktemp -d)
  seed "$name" "$seeds"
  case $name in
    plt) max_len=4096 ;;
    svgload|jobassembly) max_len=8192 ;;
    dxf) max_len=16384 ;;
    *) max_len=65536 ;;
  esac
  max_len=${SCRIBO_FUZZ_MAX_LEN:-$max_len}
  case $name in
    svgload|jobassembly) timeout=60 ;;
    *) timeout=20 ;;
  esac
  timeout=${SCRIBO_FUZZ_TIMEOUT:-$timeout}
  # Leaks are not looked for (detect_leaks=0 below, Qt keeps caches for the
  # process's life); libFuzzer's own leak check would only run every input
  # that allocated more than it freed a second time.
  options=(-max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -max_len="$max_len" -detect_leaks=0
           -artifact_prefix="$findings/" -print_final_stats=1)
  if [ -n "${SCRIBO_FUZZ_RUNS:-}" ]; then options+=(-runs="$SCRIBO_FUZZ_RUNS"); fi
  if [ -f "$root/fuzz/dict/$name.dict" ]; then options+=(-dict="$root/fuzz/dict/$name.dict"); fi
  echo "== fuzz_$name for ${seconds} s, inputs up to $max_len bytes (log: $build_dir/fuzz_$name.log)"
  ASAN_OPTIONS=detect_leaks=0${SCRIBO_FUZZ_ASAN:+:$SCRIBO_FUZZ_ASAN} UBSAN_OPTIONS=print_stacktrace=1 \
    nice -n 15 "$build_dir/bin/fuzz_$name" "${options[@]}" "$corpus" "$seeds" >"$build_dir/fuzz_$name.log" 2>&1 || true
  rm -rf "$seeds"
  grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb)|cov:' "$build_dir/fuzz_$name.log" | tail -n 3 || true
  for artifact in "$findings"/crash-* "$findings"/timeout-* "$findings"/oom-* "$findings"/leak-*; do
    [ -f "$artifact" ] || continue
    found=1
    kind=$(basename "$artifact" | cut -d- -f1)
    minimised=$findings/minimised-$(basename "$artifact")
    ASAN_OPTIONS=detect_leaks=0 nice -n 15 "$build_dir/bin/fuzz_$name" -minimize_crash=1 -max_total_time=60 \
      -timeout="$timeout" -exact_artifact_path="$minimised" "$artifact" >/dev/null 2>&1 || true
    [ -f "$minimised" ] || minimised=$artifact
    mkdir -p "$data/regressions/$name"
    keep=$data/regressions/$name/$kind-$(sha1sum "$minimised" | cut -c1-12)
    cp "$minimised" "$keep"
    mv "$artifact" "$findings/seen-$(basename "$artifact")"
    echo "   finding: $keep"
  done
done
exit $found
