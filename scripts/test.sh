#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer (debug
# information kept beside the objects, so the many test programs stay small),
# and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
dir=${DOORWARD_TEST_BUILD:-$here/build/test}
"$here/scripts/build.sh" "$dir" -DDOORWARD_SANITIZE=ON -DDOORWARD_BUILD_TESTS=ON "-DCMAKE_CXX_FLAGS=-gsplit-dwarf"
cd "$dir"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
