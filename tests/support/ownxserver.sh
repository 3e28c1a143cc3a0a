#!/bin/sh
# Runs a command under an X server of its own. The server picks a free display itself
# (-displayfd), so runs side by side never race for one as xvfb-run -a can.
set -u
dir=$(mktemp -d) || exit 1
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$dir/display" 2>"$dir/log" &
server=$!
# The server writes its display number once it accepts clients.
while [ ! -s "$dir/display" ]; do
  if ! kill -0 "$server" 2>/dev/null; then
    echo "ownxserver: Xvfb ended before it took a display:" >&2
    cat "$dir/log" >&2
    rm -rf "$dir"
    exit 1
  fi
  sleep 0.05
done
DISPLAY=":$(head -n 1 "$dir/display")"
export DISPLAY
"$@"
status=$?
if [ "$status" -ne 0 ]; then
  # What the server said, for a run that could not use it.
  if ! kill -0 "$server" 2>/dev/null; then
    echo "ownxserver: Xvfb on $DISPLAY has ended" >&2
  fi
  echo "ownxserver: Xvfb's log:" >&2
  cat "$dir/log" >&2
fi
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$dir"
exit $status
