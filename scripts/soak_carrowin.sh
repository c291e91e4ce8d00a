#!/bin/bash
# The long soak of Carrowin: each of its three builds played for MINUTES
# (default 60) by tests/carrowin_soak, side by side (three processes), from
# SEED (default: the time). A failure prints its seed and the scripts that
# replay it in the headless program; the work folders stay under
# build/test/test-tmp/carrowin-soak.
#   bash scripts/soak_carrowin.sh [MINUTES] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-60}
seed=${2:-$(date +%s)}
bash scripts/test_tree.sh >/dev/null
cmake --build build/test -j3 --target carrowin_soak_klondike carrowin_soak_spider carrowin_soak_spider_qvga \
  carrowin-klondike carrowin-spider carrowin-spider-qvga
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
work=build/test/test-tmp/carrowin-soak
mkdir -p "$work"
echo "carrowin soak: seed $seed, $minutes minutes a build; logs in $work"
pids=()
for build in klondike spider spider-qvga; do
  variant=${build//-/_}
  build/test/tests/carrowin_soak_$variant --work "$work/$build" --lines tests/carrowin_wins --minutes "$minutes" \
    --steps 1500 --seed "$seed" --program build/test/programs/carrowin-$build >"$work/$build.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for build in klondike spider spider-qvga; do
  echo "== $build: $(tail -n 1 "$work/$build.log")"
  grep -A3 "FAILED" "$work/$build.log" || true
done
exit $status
