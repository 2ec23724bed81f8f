# shellcheck shell=bash
# Sourced by run.sh, test.sh and bench.sh: installs the Debian packages the
# program needs when they are missing (through sudo when not root).

PELKO_RUNTIME_PKGS="cmake g++ make pkg-config qt6-base-dev libqt6sql6-sqlite libgl-dev librtmidi-dev libfluidsynth-dev libjack-dev libasound2-dev
  timgm6mb-soundfont fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n qt6-l10n-tools"
PELKO_TEST_PKGS="sqlite3 xvfb xdotool x11-utils imagemagick desktop-file-utils appstream dpkg-dev file"
PELKO_TEST_PKGS_NO_RECOMMENDS="jackd1"
PELKO_BENCH_BUILD_PKGS="libbenchmark-dev libx11-dev libxdamage-dev libxtst-dev libxfixes-dev"
PELKO_BENCH_PKGS="$PELKO_BENCH_BUILD_PKGS jq bc bsdextrautils linux-perf strace"

pelko_missing() {
  local missing=""
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  echo "$missing"
}

# pelko_apt [--no-install-recommends] <packages>: installs as root or through sudo;
# without either it says in one line what to run as root and fails.
pelko_apt() {
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Run as root: apt-get update && apt-get install -y $*" >&2
      return 2
    fi
    sudo="sudo"
  fi
  echo "Installing: $*"
  if [ -z "${PELKO_APT_UPDATED:-}" ]; then
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q || return 1
    PELKO_APT_UPDATED=1
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$@"
}

# pelko_install_deps [test] [bench] [bench-build]  (bench-build: what compiling the benchmarks needs)
pelko_install_deps() {
  local pkgs="$PELKO_RUNTIME_PKGS" norec=""
  for what in "$@"; do
    case "$what" in
      test) pkgs="$pkgs $PELKO_TEST_PKGS"; norec="$PELKO_TEST_PKGS_NO_RECOMMENDS" ;;
      bench) pkgs="$pkgs $PELKO_BENCH_PKGS" ;;
      bench-build) pkgs="$pkgs $PELKO_BENCH_BUILD_PKGS" ;;
    esac
  done
  # shellcheck disable=SC2086
  local missing; missing=$(pelko_missing $pkgs)
  if [ -n "$missing" ]; then
    # shellcheck disable=SC2086
    pelko_apt $missing || { [ $? -eq 2 ] || echo "Could not install:$missing" >&2; return 1; }
  fi
  if [ -n "$norec" ]; then
    # shellcheck disable=SC2086
    missing=$(pelko_missing $norec)
    if [ -n "$missing" ]; then
        # shellcheck disable=SC2086
      pelko_apt --no-install-recommends $missing || { [ $? -eq 2 ] || echo "Could not install:$missing" >&2; return 1; }
    fi
  fi
}

pelko_jobs() { nproc 2>/dev/null || echo 2; }
