#!/usr/bin/env bash
# Cross-builds the Windows program on Debian 12 and packs it.
#
#   scripts/build-windows.sh            Qt for Windows (cached), the program, the portable
#                                       folder, its zip and the installer, in build-win/
#   scripts/build-windows.sh --test     the same with the tests, run under Wine, and
#                                       the installer tried under Wine (scripts/wine-e2e.sh)
#   scripts/build-windows.sh --qt-only  only Qt for Windows (into the cache)
#   scripts/build-windows.sh --if-cached  as given, but only when Qt for Windows is in
#                                       the cache already; otherwise says so and stops
#
# Qt 6 and SQLite come from Debian's own sources (apt-get source); Qt is built once
# into ${PELKO_WIN_CACHE:-/var/cache/pelko-win}/qt-<version>-<hash of its flags> and
# reused from there by every later run and clone. Debian's host tools (moc, rcc, uic)
# serve the cross build.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. scripts/deps.sh

want_tests=0 qt_only=0 if_cached=0
for a in "$@"; do
  case "$a" in
    --test) want_tests=1 ;;
    --qt-only) qt_only=1 ;;
    --if-cached) if_cached=1 ;;
    *) echo "usage: $0 [--test] [--qt-only] [--if-cached]" >&2; exit 2 ;;
  esac
done

jobs=${PELKO_WIN_JOBS:-$(pelko_jobs)}
cache=${PELKO_WIN_CACHE:-/var/cache/pelko-win}
build=${PELKO_WIN_BUILD:-$root/build-win}

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# apt-get source needs a deb-src entry; one is added beside Debian's own list when none is there.
ensure_deb_src() {
  if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then return; fi
  local list=/etc/apt/sources.list.d/debian.sources
  [ -f "$list" ] || { echo "No deb-src line and no $list: add a deb-src line for bookworm." >&2; exit 1; }
  echo "Adding deb-src entries (from $list)"
  sed 's/^Types: deb$/Types: deb-src/' "$list" | as_root tee /etc/apt/sources.list.d/pelko-deb-src.sources >/dev/null
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
}

# --- Qt for Windows -------------------------------------------------------------------

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev | sed 's/+.*//; s/-.*//')
sqlite_version=$(dpkg-query -W -f='${Version}' libsqlite3-0 2>/dev/null || echo unknown)
qt_flags="-release -opensource -confirm-license -xplatform win32-g++ -qt-host-path /usr
  -nomake examples -nomake tests -no-icu -no-dbus -no-feature-tabletevent
  -no-feature-network -no-feature-xml -no-feature-concurrent -no-feature-printsupport
  -no-feature-sql-odbc -no-feature-sql-psql -no-feature-sql-mysql -no-feature-sql-ibase
  -no-feature-sql-oci -no-feature-sql-db2 -sql-sqlite -system-sqlite
  -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion"
# What Qt's SQL driver needs of SQLite (it asks for the column metadata).
sqlite_flags="-O2 -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_FTS5 -DSQLITE_OMIT_LOAD_EXTENSION"
qt_key=$( { echo "$qt_version $sqlite_version $qt_flags $sqlite_flags"; cat cmake/mingw-w64-x86_64.cmake; } | sha256sum | cut -c1-12)
qt_prefix=$cache/qt-$qt_version-$qt_key

