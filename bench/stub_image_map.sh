#!/usr/bin/env bash
# Where the stub's bytes come from: its sections, what each library (static
# archive, object, compiled resource script) put into each of them, from the
# linker's map that the build writes beside the stub, and its resources by
# type. Measures and prints; changes nothing.
#
#   bash bench/stub_image_map.sh                       # build/win/app/kxstub.exe
#   bash bench/stub_image_map.sh OTHER.exe OTHER.map   # another build of it
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:-$root/build/win/app/kxstub.exe}
map=${2:-${exe%.exe}.map}
for f in "$exe" "$map"; do
  [ -f "$f" ] || { echo "no $f: run scripts/build.sh first" >&2; exit 1; }
done
python3 "$root/bench/image_map.py" "$exe" "$map"
