#!/usr/bin/env bash
# The long soak of Pellwyn: builds the test tree's program (clang, AddressSanitizer
# and UBSan) and plays every game on both screens at a player's pace, seed after
# seed, with every winning line too, until MINUTES have passed (default 60).
# Each failure prints its seed, the failed check, its steps and a replay script;
# the work folder (default build/test/soak-pellwyn) keeps the failed runs.
#   scripts/soak_pellwyn.sh [MINUTES [JOBS [WORK [SEED]]]]   JOBS at a time (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-60} jobs=${2:-3} work=${3:-build/test/soak-pellwyn} seed=${4:-$(date +%s)}
bash scripts/test_tree.sh
cmake --build build/test -j "$jobs" --target pellwyn
exec python3 tests/soak/pellwyn_soak.py build/test/programs/pellwyn "$work" --minutes "$minutes" --jobs "$jobs" \
  --seed "$seed" --sessions 4 --steps 60
