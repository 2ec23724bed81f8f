# shellcheck shell=bash
# Sourced by run.sh, test.sh and bench.sh: installs the Debian packages the
# program needs when they are missing (through sudo when not root).

PELKO_RUNTIME_PKGS="cmake g++ make pkg-config qt6-base-dev libqt6sql6-sqlite libgl-dev librtmidi-dev libfluidsynth-dev libjack-dev libasound2-dev
  timgm6mb-soundfont fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n qt6-l10n-tools"
PELKO_TEST_PKGS="sqlite3 faketime xvfb xdotool x11-utils x11-xkb-utils x11-xserver-utils openbox imagemagick desktop-file-utils appstream dpkg-dev file"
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

# The apt-get commands that install $1 (with recommends) and $2 (without), in one line.
pelko_apt_line() {
  local line="apt-get update"
  [ -z "$1" ] || line="$line && apt-get install -y$1"
  [ -z "$2" ] || line="$line && apt-get install -y --no-install-recommends$2"
  echo "$line"
}

# pelko_apt <packages> <packages without recommends>: installs both lists as root
# or through sudo; without either it says in one line what to run as root and fails.
pelko_apt() {
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Run as root: $(pelko_apt_line "$1" "$2")" >&2
      return 2
    fi
    sudo="sudo"
  fi
  echo "Installing:$1$2"
  if [ -z "${PELKO_APT_UPDATED:-}" ]; then
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q || return 1
    PELKO_APT_UPDATED=1
  fi
  # shellcheck disable=SC2086
  [ -z "$1" ] || $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $1 || return 1
  # shellcheck disable=SC2086
  [ -z "$2" ] || $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $2
}

# pelko_ensure <packages...>: installs those of them that are missing (with recommends).
pelko_ensure() {
  local missing
  missing=$(pelko_missing "$@")
  [ -z "$missing" ] || pelko_apt "$missing" ""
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
  # Both lists first, so that what is missing is installed (or told) at once.
  local missing missing_norec=""
  # shellcheck disable=SC2086
  missing=$(pelko_missing $pkgs)
  # shellcheck disable=SC2086
  [ -z "$norec" ] || missing_norec=$(pelko_missing $norec)
  [ -n "$missing$missing_norec" ] || return 0
  pelko_apt "$missing" "$missing_norec" || { [ $? -eq 2 ] || echo "Could not install:$missing$missing_norec" >&2; return 1; }
}

pelko_jobs() { nproc 2>/dev/null || echo 2; }
