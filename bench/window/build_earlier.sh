#!/bin/sh
# Builds this benchmark from earlier code, for run_peers.py --earlier
# DIR/build/rel: by default the code before the renderer scaled the screen
# (it kept the screen zoomed in a texture and widened each pixel on the CPU);
# REVISION names other code. Code before the window took an icon names its
# window with a plain title.
set -eu
dir=${1:?usage: bench/window/build_earlier.sh DIR [REVISION]}
revision=${2:-2e5ba22}
root=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
mkdir -p "$dir"
git -C "$root" archive "$revision" | tar -x -C "$dir"
rm -rf "$dir/bench/window"
cp -r "$root/bench/window" "$dir/bench/"
bench="$dir/bench/window/window_bench.cpp"
grep -q 'struct WindowLook' "$dir/wince/src/backend.h" || sed -i 's/makeSdlBackend({"bench"}/makeSdlBackend("bench"/' "$bench"
cmake -S "$dir" -B "$dir/build/rel" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLWYN_BENCH=ON -DPELLWYN_TESTS=OFF
cmake --build "$dir/build/rel" --target bench_window -j 3
