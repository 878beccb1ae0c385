#!/bin/sh
# Starts the program on the desktop's display; without one, says what is missing.
prog="$1"; shift
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ] && [ -z "$QT_QPA_PLATFORM" ]; then
  echo "Veltoran needs a graphical display: no DISPLAY or WAYLAND_DISPLAY is set." >&2
  echo "Start it from a desktop session, or under a virtual display: xvfb-run -a $prog" >&2
  exit 1
fi
exec "$prog" "$@"
