#!/bin/sh
# Builds this benchmark from the code before a Carrowin save was one commit
# (each value a write of the whole registry file), for
# run_peers.py --earlier-saves DIR/build/rel.
set -eu
dir=${1:?usage: bench/carrowin_save/build_earlier.sh DIR}
root=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
mkdir -p "$dir"
git -C "$root" archive cbed5c6 | tar -x -C "$dir"
cp -r "$root/bench/carrowin_save" "$dir/bench/"
sed -i 's/SAVE_IN_ONE_BATCH=1/SAVE_IN_ONE_BATCH=0/' "$dir/bench/carrowin_save/CMakeLists.txt"
grep -q 'SAVE_IN_ONE_BATCH=0' "$dir/bench/carrowin_save/CMakeLists.txt"
cmake -S "$dir" -B "$dir/build/rel" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLWYN_BENCH=ON -DPELLWYN_TESTS=OFF
cmake --build "$dir/build/rel" --target bench_carrowin_save
