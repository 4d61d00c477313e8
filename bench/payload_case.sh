# Sourced by the benchmarks: one payload case made the same way for each.

# A setup folder of about $2 MiB around the setup program $3: 40% random
# bytes, 30% base64 text, 30% counting text, in 1 MiB files across nested
# folders, plus 200 small files.
make_tree() {
  local dir=$1 mib=$2 setup=$3 i
  mkdir -p "$dir"
  cp "$setup" "$dir/setup.exe"
  printf 'version 6.0.1\r\n' > "$dir/version.txt"
  [ "$mib" = 0 ] && return
  mkdir -p "$dir/bin" "$dir/data/a/b" "$dir/docs" "$dir/small"
  for ((i = 0; i < mib * 4 / 10; i++)); do head -c 1048576 /dev/urandom > "$dir/bin/r$i.bin"; done
  for ((i = 0; i < mib * 3 / 10; i++)); do
    head -c 786432 /dev/urandom | base64 -w 0 > "$dir/data/a/b/t$i.txt"
  done
  for ((i = 0; i < mib * 3 / 10; i++)); do
    { seq $((i * 200000)) $((i * 200000 + 200000)) || true; } | head -c 1048576 > "$dir/docs/c$i.txt"
  done
  for ((i = 0; i < 200; i++)); do head -c $((1024 + i * 37)) /dev/urandom > "$dir/small/s$i.dat"; done
}

# make_case CASE MIB SETUP KXBUILD STUB: CASE/installer.exe with setup.stz
# (the tree above), a manifest and a last pack; CASE/raw holds the packs as
# they are, setup.stz being the same tar.gz for gzip | tar.
make_case() {
  local case=$1 mib=$2 setup=$3 kxbuild=$4 stub=$5
  make_tree "$case/setup" "$mib" "$setup"
  printf 'files: setup.stz KX6\r\n' > "$case/manifest.txt"
  head -c 4096 /dev/urandom > "$case/KX6"
  "$kxbuild" build --codec gzip --stub "$stub" -o "$case/installer.exe" \
    "$case/setup" "$case/manifest.txt" "$case/KX6" >/dev/null
  "$kxbuild" extract "$case/installer.exe" "$case/raw" >/dev/null
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
