#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) and checks it on this machine, as root:
#   - lintian finds no error; the package carries its copyright file and changelog;
#   - the launcher passes desktop-file-validate, the software-centre entry passes
#     appstreamcli validate --no-net, the manual page formats without warnings;
#   - apt-get installs it with its dependencies; /usr/bin/clipvane leads to the program in
#     /usr/lib/clipvane beside its pictures and language files;
#   - an ordinary user runs clipvane --version and --help (and --version of every other
#     program of the package), and starts clipvane with an MP3 file (Qt's offscreen
#     platform) without it failing;
#   - apt-get purge removes it and leaves none of its files behind.
# Usage: scripts/check-package.sh [--no-build PACKAGE.deb]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

fail() {
    echo "check-package: $*" >&2
    exit 1
}
[ "$(id -u)" -eq 0 ] || fail "run as root: the package is installed with apt-get"

if [ "${1:-}" = "--no-build" ]; then
    deb="$(realpath "${2:?usage: check-package.sh --no-build PACKAGE.deb}")"
else
    deb="$("$root/scripts/package.sh" | tail -n 1)"
fi
[ -f "$deb" ] || fail "no package at $deb"
echo "== package: $deb"

# A clipvane installed before the check is the user's: the check refuses to run, and its
# cleanup, which removes the package it installed, is armed only after this.
dpkg-query -W -f='${Status}' clipvane 2>/dev/null | grep -q 'install ok installed' &&
    fail "clipvane is installed already; remove it first"

work="$(mktemp -d /tmp/clipvane-check.XXXXXX)"
chmod 755 "$work"
cleanup() {
    if dpkg-query -W -f='${Status}' clipvane 2>/dev/null | grep -q 'install ok installed'; then
        apt-get purge -y -qq clipvane >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

echo "== contents"
dpkg-deb --field "$deb" Package Version Architecture Depends
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/clipvane.desktop"
# Debian's own rules for a package: no errors (warnings are shown).
lintian --fail-on error --tag-display-limit 0 "$deb"
[ -f "$work/root/usr/share/doc/clipvane/copyright" ] || fail "no copyright file"
[ -f "$work/root/usr/share/doc/clipvane/changelog.gz" ] || fail "no changelog"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.example.clipvane.metainfo.xml"
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/root/usr/share/man/man1/clipvane.1.gz" 2>&1 >/dev/null)"
[ -z "$warnings" ] || fail "manual page: $warnings"
# Every file of the package, to look for after removal.
dpkg-deb -c "$deb" | awk '{ print substr($6, 3) }' | grep -v '/$' >"$work/files"

echo "== install"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
[ "$(readlink -f /usr/bin/clipvane)" = /usr/lib/clipvane/clipvane ] || fail "/usr/bin/clipvane does not lead to /usr/lib/clipvane/clipvane"
for file in images/skin.png Languages/English.isl Languages/French.isl; do
    [ -f "/usr/lib/clipvane/$file" ] || fail "/usr/lib/clipvane/$file is missing"
done
for size in 16 22 24 32 48 64 128 256; do
    [ -f "/usr/share/icons/hicolor/${size}x${size}/apps/clipvane.png" ] || fail "no ${size}px icon"
done

echo "== run as an ordinary user"
user=nobody
home="$work/home"
mkdir -p "$home"
chown "$user" "$home"
as_user() {
    runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"
}
version="$(as_user clipvane --version)"
echo "$version"
[ "$version" = "clipvane $(dpkg-deb --field "$deb" Version)" ] || fail "clipvane --version printed '$version'"
as_user clipvane --help | grep -q '^Usage: clipvane' || fail "clipvane --help printed no usage"
# Every other program of the package answers --version too, from the PATH.
for program in $(grep '^usr/bin/' "$work/files" | sed 's#^usr/bin/##' | grep -vx clipvane); do
    as_user "$program" --version || fail "$program --version failed"
done
set +e
as_user clipvane --no-such-option 2>/dev/null
status=$?
set -e
[ "$status" -eq 2 ] || fail "an unknown option gave exit status $status, not 2"

# Started with a file, it must keep running (an error box would wait too, so this only catches
# a program that cannot start: a missing library, plugin or file).
cp "$root/tests/data/play-3s.mp3" "$home/song.mp3"
chown "$user" "$home/song.mp3"
set +e
as_user QT_QPA_PLATFORM=offscreen timeout 5 clipvane "$home/song.mp3"
status=$?
set -e
[ "$status" -eq 124 ] || fail "clipvane song.mp3 ended early with status $status"
[ ! -e /usr/lib/clipvane/Clipvane.ini ] || fail "the program wrote into /usr/lib/clipvane"

echo "== remove"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq clipvane >/dev/null
left=0
while read -r file; do
    file="/$file"
    if [ -e "$file" ] || [ -L "$file" ]; then
        echo "left behind: $file" >&2
        left=1
    fi
done <"$work/files"
[ ! -e /usr/lib/clipvane ] || { echo "left behind: /usr/lib/clipvane" >&2; left=1; }
[ "$left" -eq 0 ] || fail "files were left after removal"
echo "== package checked: $deb"
