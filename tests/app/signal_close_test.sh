#!/usr/bin/env bash
# Starts the converter window on a movie whose preview extraction holds (a stand-in ffmpeg that
# waits at a gate the test never opens), sends SIGTERM, SIGHUP or SIGINT once the extraction
# runs, and checks that the window closed as with its stop question answered yes: exit 0, the
# settings saved (the source folder of this run stored), the tool ended, no work folder left.
# Usage: signal_close_test.sh BIN_DIR TOOLCHILD
set -euo pipefail
bin="$(cd "$1" && pwd)"
toolchild="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
work="$(mktemp -d)"
gui_pid=""
cleanup() {
  if [ -n "$gui_pid" ]; then kill -KILL "$gui_pid" 2>/dev/null || true; fi
  if [ -s "$work/tool.pid" ]; then kill -KILL "$(cat "$work/tool.pid")" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "signal_close_test: $*" >&2; exit 1; }

# True while process $1 runs (a zombie has ended).
running() {
  [ -r "/proc/$1/stat" ] || return 1
  local state
  state="$(sed -E 's/^[0-9]+ \(.*\) ([A-Za-z]).*/\1/' "/proc/$1/stat" 2>/dev/null)" || return 1
  [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

command -v ffprobe >/dev/null || fail "ffprobe is not on PATH"
mkdir -p "$work/src"
ffmpeg -v error -f lavfi -i testsrc=size=96x64:rate=25:duration=0.4 -pix_fmt yuv420p \
  "$work/src/movie.mp4"

for signal in TERM HUP INT; do
  run="$work/$signal"
  prog="$run/prog"
  mkdir -p "$prog/Lang" "$run/home/config" "$run/home/data" "$run/tmp"
  # A portable program folder of its own: its clip/ and lock are this run's alone.
  ln "$bin/clipvane" "$prog/clipvane" 2>/dev/null || cp "$bin/clipvane" "$prog/clipvane"
  cp "$bin"/Lang/*.qm "$prog/Lang/"
  ln -s "$(command -v ffprobe)" "$prog/ffprobe"
  printf '#!/bin/sh\necho $$ >"%s/tool.pid"\nexec "%s" "gate=%s/gate"\n' \
    "$work" "$toolchild" "$run" >"$prog/ffmpeg"
  chmod +x "$prog/ffmpeg"
  rm -f "$work/tool.pid"

  settings="$run/home/config/Local AppWizard-Generated Applications"
  mkdir -p "$settings"
  printf '[GLBSET]\nLOAD=%s\n' "$run/elsewhere" >"$settings/Clipvane.conf"

  HOME="$run/home" XDG_CONFIG_HOME="$run/home/config" XDG_DATA_HOME="$run/home/data" \
    TMPDIR="$run/tmp" QT_QPA_PLATFORM=offscreen \
    "$prog/clipvane" "$work/src/movie.mp4" >"$run/out.txt" 2>&1 &
  gui_pid=$!
  # The extraction holds at its gate; nothing else tells that the job runs.
  for _ in $(seq 600); do
    [ -e "$run/gate.waiting" ] && break
    running "$gui_pid" || break
    sleep 0.1
  done
  [ -e "$run/gate.waiting" ] || fail "SIG$signal: the extraction never started ($(cat "$run/out.txt"))"
  tool_pid="$(cat "$work/tool.pid")"
  running "$tool_pid" || fail "SIG$signal: the stand-in ffmpeg is not running"

  kill -"$signal" "$gui_pid"
  code=0
  wait "$gui_pid" || code=$?
  gui_pid=""
  [ "$code" -eq 0 ] || fail "SIG$signal: exit $code, not 0 ($(cat "$run/out.txt"))"
  ! running "$tool_pid" || fail "SIG$signal: the extraction (pid $tool_pid) still runs"
  grep -qxF "LOAD=$work/src" "$settings/Clipvane.conf" ||
    fail "SIG$signal: the settings were not saved: $(cat "$settings/Clipvane.conf")"
  [ ! -e "$prog/clip.incoming" ] || fail "SIG$signal: the staging folder is left"
  [ -d "$prog/clip/temp" ] || fail "SIG$signal: no clip/temp/ below the program folder"
  [ -z "$(ls -A "$prog/clip/temp")" ] || fail "SIG$signal: left in clip/temp: $(ls -A "$prog/clip/temp")"
  [ ! -e "$prog/clipvane.lock" ] || fail "SIG$signal: the lock is left"
done
echo "signal_close_test: SIGTERM, SIGHUP and SIGINT close the window"
