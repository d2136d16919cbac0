#!/usr/bin/env bash
# Installs the package into a clean Debian root, as a user of another machine
# would (apt-get install ./kelvora_….deb, which brings the dependencies), and
# uses it there: the batch tool's default listing and both pictures must equal
# those of the build's own batch tool, and the window must open on an X
# server and end with exit code 0 when Alt+З (Закрыть) closes it.
# clean_root_test.sh PACKAGE.deb KELVORA-BATCH, as root, under with_xvfb.sh.
#
# The root is made once with mmdebstrap (minbase) from the machine's own apt
# sources and kept as a tarball, with the packages apt downloads into it, in
# ${KELVORA_CACHE:-~/.cache/kelvora}: later runs cost no download but the
# package lists.
set -uo pipefail
deb="$1"
batch="$2"
# shellcheck source=../support/x_window.sh
source "$(dirname "$0")/../support/x_window.sh"
cache="${KELVORA_CACHE:-$HOME/.cache/kelvora}"
tarball="$cache/bookworm-minbase.tar"
archives="$cache/apt-archives"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

mkdir -p "$cache" "$archives/partial"
# mmdebstrap takes the format from the target's name unless told: a name
# ending in .new made a directory, which a run that followed took for the
# tarball.
if [ ! -f "$tarball" ] || [ ! -s "$tarball" ]; then
  rm -rf "$tarball" "$tarball.new"
  sources=/etc/apt/sources.list.d/debian.sources
  [ -e "$sources" ] || sources=/etc/apt/sources.list
  mmdebstrap --quiet --variant=minbase --format=tar bookworm "$tarball.new" "$sources" || fail "mmdebstrap"
  mv "$tarball.new" "$tarball"
fi
root="$WORK/root"
mkdir "$root"
tar -xf "$tarball" -C "$root" || fail "unpacking the root"
cp "$deb" "$root/tmp/"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null

# Runs a command in the root, with /dev, /proc and the download cache mounted
# in a mount namespace of its own, so nothing stays mounted afterwards.
in_root() {
  unshare --mount --fork --kill-child sh -c '
    root="$1"; archives="$2"; shift 2
    mount --bind /dev "$root/dev" && mount -t proc proc "$root/proc" &&
      mount --bind "$archives" "$root/var/cache/apt/archives" &&
      exec chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
        DISPLAY="${DISPLAY:-}" "$@"' sh "$root" "$archives" "$@"
}

in_root apt-get -q update >"$WORK/apt.log" 2>&1 || { cat "$WORK/apt.log"; fail "apt-get update"; }
in_root env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o APT::Keep-Downloaded-Packages=true \
  install "/tmp/$(basename "$deb")" >>"$WORK/apt.log" 2>&1 || { cat "$WORK/apt.log"; fail "apt-get install"; }
for program in kelvora kelvora-batch kelvora-explore kelvora-sweep; do
  [ -x "$root/usr/bin/$program" ] || fail "/usr/bin/$program is not installed"
done

# The listing and the pictures, against the build's.
LC_ALL=C.UTF-8 "$batch" --details --time-plot "$WORK/time.png" --phase-plot "$WORK/phase.png" >"$WORK/listing" ||
  fail "the build's batch tool"
in_root kelvora-batch --details --time-plot /tmp/time.png --phase-plot /tmp/phase.png >"$WORK/installed-listing" ||
  fail "the installed batch tool ended with $?"
cmp "$WORK/listing" "$WORK/installed-listing" || fail "the installed listing differs"
[ "$(wc -l <"$WORK/listing")" -gt 4000 ] || fail "the listing is too short"
cmp "$WORK/time.png" "$root/tmp/time.png" || fail "the installed time plot differs"
cmp "$WORK/phase.png" "$root/tmp/phase.png" || fail "the installed phase portrait differs"

# The window, on this test's X server: it opens, and Alt+З ends it with 0.
in_root kelvora &
pid=$!
window=$(find_window 100 --class kelvora)
[ -n "$window" ] || { kill "$pid"; fail "the installed window did not open"; }
focus_window "$window" || { kill "$pid"; fail "the installed window does not take the focus"; }
close_with_alt_ze "$pid" || { kill "$pid"; fail "Alt+З did not close the installed window"; }
wait "$pid"
code=$?
[ "$code" -eq 0 ] || fail "the installed window ended with $code"
echo "PASS"