build_qt() {
  local work=$cache/work-$qt_key
  as_root mkdir -p "$cache"
  [ -w "$cache" ] || as_root chown "$(id -u):$(id -g)" "$cache"
  rm -rf "$work" "$qt_prefix"
  mkdir -p "$work" "$qt_prefix"
  ensure_deb_src
  # The toolchain file goes with the Qt it built: Qt's own toolchain file loads it from there.
  cp cmake/mingw-w64-x86_64.cmake "$qt_prefix/mingw-w64-x86_64.cmake"

  echo "Building SQLite for Windows"
  (cd "$work" && apt-get source -q sqlite3 >sqlite-source.log 2>&1) || { cat "$work/sqlite-source.log" >&2; exit 1; }
  local sqlite_src; sqlite_src=$(find "$work" -maxdepth 1 -type d -name 'sqlite3-*' | head -1)
  local amalgamation; amalgamation=$(find "$sqlite_src" -name sqlite3.c -not -path '*/tea/*' | head -1)
  if [ -z "$amalgamation" ]; then
    # The source tree without the single-file build: make it (needs tclsh).
    pelko_ensure tcl
    (cd "$sqlite_src" && ./configure >/dev/null && make sqlite3.c >/dev/null)
    amalgamation=$sqlite_src/sqlite3.c
  fi
  mkdir -p "$qt_prefix/sqlite/include" "$qt_prefix/sqlite/lib"
  # shellcheck disable=SC2086
  x86_64-w64-mingw32-gcc-posix $sqlite_flags -c "$amalgamation" -o "$work/sqlite3.o"
  x86_64-w64-mingw32-ar rcs "$qt_prefix/sqlite/lib/libsqlite3.a" "$work/sqlite3.o"
  cp "$(dirname "$amalgamation")/sqlite3.h" "$(dirname "$amalgamation")/sqlite3ext.h" "$qt_prefix/sqlite/include/"

  echo "Building Qt $qt_version for Windows into $qt_prefix (minutes)"
  (cd "$work" && apt-get source -q qt6-base >qt-source.log 2>&1) || { cat "$work/qt-source.log" >&2; exit 1; }
  local qt_src; qt_src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -1)
  mkdir -p "$work/qt-build"
  # shellcheck disable=SC2086
  (cd "$work/qt-build" && "$qt_src/configure" -prefix "$qt_prefix" $qt_flags -- \
      -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/mingw-w64-x86_64.cmake" \
      -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
      -DSQLite3_INCLUDE_DIR="$qt_prefix/sqlite/include" \
      -DSQLite3_LIBRARY="$qt_prefix/sqlite/lib/libsqlite3.a" >"$work/qt-configure.log" 2>&1) \
    || { tail -60 "$work/qt-configure.log" >&2; exit 1; }
  cmake --build "$work/qt-build" --parallel "$jobs" >"$work/qt-build.log" 2>&1 \
    || { grep -m20 -B2 -A8 -E 'error|Error' "$work/qt-build.log" >&2; exit 1; }
  cmake --install "$work/qt-build" >"$work/qt-install.log" 2>&1 || { tail -30 "$work/qt-install.log" >&2; exit 1; }
  touch "$qt_prefix/.complete"
  rm -rf "$work"
}

if [ ! -f "$qt_prefix/.complete" ] && [ "$if_cached" = 1 ]; then
  echo "SKIPPED: the Windows build, since Qt for Windows is not in the cache ($qt_prefix);" \
       "scripts/build-windows.sh --qt-only fills it (about 50 minutes on two cores of a busy machine)."
  exit 0
fi

win_pkgs="g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 cmake ninja-build
  dpkg-dev xz-utils zip nsis qt6-base-dev qt6-base-dev-tools qt6-l10n-tools qt6-translations-l10n"
[ "$want_tests" = 0 ] || win_pkgs="$win_pkgs wine wine64 xvfb xauth xdotool openbox imagemagick fonts-ipafont-gothic fonts-ipafont-mincho"
# shellcheck disable=SC2086
pelko_ensure $win_pkgs

if [ -f "$qt_prefix/.complete" ]; then
  echo "Qt for Windows: $qt_prefix (cached)"
else
  as_root mkdir -p "$cache"
  [ -w "$cache" ] || as_root chown "$(id -u):$(id -g)" "$cache"
  # One build at a time per cache; a second run waits and then finds it done.
  exec 9>"$cache/.lock-$qt_key"
  flock 9
  [ -f "$qt_prefix/.complete" ] || build_qt
  flock -u 9
fi
# Qt's own Japanese texts come from the host's Qt of the same version (the tests
# look for them beside Qt; the portable folder gets them too).
if [ ! -f "$qt_prefix/translations/qtbase_ja.qm" ] && [ -f /usr/share/qt6/translations/qtbase_ja.qm ]; then
  mkdir -p "$qt_prefix/translations"
  cp /usr/share/qt6/translations/qtbase_ja.qm "$qt_prefix/translations/"
