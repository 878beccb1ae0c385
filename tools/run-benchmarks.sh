#!/bin/sh
# Runs every benchmark program of <build>/bench without a display (windows are drawn offscreen), one
# after the other, and exits non-zero when one of them fails; the load of the machine is printed
# first, as the figures mean little without it.
build="${1:-build}"
found=0
failed=""
echo "Load: $(uptime)"
for b in "$build"/bench/*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  found=1
  echo
  echo "=== $(basename "$b")"
  if ! env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$b"; then
    failed="$failed $(basename "$b")"
  fi
done
if [ "$found" -eq 0 ]; then
  echo "No benchmark programs in $build/bench: configure with -DVT_BENCHMARKS=ON (needs libbenchmark-dev)." >&2
  exit 1
fi
echo
echo "Load: $(uptime)"
if [ -n "$failed" ]; then
  echo "Failed:$failed" >&2
  exit 1
fi
