#!/usr/bin/env bash
# The package's metadata as a software centre and a desktop read it: its
# AppStream file and its desktop entries, taken from the package itself, pass
# their validators, and the AppStream file names both desktop entries and an
# icon size a software centre shows.
# metadata_test.sh PACKAGE.deb
set -uo pipefail
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
dpkg-deb -x "$1" "$WORK" || fail "cannot unpack $1"
metainfo="$WORK/usr/share/metainfo/org.kelvora.Kelvora.metainfo.xml"
appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli validate"
for entry in kelvora kelvora-explore; do
  desktop-file-validate "$WORK/usr/share/applications/$entry.desktop" || fail "desktop-file-validate $entry"
  grep -q "<launchable type=\"desktop-id\">$entry.desktop</launchable>" "$metainfo" ||
    fail "the AppStream file does not launch $entry.desktop"
  grep -qx "Icon=kelvora" "$WORK/usr/share/applications/$entry.desktop" || fail "$entry.desktop has another icon"
done
for size in 16 24 32 48 64 128 256; do
  file "$WORK/usr/share/icons/hicolor/${size}x${size}/apps/kelvora.png" | grep -q "PNG image data, $size x $size" ||
    fail "no ${size}x${size} icon"
done
grep -q "date=\"$(date -u -d "@${SOURCE_DATE_EPOCH:?}" +%F)\"" "$metainfo" || fail "the release is not dated by the commit"
echo "PASS"
