#!/bin/sh

# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

# The two Debian packages as dpkg installs and removes them: the browsers' files where the browsers
# look, strict mode's links and its entry merged into an administrator's Firefox policies file, and
# each removal taking out what its package put in. Everything runs in a mount namespace of its own
# with writable layers over /usr, /etc and /var, so this machine's real folders and dpkg database
# are never changed; without root (no namespace) it is skipped.
#   tests/install/tst_packages.sh build/package/hushwell_*.deb build/package/hushwell-strict_*.deb
set -eu

if [ "${HUSHWELL_PACKAGES_NAMESPACE:-}" != yes ]; then
    if [ "$(id -u)" -ne 0 ] || ! unshare -m --propagation private true 2>/dev/null; then
        echo "packages: skipped: installing the packages for the check takes root and a mount namespace"
        exit 0
    fi
    HUSHWELL_PACKAGES_NAMESPACE=yes exec unshare -m --propagation private "$0" "$@"
fi
# Run by unshare itself: the parent is outside the new namespace.
if [ "$(readlink /proc/self/ns/mnt)" = "$(readlink "/proc/$PPID/ns/mnt")" ]; then
    echo "packages: refusing to run dpkg outside a private mount namespace" >&2
    exit 1
fi
mount --make-rprivate /

main_deb=$(realpath "$1")
strict_deb=$(realpath "$2")
scratch=$(mktemp -d)
trap 'umount -l /var /etc /usr 2>/dev/null; rm -rf "$scratch"' EXIT
for folder in usr etc var; do
    mkdir -p "$scratch/$folder/upper" "$scratch/$folder/work"
    mount -t overlay overlay \
        -o "lowerdir=/$folder,upperdir=$scratch/$folder/upper,workdir=$scratch/$folder/work" "/$folder"
done

fail() {
    echo "packages: $*" >&2
    exit 1
}
firefox_system=/usr/lib/mozilla/extensions/{ec8030f7-c20a-464f-9b0e-13a3a9e97384}
policy=/usr/share/hushwell/chromium/hushwell-policy.json
policies=/etc/firefox/policies/policies.json
chromium_folders="/etc/chromium/policies/managed /etc/chromium-browser/policies/managed /etc/opt/chrome/policies/managed
    /etc/opt/edge/policies/managed /etc/opt/vivaldi/policies/managed /etc/opt/yandex/browser/policies/managed"

# An administrator's Firefox policies, there before.
mkdir -p "$(dirname "$policies")"
echo '{"policies": {"DisableTelemetry": true}}' >"$policies"

dpkg -i "$main_deb" "$strict_deb" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg -i failed"; }
[ -f /usr/share/chromium/extensions/hushwell/manifest.json ] || fail "no Chromium copy"
[ "$(ls /usr/share/chromium/extensions)" = hushwell ] || fail "more than our folder for Debian's Chromium"
[ "$(ls "$firefox_system" | grep -c '\.xpi$')" -eq 1 ] || fail "no Firefox system-wide package"
[ -L /etc/firefox-esr/hushwell.js ] || fail "no Firefox ESR preference link"
for folder in $chromium_folders; do
    [ "$(readlink "$folder/hushwell.json")" = "$policy" ] || fail "no policy link in $folder"
done
grep -q DisableTelemetry "$policies" || fail "the administrator's Firefox policy is gone"
grep -q force_installed "$policies" || fail "strict mode's Firefox entry is missing"

# The system layer: hushwell-guard's units enabled; the section it writes goes with the package.
for unit in hushwell-guard.service hushwell-guard.socket; do
    [ -f "/lib/systemd/system/$unit" ] || fail "no $unit"
done
[ -L /etc/systemd/system/sockets.target.wants/hushwell-guard.socket ] || fail "hushwell-guard.socket is not enabled"
[ -L /etc/systemd/system/multi-user.target.wants/hushwell-guard.service ] || fail "hushwell-guard.service is not enabled"
cp -p /etc/hosts "$scratch/hosts.before"
/usr/sbin/hushwell-guard --socket "$scratch/guard.sock" >"$scratch/guard.log" 2>&1 &
guard=$!
python3 - "$scratch/guard.sock" <<'EOF' || { cat "$scratch/guard.log"; fail "hushwell-guard took no block"; }
import json, socket, sys, time
for _ in range(100):
    try:
        peer = socket.socket(socket.AF_UNIX)
        peer.connect(sys.argv[1])
        break
    except OSError:
        time.sleep(0.05)
peer.sendall(json.dumps({"hosts": ["a.test"], "end": int(time.time()) + 600}).encode() + b"\n")
sys.exit("error" in peer.makefile().readline())
EOF
kill "$guard"
wait "$guard" || true
grep -qx '0.0.0.0 a.test' /etc/hosts || fail "hushwell-guard did not block a.test"

dpkg -r hushwell-strict >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg -r hushwell-strict failed"; }
cmp -s /etc/hosts "$scratch/hosts.before" || fail "hushwell-guard's section stayed in /etc/hosts"
[ ! -e /var/lib/hushwell/guard.json ] || fail "hushwell-guard's blocks stayed"
for folder in $chromium_folders; do
    [ ! -e "$folder/hushwell.json" ] && [ ! -L "$folder/hushwell.json" ] || fail "policy link left in $folder"
done
grep -q DisableTelemetry "$policies" || fail "the administrator's Firefox policy went with strict mode"
! grep -q force_installed "$policies" || fail "strict mode's Firefox entry stayed"
[ -f /usr/share/chromium/extensions/hushwell/manifest.json ] || fail "the Chromium copy went with strict mode"

dpkg -r hushwell >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg -r hushwell failed"; }
[ ! -e /usr/share/chromium/extensions/hushwell ] || fail "the Chromium copy stayed"
[ -z "$(ls "$firefox_system" 2>/dev/null)" ] || fail "the Firefox package stayed"
[ ! -L /etc/firefox-esr/hushwell.js ] || fail "the Firefox ESR preference link stayed"
echo "packages: installed, strict mode added and removed, removed: as expected"
