#!/usr/bin/env bash
# Installs puppeteer-core, which drives Debian's chromium in the browser test, from the npm
# registry into the web cache ($GD_WEB_CACHE/node, ~/.cache/gearduel-web/node). It downloads no
# browser of its own. Does nothing when the pinned version is there.
set -euo pipefail
VERSION=24.43.1
dir=${GD_WEB_CACHE:-$HOME/.cache/gearduel-web}/node
have=$(node -e "try{console.log(require('$dir/node_modules/puppeteer-core/package.json').version)}catch(e){}" 2>/dev/null || true)
[ "$have" = "$VERSION" ] && exit 0
command -v npm >/dev/null || { echo "npm not found: make deps-test-web installs it" >&2; exit 1; }
mkdir -p "$dir"
echo "installing puppeteer-core $VERSION into $dir"
PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$dir" --no-audit --no-fund --silent "puppeteer-core@$VERSION"
