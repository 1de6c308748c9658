#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer (debug
# information kept beside the objects, so the many test programs stay small),
# and runs every test: each test program once whole, then every case in a process of its own.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
# The tree's formatting is checked first; its result is kept for the end, so the tests still run.
format=0
"$here/scripts/check-format.sh" || format=$?
dir=${DOORWARD_TEST_BUILD:-$here/build/test}
"$here/scripts/build.sh" "$dir" -DDOORWARD_SANITIZE=ON -DDOORWARD_BUILD_TESTS=ON "-DCMAKE_CXX_FLAGS=-gsplit-dwarf"
cd "$dir"
# Each program once with all its cases in one process, then each case alone.
whole=0
python3 "$here/scripts/run-whole-programs.py" "$dir" "$(( ($(nproc) + 1) / 2 ))" || whole=$?
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
[ "$whole" -ne 0 ] && exit "$whole"
exit "$format"
