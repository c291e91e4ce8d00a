#!/bin/sh
# Builds this benchmark from the code before the renderer scaled the screen
# (it kept the screen zoomed in a texture and widened each pixel on the CPU),
# for run_peers.py --earlier DIR/build/rel. The earlier code names its window
# with a plain title, so the benchmark is given one.
set -eu
dir=${1:?usage: bench/window/build_earlier.sh DIR}
root=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
mkdir -p "$dir"
git -C "$root" archive 2e5ba22 | tar -x -C "$dir"
cp -r "$root/bench/window" "$dir/bench/"
sed -i 's/makeSdlBackend({"bench"}/makeSdlBackend("bench"/' "$dir/bench/window/window_bench.cpp"
grep -q 'makeSdlBackend("bench"' "$dir/bench/window/window_bench.cpp"
cmake -S "$dir" -B "$dir/build/rel" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLWYN_BENCH=ON -DPELLWYN_TESTS=OFF
cmake --build "$dir/build/rel" --target bench_window
