#!/usr/bin/env bash
# Installs the build into a DESTDIR, makes it read-only and runs the installed programs from it:
# clipvane-cli converts a movie (nalspan beside it) and a still (qzip beside it), and the
# converter window makes its work folders in the per-user data folder, never beside itself.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
gui_pid=""
cleanup() {
  if [ -n "$gui_pid" ]; then kill "$gui_pid" 2>/dev/null || true; wait "$gui_pid" 2>/dev/null || true; fi
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

dest="$work/dest"
DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
bin="$dest/usr/bin"
share="$dest/usr/share"
for f in "$bin/clipvane" "$bin/clipvane-cli" "$bin/nalspan" "$bin/qzip"; do
  [ -x "$f" ] || fail "not installed: $f"
done
for f in "$share/clipvane/Lang/ClipvaneEng.qm" "$share/clipvane/Lang/ClipvaneKor.qm" \
  "$share/applications/org.clipvane.Clipvane.desktop" \
  "$share/metainfo/org.clipvane.Clipvane.metainfo.xml" \
  "$share/icons/hicolor/scalable/apps/org.clipvane.Clipvane.svg"; do
  [ -s "$f" ] || fail "not installed: $f"
done
for s in 16 22 24 32 48 64 128 256; do
  [ -s "$share/icons/hicolor/${s}x${s}/apps/org.clipvane.Clipvane.png" ] || fail "no ${s} px icon"
done

chmod -R a-w "$dest"
touch "$work/installed"
home="$work/home"
mkdir -p "$home/data" "$home/config" "$work/tmp" "$work/out"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" TMPDIR="$work/tmp"
# The installed layout has no ffmpeg of its own: PATH's is used. nalspan and qzip are not on PATH.
command -v ffmpeg >/dev/null || fail "ffmpeg is not on PATH"

ffmpeg -v error -f lavfi -i testsrc=size=96x64:rate=25:duration=0.4 -pix_fmt yuv420p \
  "$work/movie.mp4"
ffmpeg -v error -f lavfi -i testsrc=size=96x64 -frames:v 1 "$work/still.png"
"$bin/clipvane-cli" convert "$work/movie.mp4" "$work/out/a.qmb" >/dev/null ||
  fail "installed clipvane-cli could not convert to .qmb"
"$bin/clipvane-cli" convert "$work/still.png" "$work/out/b.qia" >/dev/null ||
  fail "installed clipvane-cli could not convert to .qia"
for f in a.qmb a.bmp b.qia b.bmp; do
  [ -s "$work/out/$f" ] || fail "no output $f"
done
[ -z "$(ls -A "$work/tmp")" ] || fail "run folders left in TMPDIR: $(ls -A "$work/tmp")"

# With English stored, the installed programs find their translations in share/clipvane/.
settings="$XDG_CONFIG_HOME/Local AppWizard-Generated Applications"
mkdir -p "$settings"
printf '[Language]\nlanguage=0\n' >"$settings/Clipvane.conf"
said="$("$bin/clipvane-cli" usb play "$work/out" "$work/none.qmb" 2>&1 || true)"
grep -q "The selected file does not exist" <<<"$said" ||
  fail "the installed clipvane-cli did not speak English: $said"

# The window makes clip/ and clip/temp/ at start-up; it stays open until stopped here.
QT_QPA_PLATFORM=offscreen "$bin/clipvane" >/dev/null 2>&1 &
gui_pid=$!
clip_temp=""
for _ in $(seq 600); do
  clip_temp="$(find "$XDG_DATA_HOME" -type d -path '*/clip/temp' -print -quit)"
  [ -n "$clip_temp" ] && break
  kill -0 "$gui_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$clip_temp" ] || fail "the installed clipvane made no clip/temp/ below $XDG_DATA_HOME"
kill "$gui_pid"
wait "$gui_pid" 2>/dev/null || true
gui_pid=""

written="$(find "$dest" -newer "$work/installed")"
[ -z "$written" ] || fail "written inside the install folder: $written"
echo "install_test: work folders in ${clip_temp#"$home"/}"
