#!/usr/bin/env bash
# Adds a deb-src entry for Debian 12 main, so that `apt-get source` can fetch the sources of the
# libraries that the web build compiles itself (SDL2 and what it links). Does nothing when one
# is there already.
set -euo pipefail
list=/etc/apt/sources.list.d/gearduel-deb-src.sources
if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "not root: add a deb-src entry for bookworm main to /etc/apt/sources.list.d/, then again" >&2
    exit 1
fi
cat >"$list" <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
echo "added $list"
apt-get update -q
