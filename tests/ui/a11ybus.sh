#!/bin/sh
# Runs a test program with the accessibility bus of the session running, so that the program's
# accessibility bridge is active (with QT_LINUX_ACCESSIBILITY_ALWAYS_ON set). Run inside
# dbus-run-session and an X server.
launcher=/usr/libexec/at-spi-bus-launcher
if [ ! -x "$launcher" ]; then
  echo "a11ybus: $launcher is missing (package at-spi2-core)" >&2
  exit 1
fi
"$launcher" --launch-immediately &
bus=$!
"$@"
status=$?
kill "$bus" 2>/dev/null
exit $status
