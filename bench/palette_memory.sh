#!/usr/bin/env bash
# Peak resident memory of the running palette over a library of 10,000 macros in nested
# branches (goal: under 60 MB), beside the same program on an empty library as the yardstick.
# The palette runs on a private Xvfb with the stand-in IDE in front, so its kind is current and
# the whole library is in the tree.
set -euo pipefail
build=${1:-build}
count=${2:-10000}
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; sleep 1; rm -rf "$work"' EXIT
export DISPLAY=:$((200 + RANDOM % 100)) KWIMP_PROFILE_DIR="$work" XDG_RUNTIME_DIR="$work"
Xvfb "$DISPLAY" -screen 0 1024x700x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
sleep 1
openbox >/dev/null 2>&1 & pids+=($!)
sleep 1
"$build/tests/fakeide/fakeide" --title "Clarion for Windows (BENCH.APP)" \
  --child "ClaWin0400000_3=C:\\SRC\\MAIN.CLW" >/dev/null & pids+=($!)
sleep 1

library() {  # library DIR COUNT
  mkdir -p "$1/macros"
  printf '[kind]\nid = 2\nextension = CLW\ndescription = Clarion Source\n' > "$1/kinds.kwl"
  awk -v n="$2" 'BEGIN {
    for (i = 1; i <= n; i++) {
      printf "[macro]\nname = Group %d/Topic %d/Macro %d\nid = %d\nkinds = 2\n", i % 10, int(i / 10) % 10, i, i
      printf "description <<<\nA description of two lines.\nSecond line.\n>>>\nstrokes <<<\nLOOP I# = 1 TO %d\n  x += I#\nEND\n>>>\n\n", i
    }
  }' > "$1/macros/generated.kwl"
}

peak() {  # peak DATADIR: VmHWM in kB once the palette has opened and built its tree
  local data=$1
  "$build/app/kwimp" "$data" >/dev/null 2>&1 &
  local pid=$!
  sleep 4
  local hwm
  hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$hwm"
}

library "$work/empty-src" 0
library "$work/full-src" "$count"
"$build/cli/kwimp-cli" library build "$work/empty-src" "$work/empty" >/dev/null
"$build/cli/kwimp-cli" library build "$work/full-src" "$work/full" >/dev/null
base=$(peak "$work/empty")
full=$(peak "$work/full")
awk -v n="$count" -v full="$full" -v base="$base" 'BEGIN {
  printf "palette peak resident memory: %d macros %.1f MB, empty library %.1f MB (yardstick), %.1f MB for the macros\n",
    n, full / 1024, base / 1024, (full - base) / 1024
}'
