#!/usr/bin/env bash
# The board file types of an install: the MIME package in share/mime/packages/ builds into a
# database (update-mime-database) that knows the five types by their extensions and by their
# first four bytes, and the desktop entry is the handler of every one of them.
# Usage: mime_test.sh BUILD_DIR MIMETYPEOF
# Exits 77 (skipped) without update-mime-database.
set -euo pipefail
build="$1"
mimetypeof="$2"
command -v update-mime-database >/dev/null || { echo "mime_test: no update-mime-database"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "mime_test: $*" >&2; exit 1; }

dest="$work/dest"
DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
package="$dest/usr/share/mime/packages/org.clipvane.Clipvane.xml"
[ -s "$package" ] || fail "not installed: $package"
entry="$dest/usr/share/applications/org.clipvane.Clipvane.desktop"

share="$work/share"
mkdir -p "$share/mime/packages" "$share/applications" "$work/empty"
cp "$package" "$share/mime/packages/"
cp "$entry" "$share/applications/"
said="$(XDG_DATA_DIRS="$share:/usr/share" update-mime-database "$share/mime" 2>&1)" || fail "update-mime-database failed: $said"
[ -z "$said" ] || fail "update-mime-database complained: $said"

types=(application/x-clipvane-qmb application/x-clipvane-qma application/x-clipvane-qmd
  application/x-clipvane-qia application/x-clipvane-qib)
for t in "${types[@]}"; do
  [ -s "$share/mime/$t.xml" ] || fail "the database does not know $t"
  grep -q "^MimeType=.*$t;" "$entry" || fail "the desktop entry does not list $t"
done

# Every type opens with the program: the desktop's handler cache names its entry for each.
if command -v update-desktop-database >/dev/null; then
  update-desktop-database "$share/applications"
  for t in "${types[@]}"; do
    grep -qE "^$t=(.*;)?org\.clipvane\.Clipvane\.desktop;" "$share/applications/mimeinfo.cache" ||
      fail "no handler for $t: $(cat "$share/applications/mimeinfo.cache")"
  done
fi

# Real board files of each format, and the same bytes under a name that says nothing.
cli="$build/bin/clipvane-cli"
ffmpeg -v error -f lavfi -i testsrc=size=96x64:rate=25:duration=0.2 -pix_fmt yuv420p "$work/m.mp4"
ffmpeg -v error -f lavfi -i testsrc=size=96x64 -frames:v 1 "$work/s.png"
board=(--modules 2x2 --module-size 8x8)
"$cli" convert "$work/m.mp4" "$work/a.qmb" "${board[@]}" >/dev/null
"$cli" convert "$work/m.mp4" "$work/c.qmb" "${board[@]}" --qmc1 >/dev/null
"$cli" convert "$work/m.mp4" "$work/a.qma" "${board[@]}" >/dev/null
"$cli" convert "$work/m.mp4" "$work/a.qmd" "${board[@]}" >/dev/null
"$cli" convert "$work/s.png" "$work/a.qia" "${board[@]}" >/dev/null
"$cli" convert "$work/s.png" "$work/a.qib" "${board[@]}" >/dev/null
# file: the type its name and its content give
expected=(
  "a.qmb application/x-clipvane-qmb"
  "c.qmb application/x-clipvane-qmb"
  "a.qma application/x-clipvane-qma"
  "a.qmd application/x-clipvane-qmd"
  "a.qia application/x-clipvane-qia"
  "a.qib application/x-clipvane-qib"
)
files=()
for e in "${expected[@]}"; do
  f="${e%% *}"
  cp "$work/$f" "$work/$f.data"
  files+=("$work/$f" "$work/$f.data")
done
seen="$(XDG_DATA_DIRS="$share:/usr/share" XDG_DATA_HOME="$work/empty" "$mimetypeof" "${files[@]}")"
for e in "${expected[@]}"; do
  f="${e%% *}"
  t="${e#* }"
  grep -qxF "$work/$f $t $t" <<<"$seen" || fail "$f: not $t by name and content: $seen"
  # Without the extension the first four bytes alone tell the type.
  grep -qE "^$work/$f\.data [^ ]+ $t\$" <<<"$seen" || fail "$f.data: not $t by content: $seen"
done
echo "mime_test: the five board types are known by name and content"
