#!/usr/bin/env bash
# Writes a PNG of every page, tab and main dialog of the module, as the stand-in host shows them
# over its default site on a fresh data folder, into DIR (one file per line of scripts/views.txt,
# named after it). Builds the host first, as scripts/run.sh does, unless DOORWARD_HOST names a
# host program already built.
# Names after the options pick those views alone.
#   scripts/screenshots.sh DIR [--size WxH] [NAME...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 1 ]; then
  echo "usage: $0 DIR [--size WxH] [NAME...]" >&2
  exit 1
fi
out=$1
shift
size=1600x1000
if [ "${1:-}" = "--size" ] && [ -n "${2:-}" ]; then
  size=$2
  shift 2
fi
only=" $* "
mkdir -p "$out"
host=${DOORWARD_HOST:-}
if [ -z "$host" ]; then
  "$here/scripts/install-deps.sh"
  dir=${DOORWARD_RUN_BUILD:-$here/build/run}
  "$here/scripts/build.sh" "$dir" -DDOORWARD_BUILD_TESTS=OFF -DDOORWARD_BUILD_BENCH=OFF
  host="$dir/bin/doorward-host"
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
status=0
while IFS='|' read -r name page tab dialog options; do
  case "$name" in '' | '#'*) continue ;; esac
  [ "$only" != "  " ] && [[ "$only" != *" $name "* ]] && continue
  # The view starts with the files its steps may open (tests/host/data/views) in its data folder.
  mkdir -p "$data/$name"
  cp "$here/tests/host/data/views/"* "$data/$name/"
  args=(--data "$data/$name" --size "$size" --page "$page" --screenshot "$out/$name.png")
  [ -n "$tab" ] && args+=(--tab "$tab")
  [ -n "$dialog" ] && args+=(--dialog "$dialog")
  # More host options, split at spaces.
  [ -n "$options" ] && read -r -a more <<<"$options" && args+=("${more[@]}")
  if QT_QPA_PLATFORM=offscreen "$host" "${args[@]}" >"$data/$name.log" 2>&1; then
    echo "$out/$name.png"
  else
    echo "$name: the host failed; see below" >&2
    cat "$data/$name.log" >&2
    status=1
  fi
done <"$here/scripts/views.txt"
exit $status
