#!/usr/bin/env bash
# The package's metadata as a software centre and a desktop read it: its
# AppStream file and its desktop entries, taken from the package itself, pass
# their validators, and the AppStream file names both desktop entries and an
# icon size a software centre shows; the licence (MIT) is named where a
# software centre and Debian's tools read it, and the entries say in Russian
# what they say in English; the manual pages render without a warning, with
# the sections a reader looks for and every option the tools' --help lists;
# completion is where bash-completion looks for it; no address is shipped
# that does not exist.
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
  for key in "Name\[ru\]" "Comment\[ru\]"; do
    grep -q "^$key=" "$WORK/usr/share/applications/$entry.desktop" || fail "$entry.desktop has no $key"
  done
done
grep -qx "Comment\[ru\]=Изучение вынужденных колебаний генератора Ван-дер-Поля" \
  "$WORK/usr/share/applications/kelvora.desktop" || fail "kelvora.desktop's Russian comment is not the English one's"
grep -q "<project_license>MIT</project_license>" "$metainfo" || fail "the AppStream file names no MIT licence"
grep -q "<metadata_license>CC0-1.0</metadata_license>" "$metainfo" || fail "the AppStream metadata is not CC0-1.0"
copyright="$WORK/usr/share/doc/kelvora/copyright"
grep -q "^License: MIT$" "$copyright" || fail "the copyright file does not name the MIT licence"
grep -q "^License: BSD-3-clause$" "$copyright" || fail "the copyright file does not name CLI11's licence"
! grep -q "all rights are reserved" "$copyright" || fail "the copyright file still reserves every right"
for size in 16 24 32 48 64 128 256; do
  file "$WORK/usr/share/icons/hicolor/${size}x${size}/apps/kelvora.png" | grep -q "PNG image data, $size x $size" ||
    fail "no ${size}x${size} icon"
done
grep -q "date=\"$(date -u -d "@${SOURCE_DATE_EPOCH:?}" +%F)\"" "$metainfo" || fail "the release is not dated by the commit"

date=$(date -u -d "@${SOURCE_DATE_EPOCH:?}" +%F)
for program in kelvora kelvora-explore kelvora-batch kelvora-sweep kelvora-continue; do
  page="$WORK/usr/share/man/man1/$program.1.gz"
  [ -f "$page" ] || fail "no manual page for $program"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$program.1 renders with warnings: $warnings"
  zcat "$page" | head -1 | grep -q "\"$date\"" || fail "$program.1 is not dated by the commit"
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null)
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT "EXIT STATUS" EXAMPLES "SEE ALSO"; do
    grep -qx "$section" <<<"$rendered" || fail "$program.1 has no $section"
  done
done
for tool in kelvora-batch kelvora-sweep kelvora-continue; do
  if [ "$tool" != kelvora-continue ]; then
    grep -qx FILES <<<"$(LC_ALL=C.UTF-8 man -l "$WORK/usr/share/man/man1/$tool.1.gz" 2>/dev/null)" ||
      fail "$tool.1 has no FILES"
  fi
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$WORK/usr/share/man/man1/$tool.1.gz" 2>/dev/null)
  for option in $("$WORK/usr/bin/$tool" --help | grep -oE '^  (-h, )?--[a-z0-9-]+' | sed 's/.*--/--/'); do
    grep -qE "^ +(-h, )?$option( |$)" <<<"$rendered" || fail "$tool.1 does not describe $option"
  done
  [ -f "$WORK/usr/share/bash-completion/completions/$tool" ] || fail "no completion for $tool"
done
for window in kelvora kelvora-explore; do
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$WORK/usr/share/man/man1/$window.1.gz" 2>/dev/null)
  grep -qx KEYS <<<"$rendered" || fail "$window.1 names no keys"
  grep -q "Alt+В" <<<"$rendered" || fail "$window.1 does not name the key of Вычислить"
done
[ -z "$(dpkg-deb -f "$1" Homepage)" ] || fail "the package names a home page"
! grep -rq "https\?://kelvora\.org" "$WORK/usr/share/metainfo" "$copyright" || fail "an address that does not exist"
echo "PASS"
