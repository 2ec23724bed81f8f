#!/usr/bin/env bash
# End-to-end run of the first window on a screen whose window manager has only
# just started. Several times over: a fresh Xvfb with openbox, the program
# started the moment start_xvfb is done, and its main window must be shown
# within 20 s. Each start has font caches of its own that fontconfig must build
# first, so openbox is slow to start, as on a fresh machine: a program started
# before openbox handles requests has its windows left unmapped.
#
#   e2e_first_window.sh <pelko executable> <folder for screenshots and logs>
#
# E2E_RUNS sets the number of starts (3). Run with many, it is the loop that
# tells whether a first window still goes missing now and then; every start
# prints its time to the main window.
set -u

PELKO=${1:?usage: e2e_first_window.sh <pelko> <output folder>}
OUT=${2:?usage: e2e_first_window.sh <pelko> <output folder>}
# shellcheck source=e2e_lib.sh
. "$(dirname "$0")/e2e_lib.sh"
require "openbox x11-utils" openbox xprop

RUNS=${E2E_RUNS:-3}
for i in $(seq 1 "$RUNS"); do
    # The system's fonts without the system's caches.
    mkdir -p "$WORK/fonts-cache$i"
    cat >"$WORK/fonts$i.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
  <cachedir>$WORK/fonts-cache$i</cachedir>
</fontconfig>
EOF
    export FONTCONFIG_FILE="$WORK/fonts$i.conf"
    start_xvfb
    rm -rf "$WORK/data"
    use_own_folders
    t0=$(date +%s%N)
    start_app
    wait_window 'e2e.* - Pelko$' 20 "main window at start $i of $RUNS" >/dev/null || exit 1
    log "start $i: the main window after $((($(date +%s%N) - t0) / 1000000)) ms"
    stop_x
done
log "PASS"
exit 0
