#!/usr/bin/env bash
# Which lines of the programs' code the tests run: builds the tests once in a
# tree of their own (build/cov: clang's source-based coverage, no sanitizers,
# so that it stays quick), runs every test through CTest as scripts/test.sh
# does, and prints the line coverage of each source folder, the total, and
# the files with the most lines no test runs. Not part of CI; no threshold:
# the list says where a fault could hide, not a figure to reach.
#   scripts/coverage.sh [TOP]   TOP files listed (default 25)
# $COVERAGE_JOBS build and test jobs (default 3); COVERAGE_REPORT_ONLY=1 reports
# again from the counts gathered so far (tests run by hand with
# LLVM_PROFILE_FILE=build/cov/profiles/%4m.profraw add theirs). The merged profile stays in
# build/cov/tests.profdata, the whole report in build/cov/coverage.txt
# (`llvm-cov show` on it gives the lines themselves).
set -euo pipefail
cd "$(dirname "$0")/.."
top=${1:-25}
jobs=${COVERAGE_JOBS:-3}
build=build/cov
profdata=$(command -v llvm-profdata-14 || command -v llvm-profdata)
cov=$(command -v llvm-cov-14 || command -v llvm-cov)
objdump=$(command -v llvm-objdump-14 || command -v llvm-objdump)

flags="-fprofile-instr-generate -fcoverage-mapping"
profiles=$PWD/$build/profiles
status=0
if [ -z "${COVERAGE_REPORT_ONLY:-}" ]; then
cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-O1 -g0 $flags" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g0 $flags" \
      "-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld $flags" "-DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld $flags" \
      -DPELLWYN_SANITIZE=OFF -DPELLWYN_WERROR=ON -DPELLWYN_LIBFUZZER=OFF -DPELLWYN_TESTS=ON -DPELLWYN_BENCH=OFF \
      >/dev/null
cmake --build "$build" -j "$jobs"

# Each program's counts merge into a few files of its own as its processes
# end (a kill test's killed program leaves none).
rm -rf "$profiles"
mkdir -p "$profiles"
scratch=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && TMPDIR=$scratch LLVM_PROFILE_FILE="$profiles/%4m.profraw" \
   ctest -j "$jobs" --timeout 600 --output-on-failure >"$PWD/ctest.log" 2>&1) || status=$?
[ "$status" -eq 0 ] || echo "some tests failed (their lines count as run so far): see $build/ctest.log" >&2
fi
"$profdata" merge -sparse "$profiles"/*.profraw -o "$build/tests.profdata"

# Every program of the tree that carries coverage mapping.
objects=()
while IFS= read -r file; do
  if "$objdump" -h "$file" 2>/dev/null | grep -q __llvm_covmap; then objects+=(-object "$file"); fi
done < <(find "$build" -type f -perm -u+x ! -name '*.so*' ! -path '*/CMakeFiles/*' | sort)
ignore="^$PWD/(tests|fuzz|bench|tools|build)/|^/usr/"
"$cov" report -instr-profile "$build/tests.profdata" -ignore-filename-regex="$ignore" "${objects[@]}" \
  >"$build/coverage.txt"
"$cov" export -summary-only -instr-profile "$build/tests.profdata" -ignore-filename-regex="$ignore" \
  "${objects[@]}" >"$build/coverage.json"

python3 - "$build/coverage.json" "$PWD" "$top" <<'EOF'
import json, os, sys
from collections import defaultdict
report, root, top = sys.argv[1], sys.argv[2], int(sys.argv[3])
folders = ("app", "game", "framework", "platform", "solitaire", "celib", "wince", "base")
files = []
for data in json.load(open(report))["data"]:
    for f in data["files"]:
        path = os.path.relpath(f["filename"], root)
        if path.split("/")[0] in folders:
            lines = f["summary"]["lines"]
            files.append((path, lines["count"], lines["covered"]))
per = defaultdict(lambda: [0, 0])
for path, count, covered in files:
    per[path.split("/")[0]][0] += count
    per[path.split("/")[0]][1] += covered
print(f"{'folder':<12}{'lines':>8}{'run':>8}{'not run':>9}{'cover':>8}")
total = [0, 0]
for folder in folders:
    count, covered = per.get(folder, [0, 0])
    total[0] += count
    total[1] += covered
    if count:
        print(f"{folder:<12}{count:>8}{covered:>8}{count - covered:>9}{100 * covered / count:>7.1f}%")
print(f"{'total':<12}{total[0]:>8}{total[1]:>8}{total[0] - total[1]:>9}{100 * total[1] / max(total[0], 1):>7.1f}%")
print(f"\nthe {top} files with the most lines no test runs:")
for path, count, covered in sorted(files, key=lambda f: f[2] - f[1])[:top]:
    print(f"{count - covered:>6} of {count:>5} not run  {path}")
EOF
exit "$status"
