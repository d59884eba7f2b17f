#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in their own tree and runs each for a bounded
# time from its seed corpus. Fails when a target crashes, hangs, leaks, runs
# out of memory or finds one of its checks broken; the input that did it is
# left in <build>/fuzz-findings/<target>/ and its log in <build>/fuzz-logs/.
#
#   bash scripts/fuzz-all.sh [target...]      (default: every fuzz/*.cpp)
#
# VANTOR_FUZZ_SECONDS   fuzzing time of the whole run, shared out evenly
#                       among the targets, at least 5 s each (default 60)
# VANTOR_FUZZ_BUILD_DIR the build tree (default build-fuzz/)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTOR_FUZZ_BUILD_DIR:-$here/build-fuzz}
total=${VANTOR_FUZZ_SECONDS:-60}

bash "$here/scripts/setup-deps.sh"
bash "$here/scripts/build.sh" "$build" -DVANTOR_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14

targets=("$@")
if ((${#targets[@]} == 0)); then
  for source in "$here"/fuzz/*.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi
seconds=$((total / ${#targets[@]}))
((seconds >= 5)) || seconds=5

if [[ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi
export UBSAN_OPTIONS=print_stacktrace=1

findings=$build/fuzz-findings
logs=$build/fuzz-logs
mkdir -p "$logs"
failed=()
for target in "${targets[@]}"; do
  program=$build/fuzz/fuzz_$target
  seeds=$here/fuzz/corpus/$target
  log=$logs/$target.log
  if [[ ! -x $program || ! -d $seeds ]]; then
    echo "fuzz_$target: no program or no seeds (fuzz/CMakeLists.txt, fuzz/corpus/$target/)"
    failed+=("$target")
    continue
  fi
  # What this run adds to the corpus is kept out of the repository.
  work=$(mktemp -d)
  mkdir -p "$findings/$target"
  start=$(date +%s)
  status=0
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/$target/" "$work" "$seeds" >"$log" 2>&1 || status=$?
  rm -rf "$work"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  printf 'fuzz_%-18s %3d s  %9s runs  %7s runs/s  %s\n' "$target" $(($(date +%s) - start)) \
    "${runs:-?}" "${rate:-?}" "$([[ $status == 0 ]] && echo ok || echo "FAILED ($status)")"
  if [[ $status != 0 ]]; then
    failed+=("$target")
    tail -n 60 "$log"
    echo "Input kept in $findings/$target/; run it again with: $program <input>"
  fi
done

echo "Fuzzing: $((${#targets[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
if ((${#failed[@]} > 0)); then
  echo "Failed: ${failed[*]}"
  exit 1
fi
