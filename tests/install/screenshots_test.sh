#!/usr/bin/env bash
# Every screenshot the metainfo names is one of the pictures in docs/.
# Usage: screenshots_test.sh METAINFO DOCS_DIR
set -euo pipefail
names="$(grep -o '<image[^>]*>[^<]*</image>' "$1" | sed 's/<[^>]*>//g; s|.*/||')"
[ -n "$names" ] || { echo "screenshots_test: no screenshots in $1" >&2; exit 1; }
status=0
for n in $names; do
  if [ ! -s "$2/$n" ]; then
    echo "screenshots_test: $1 names $n, which is not in $2" >&2
    status=1
  fi
done
exit "$status"