fi
[ "$qt_only" = 0 ] || exit 0

# --- The program ------------------------------------------------------------------------

# -O2 as the Linux build has it (GCC's -O3 warns of optional members it cannot follow).
version=$(sed -n 's/^project(pelko VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
testing=OFF
[ "$want_tests" = 0 ] || testing=ON
# The DLLs the programs need before they are deployed: Qt's and the compiler's own.
runtime_dirs="$qt_prefix/bin:$(dirname "$(realpath "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")")"
runtime_dirs="$runtime_dirs:$(dirname "$(realpath "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")")"
generator=()
[ -f "$build/CMakeCache.txt" ] || generator=(-G Ninja)
cmake -S . -B "$build" "${generator[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DBUILD_TESTING="$testing" -DPELKO_WERROR=ON \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/wine-run.sh;$build/wine;$runtime_dirs" >/dev/null
cmake --build "$build" --parallel "$jobs"

# --- The tests under Wine -----------------------------------------------------------------

# A Wine prefix of the build's own, with what Wine does not take from the Unix
# environment (QT_*) in its registry: display-less Qt, QtTest's messages on stderr,
# and the Japanese fonts for the display-less platform.
make_test_prefix() {
  local p=$build/wine
  [ -f "$p/.pelko-ready" ] && return
  rm -rf "$p" "$build/wine-fonts"
  mkdir -p "$build/wine-fonts"
  ln -s /usr/share/fonts/opentype/ipafont-gothic/*.ttf /usr/share/fonts/opentype/ipafont-mincho/*.ttf \
    "$build/wine-fonts/" 2>/dev/null || true
  echo "Making the Wine prefix for the tests"
  WINEPREFIX=$p WINEDEBUG=-all wineboot -i >/dev/null 2>&1
  local name value
  for pair in QT_QPA_PLATFORM=offscreen QT_FORCE_STDERR_LOGGING=1 "QT_QPA_FONTDIR=Z:$build/wine-fonts"; do
    name=${pair%%=*} value=${pair#*=}
    WINEPREFIX=$p WINEDEBUG=-all wine reg add 'HKCU\Environment' /v "$name" /t REG_SZ /d "$value" /f >/dev/null 2>&1
  done
  WINEPREFIX=$p wineserver -w
  touch "$p/.pelko-ready"
}

if [ "$want_tests" = 1 ]; then
  make_test_prefix
  # One Wine server for the whole run, shut down on the way out.
  WINEPREFIX=$build/wine wineserver -p >/dev/null 2>&1 || true
  trap 'WINEPREFIX=$build/wine wineserver -k >/dev/null 2>&1 || true' EXIT
  # Wine's own services start with the first program and keep its standard
  # handles open as long as the server runs: started here without them, so that
  # no test's output stays open (and the test waits for its timeout) after it ended.
  WINEPREFIX=$build/wine WINEDEBUG=-all wine wineboot </dev/null >/dev/null 2>&1
  (cd "$build" && ctest --output-on-failure -j"$jobs")
fi

# --- Portable folder, zip and installer -------------------------------------------------------

dist=$build/dist/pelko-$version-win64
rm -rf "$build/dist"
cmake --install "$build" --prefix "$dist" >/dev/null
(cd "$build" && cpack -G ZIP >/dev/null && cpack -G NSIS >/dev/null)
echo "Portable folder: $dist"
echo "Zip:             $build/pelko-$version-win64.zip"
echo "Installer:       $build/pelko-$version-win64.exe"
if [ "$want_tests" = 1 ]; then
  # The Linux build's log writer, which the Windows program's log is held against:
  # from the Linux build named by PELKO_HOST_BUILD (CI's, of this tree), else from
  # a Linux build of its own (only what that helper needs).
  host=${PELKO_HOST_BUILD:-$build/host}
  if [ ! -f "$host/CMakeCache.txt" ]; then
    cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
  fi
  cmake --build "$host" --parallel "$jobs" --target drill_log_bytes >/dev/null
  scripts/wine-e2e.sh "$build/pelko-$version-win64.exe" "$build/e2e" "$host/tests/e2e/drill_log_bytes"
fi
