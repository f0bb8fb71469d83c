#!/usr/bin/env bash
# Builds the frame-parser fuzz targets with clang and runs each for SECONDS (default 300) with
# AddressSanitizer and UndefinedBehaviorSanitizer, all three at once. Crash inputs land in
# BUILD/artifacts; add each one to the parser tests as a regression case.
#   Libraries/Pelix/capture/fuzz/run-fuzzers.sh [SECONDS] [BUILD]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-300}
build=${2:-$here/../../../../build-fuzz}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j 3
"$build/make_seeds" "$build/seeds"
mkdir -p "$build/artifacts"
pids=()
for target in arp_answer dhcp_offer nas_reply; do
  kind=${target%%_*}
  mkdir -p "$build/corpus/$kind"
  "$build/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -max_len=2048 \
    -artifact_prefix="$build/artifacts/$kind-" "$build/corpus/$kind" "$build/seeds/$kind" \
    >"$build/fuzz-$kind.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for kind in arp dhcp nas; do
  echo "$kind: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$build/fuzz-$kind.log" | tail -n 1)"
done
exit $status
