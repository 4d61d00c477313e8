# Sourced by the benchmarks that run on the pinned Node.js tree
# (bench/node_tree: typescript, eslint, webpack, babel and jest, pinned by
# its package-lock.json): node_tree DIR installs it once with
# `npm ci --ignore-scripts` under DIR/setup/resources/app, beside the
# stand-in setup.exe, and keeps it there for later runs.
node_tree() {
  local cache=$1 app=$1/setup/resources/app
  command -v npm >/dev/null || { echo "no npm: apt-get install npm" >&2; exit 1; }
  if [ ! -d "$app/node_modules" ]; then
    mkdir -p "$app"
    cp "$root/bench/node_tree/package.json" "$root/bench/node_tree/package-lock.json" "$app/"
    (cd "$app" && npm ci --ignore-scripts --no-audit --no-fund >/dev/null)
  fi
  cp "$setup_exe" "$cache/setup/setup.exe"
  printf 'version 6.0.1\r\n' > "$cache/setup/version.txt"
}
