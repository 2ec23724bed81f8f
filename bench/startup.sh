#!/usr/bin/env bash
# Start-up time (process start to the first painted frame) and idle resident memory
# of pelko, against a bare Qt window with a menu bar, under a private Xvfb.
# Prints medians of RUNS runs (default 15).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${PELKO_BENCH_BUILD:-$here/build-bench}
runs=${RUNS:-15}
work=$(mktemp -d /tmp/pelko-startup.XXXXXX)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"; mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
export XDG_CONFIG_HOME="$work/config" PELKO_DATA_DIR="$work/data"
mkdir -p "$XDG_CONFIG_HOME/Rindel"
# A profile that skips the name prompt (the group name is "フラッグ" as Qt escapes it).
cat > "$XDG_CONFIG_HOME/Rindel/Pelko.conf" <<CONF
[%U30D5%U30E9%U30C3%U30B0]
m_AlwaysFlug=1
${PELKO_STARTUP_EXTRA_FLAGS:-}

[%U30E6%U30FC%U30B6%U30FC%U540D]
m_UserNameStr=bench
CONF
cp "$XDG_CONFIG_HOME/Rindel/Pelko.conf" "$work/profile"

measure() { # prog -> "ms rss_kb"
  cp "$work/profile" "$XDG_CONFIG_HOME/Rindel/Pelko.conf"
  local start out
  start=$(date +%s%N)
  out=$(PELKO_STARTUP_PROBE=1500 "$1" 2>/dev/null)
  local first rss
  first=$(echo "$out" | awk '/first-paint-ns/ {print $2}')
  rss=$(echo "$out" | awk '/rss-kb/ {print $2}')
  echo "$(( (first - start) / 1000 )) $rss"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

for prog in bare_window pelko; do
  bin="$build/bench/bare_window"; [ "$prog" = pelko ] && bin="$build/pelko"
  : > "$work/$prog.txt"
  for _ in $(seq "$runs"); do measure "$bin" >> "$work/$prog.txt"; done
done
bt=$(cut -d' ' -f1 "$work/bare_window.txt" | median); br=$(cut -d' ' -f2 "$work/bare_window.txt" | median)
pt=$(cut -d' ' -f1 "$work/pelko.txt" | median); pr=$(cut -d' ' -f2 "$work/pelko.txt" | median)
printf 'start-up to first paint (median of %d): bare window %.1f ms, pelko %.1f ms, ratio %.2f\n' \
  "$runs" "$(echo "$bt/1000" | bc -l)" "$(echo "$pt/1000" | bc -l)" "$(echo "$pt/$bt" | bc -l)"
printf 'idle resident memory (median): bare window %d KiB, pelko %d KiB, ratio %.2f\n' \
  "$br" "$pr" "$(echo "$pr/$br" | bc -l)"
