#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a desktop needs:
#
#   install_check.sh <build folder> <program version>
#
# bin/pelko, the manual page, the English translation (the installed program's
# --help is English under en_US), the desktop entry (valid, its command and icon installed), the icon
# at 16, 32, 48, 64 and 256 pixels plus the scalable one, and AppStream data
# that names this version. desktop-file-validate and appstreamcli check the two
# files where they are installed (desktop-file-utils, appstream).
set -u

BUILD=${1:?usage: install_check.sh <build folder> <version>}
VERSION=${2:?usage: install_check.sh <build folder> <version>}
ID=org.rindel.pelko

PREFIX=$(mktemp -d "${TMPDIR:-/tmp}/pelko-install.XXXXXX")
trap 'rm -rf "$PREFIX"' EXIT
FAILED=0
fail() { echo "install: FAIL: $*"; FAILED=1; }

cmake --install "$BUILD" --prefix "$PREFIX" >"$PREFIX.log" 2>&1 \
    || { cat "$PREFIX.log"; rm -f "$PREFIX.log"; echo "install: FAIL: cmake --install failed"; exit 1; }
rm -f "$PREFIX.log"

[ -x "$PREFIX/bin/pelko" ] || fail "no executable bin/pelko"

# The manual page reads as one, and the installed program finds its English translation.
MAN="$PREFIX/share/man/man1/pelko.1.gz"
if [ ! -f "$MAN" ]; then
    fail "no manual page share/man/man1/pelko.1.gz"
elif ! gzip -dc "$MAN" | grep -q '^\.SH OPTIONS'; then
    fail "share/man/man1/pelko.1.gz is no manual page"
elif command -v man >/dev/null && ! man -l "$MAN" 2>/dev/null | grep -q -- '--import-history'; then
    fail "man cannot show share/man/man1/pelko.1.gz"
fi
[ -f "$PREFIX/share/pelko/translations/pelko_en.qm" ] || fail "no share/pelko/translations/pelko_en.qm"
if [ -x "$PREFIX/bin/pelko" ]; then
    usage=$(env -u DISPLAY -u WAYLAND_DISPLAY -u LC_ALL -u LANGUAGE LANG=en_US.UTF-8 "$PREFIX/bin/pelko" --help 2>&1 | head -n 1)
    [ "$usage" = "Usage: pelko [OPTION]..." ] || fail "the installed pelko --help says \"$usage\" under en_US"
fi

DESKTOP="$PREFIX/share/applications/$ID.desktop"
METAINFO="$PREFIX/share/metainfo/$ID.metainfo.xml"
[ -f "$DESKTOP" ] || fail "no desktop entry $ID.desktop"
[ -f "$METAINFO" ] || fail "no AppStream file $ID.metainfo.xml"

if [ -f "$DESKTOP" ]; then
    entry() { sed -n "s/^$1=//p" "$DESKTOP"; }
    [ "$(entry Name)" = "指走り！２" ] || fail "desktop Name is \"$(entry Name)\""
    [ "$(entry Exec)" = "pelko" ] || fail "desktop Exec is \"$(entry Exec)\", the program is bin/pelko"
    [ "$(entry Icon)" = "$ID" ] || fail "desktop Icon is \"$(entry Icon)\""
    [ "$(entry Categories)" = "Education;" ] || fail "desktop Categories is \"$(entry Categories)\""
    [ -n "$(entry Comment)" ] && [ -n "$(entry 'Comment\[ja\]')" ] || fail "desktop entry lacks an English or a Japanese comment"
fi

# PNG width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -t u1 -j 16 -N 8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'; }
for size in 16 32 48 64 256; do
    png="$PREFIX/share/icons/hicolor/${size}x${size}/apps/$ID.png"
    if [ ! -f "$png" ]; then
        fail "no ${size}x${size} icon"
    elif [ "$(png_size "$png")" != "${size}x${size}" ]; then
        fail "the ${size}x${size} icon is $(png_size "$png")"
    fi
done
SVG="$PREFIX/share/icons/hicolor/scalable/apps/$ID.svg"
[ -f "$SVG" ] && grep -q '<svg ' "$SVG" || fail "no scalable icon"

if [ -f "$METAINFO" ]; then
    grep -q "<release version=\"$VERSION\"" "$METAINFO" || fail "AppStream release is not $VERSION"
    grep -q "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$METAINFO" \
        || fail "AppStream data does not launch $ID.desktop"
fi

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$DESKTOP" || fail "desktop-file-validate rejects the desktop entry"
else
    echo "install: note: desktop-file-validate not installed, desktop entry not validated"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$METAINFO" || fail "appstreamcli rejects the AppStream data"
else
    echo "install: note: appstreamcli not installed, AppStream data not validated"
fi

[ "$FAILED" -eq 0 ] || exit 1
echo "install: PASS ($(find "$PREFIX" -type f | wc -l) files)"
