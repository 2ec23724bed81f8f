#!/usr/bin/env bash
# The set-up scripts run by a user without root or sudo: every missing package is
# named once, in one line to run as root, and nothing is installed.
set -euo pipefail
deps="$1"
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
# A system where nothing is installed, the user is not root and sudo is absent.
printf '#!/bin/sh\nexit 1\n' >"$bin/dpkg-query"
printf '#!/bin/sh\necho 1000\n' >"$bin/id"
printf '#!/bin/sh\necho "apt-get must not run" >&2\nexit 99\n' >"$bin/apt-get"
chmod +x "$bin"/*
ln -s "$(command -v grep)" "$bin/grep"

fail() { echo "FAIL: $*" >&2; exit 1; }

for what in "test" "" "bench"; do
  out=$(PATH="$bin" "$BASH" -c '. "$1"; pelko_install_deps $2' _ "$deps" "$what" 2>&1 >/dev/null) && fail "[$what] succeeded without root"
  [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "[$what] more than one line: $out"
  case "$out" in "Run as root: apt-get update && apt-get install -y "*) ;; *) fail "[$what] $out" ;; esac
  # Every package of the lists asked for, each exactly once.
  expected=$(PATH="$bin" "$BASH" -c '. "$1"; p="$PELKO_RUNTIME_PKGS"
    case "$2" in test) p="$p $PELKO_TEST_PKGS $PELKO_TEST_PKGS_NO_RECOMMENDS";; bench) p="$p $PELKO_BENCH_PKGS";; esac
    echo $p' _ "$deps" "$what")
  for p in $expected; do
    n=$(printf '%s\n' "$out" | tr ' ' '\n' | grep -cx -- "$p" || true)
    [ "$n" -eq 1 ] || fail "[$what] $p named $n times: $out"
  done
  if [ "$what" = test ]; then
    case "$out" in *"apt-get install -y --no-install-recommends jackd1") ;; *) fail "jackd1 not without recommends: $out" ;; esac
  fi
done
# A script's own list: every package missing is installed with recommends, none left out.
out=$(PATH="$bin" "$BASH" -c '. "$1"; pelko_ensure clang cmake nsis' _ "$deps" 2>&1 >/dev/null) && fail "pelko_ensure succeeded without root"
[ "$out" = "Run as root: apt-get update && apt-get install -y clang cmake nsis" ] || fail "pelko_ensure: $out"
echo "ok"
