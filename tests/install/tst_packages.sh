#!/bin/sh

# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

# The two Debian packages as dpkg installs, upgrades and removes them. A second build of the same
# commit must have the same extension id, and a package of a later commit (built here, from a
# clone with one more commit) must order after the given one and install over it: the running
# server goes over to its new program with its block, Chromium and Firefox ESR keep blocking, and
# after a restart they run the later extension (upgrade.mjs).
# Then strict mode's removal gives an administrator's Firefox policies back to the byte and takes
# the folders it made, and removal and purge leave no file of ours; the autostart entries the
# installed GUI wrote are skipped once the programs are gone; strict mode's system layer,
# hushwell-guard, is enabled and takes its section of /etc/hosts away with it. Everything runs in mount and network
# namespaces of its own with writable layers over /usr, /etc and /var, so this machine's real
# folders and dpkg database are never changed; without root (no namespace) it is skipped.
#   tests/install/tst_packages.sh build/package/hushwell_*.deb build/package/hushwell-strict_*.deb
set -eu

if [ "${HUSHWELL_PACKAGES_NAMESPACE:-}" != yes ]; then
    if [ "$(id -u)" -ne 0 ] || ! unshare -m -n --propagation private true 2>/dev/null; then
        echo "packages: skipped: installing the packages for the check takes root and a mount namespace"
        exit 0
    fi
    HUSHWELL_PACKAGES_NAMESPACE=yes exec unshare -m -n --propagation private "$0" "$@"
fi
# Run by unshare itself: the parent is outside the new namespace.
if [ "$(readlink /proc/self/ns/mnt)" = "$(readlink "/proc/$PPID/ns/mnt")" ]; then
    echo "packages: refusing to run dpkg outside a private mount namespace" >&2
    exit 1
fi
mount --make-rprivate /
ip link set lo up

top=$(cd "$(dirname "$0")/../.." && pwd)
main_deb=$(realpath "$1")
strict_deb=$(realpath "$2")
scratch=$(mktemp -d)
trap 'umount -l /var /etc /usr 2>/dev/null; rm -rf "$scratch"' EXIT

fail() {
    echo "packages: $*" >&2
    exit 1
}
run() {
    "$@" >"$scratch/run.log" 2>&1 || { cat "$scratch/run.log"; fail "$* failed"; }
}
# The Chromium id a strict package's policy installs.
policy_id() {
    dpkg-deb --fsys-tarfile "$1" | tar -xO ./usr/share/hushwell/chromium/hushwell-policy.json \
        | sed -n 's/.*"ExtensionInstallForcelist": \["\([a-p]*\);.*/\1/p'
}

# --- A later commit's packages, built like the given ones -------------------------------------
# A clone of the commit the given packages were made from, configured in a folder of its own:
# the same user's builds share the signing key, and so the id. One commit more, and its packages.
git clone -q --no-hardlinks "$top" "$scratch/src"
configure() {
    run cmake -S "$scratch/src" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
        -DHUSHWELL_MINIDUMP_DIR="$top/third_party/minidump/node_modules/minidump"
}
configure
id=$(policy_id "$strict_deb")
[ -n "$id" ] || fail "no Chromium id in $strict_deb"
# Configuring tells the id.
same_id=$(sed -n 's/^-- Chromium extension id: \([a-p]*\)$/\1/p' "$scratch/run.log")
[ "$same_id" = "$id" ] || fail "a second build of the same commit has the Chromium id $same_id, not $id"
git -C "$scratch/src" -c user.name=Test -c user.email=test@example.invalid commit -q --allow-empty -m "A later commit"
configure
run cmake --build "$scratch/build" --parallel "$(nproc)"
run cpack --config "$scratch/build/CPackConfig.cmake" -B "$scratch/package"
later_deb=$(ls "$scratch"/package/hushwell_*.deb)
later_strict_deb=$(ls "$scratch"/package/hushwell-strict_*.deb)
version=$(dpkg-deb -f "$main_deb" Version)
later_version=$(dpkg-deb -f "$later_deb" Version)
dpkg --compare-versions "$later_version" gt "$version" || fail "$later_version does not order after $version"
[ "$(policy_id "$later_strict_deb")" = "$id" ] || fail "the later build has another Chromium id"

# --- Writable layers over the system's folders -----------------------------------------------
for folder in usr etc var; do
    mkdir -p "$scratch/$folder/upper" "$scratch/$folder/work"
    mount -t overlay overlay \
        -o "lowerdir=/$folder,upperdir=$scratch/$folder/upper,workdir=$scratch/$folder/work" "/$folder"
done

firefox_system=/usr/lib/mozilla/extensions/{ec8030f7-c20a-464f-9b0e-13a3a9e97384}
policy=/usr/share/hushwell/chromium/hushwell-policy.json
policies=/etc/firefox/policies/policies.json
chromium_folders="/etc/chromium/policies/managed /etc/chromium-browser/policies/managed /etc/opt/chrome/policies/managed
    /etc/opt/edge/policies/managed /etc/opt/vivaldi/policies/managed /etc/opt/yandex/browser/policies/managed"
gecko_id=$(tr -d '\n ' <"$top/extension/identity.json" | sed -n 's/.*"firefox":{[^}]*"id":"\([^"]*\)".*/\1/p')

# An administrator's Firefox policies, there before, in a layout of their own and with an entry
# for our add-on that strict mode replaces while it is installed.
mkdir -p "$(dirname "$policies")"
printf '{\n  "policies": {\n    "DisableTelemetry" : true,\n    "ExtensionSettings": {\n      "%s": {"installation_mode": "blocked"}\n    }\n  }\n}\n' \
    "$gecko_id" >"$scratch/admin-policies.json"
cp "$scratch/admin-policies.json" "$policies"
opt_before=$(find /etc/opt 2>/dev/null | sort)

run dpkg -i "$main_deb" "$strict_deb"
[ -f /usr/share/chromium/extensions/hushwell/manifest.json ] || fail "no Chromium copy"
[ "$(ls /usr/share/chromium/extensions)" = hushwell ] || fail "more than our folder for Debian's Chromium"
[ "$(ls "$firefox_system" | grep -c '\.xpi$')" -eq 1 ] || fail "no Firefox system-wide package"
[ -L /etc/firefox-esr/hushwell.js ] || fail "no Firefox ESR preference link"
[ -L /etc/chromium.d/hushwell-strict ] || fail "no launcher file for strict mode"
for folder in $chromium_folders; do
    [ "$(readlink "$folder/hushwell.json")" = "$policy" ] || fail "no policy link in $folder"
done
grep -q '"DisableTelemetry" : true' "$policies" || fail "the administrator's Firefox policies lost their layout"
grep -q force_installed "$policies" || fail "strict mode's Firefox entry is missing"
! grep -q '"blocked"' "$policies" || fail "the administrator's entry for our add-on is still in force"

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

# The installed GUI writes its autostart entries (the server's, and its own once switched on).
user=$scratch/user
mkdir -p "$user/home" "$user/config/autostart" "$user/data" "$user/tmp" "$user/runtime"
chmod 700 "$user/runtime"
printf '[Desktop Entry]\nExec=/usr/bin/hushwell\n' >"$user/config/autostart/Hushwell.desktop"
HOME=$user/home XDG_CONFIG_HOME=$user/config XDG_DATA_HOME=$user/data TMPDIR=$user/tmp XDG_RUNTIME_DIR=$user/runtime \
    QT_QPA_PLATFORM=offscreen timeout 20 /usr/bin/hushwell >"$scratch/gui.log" 2>&1 &
gui=$!
for _ in $(seq 100); do
    grep -qs TryExec "$user/config/autostart/Hushwell-server.desktop" \
        && grep -qs TryExec "$user/config/autostart/Hushwell.desktop" && break
    sleep 0.1
done
kill "$gui" 2>/dev/null || true
wait "$gui" 2>/dev/null || true
# The server it started, by the pid in its lock.
server_pid=$(head -n 1 "$user/runtime/HushwellServer" 2>/dev/null || true)
[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
grep -q '^TryExec=/usr/bin/hushwell-server$' "$user/config/autostart/Hushwell-server.desktop" \
    || { cat "$scratch/gui.log"; fail "the server's autostart entry names no TryExec"; }
grep -q '^TryExec=/usr/bin/hushwell$' "$user/config/autostart/Hushwell.desktop" \
    || fail "the GUI's autostart entry, from an older version, was not written anew with TryExec"

# --- The upgrade -----------------------------------------------------------------------------
if command -v node >/dev/null && [ -d "$top/tests/extension/node_modules" ] && [ -x /usr/lib/chromium/chromium ] \
    && command -v firefox-esr >/dev/null; then
    HUSHWELL_EXTENSION_DIR=$scratch/build/extension node "$top/tests/install/upgrade.mjs" "$later_deb" "$later_strict_deb" \
        || fail "the upgrade with a running server, Chromium and Firefox"
else
    echo "packages: the running server's upgrade is not tried: it takes Node.js, the extension tests' packages," \
        "Chromium and Firefox ESR"
    run dpkg -i "$later_deb" "$later_strict_deb"
fi
[ "$(dpkg-query -W -f '${Version}' hushwell)" = "$later_version" ] || fail "hushwell $later_version is not installed"
[ "$(dpkg-query -W -f '${Version}' hushwell-strict)" = "$later_version" ] || fail "hushwell-strict $later_version is not installed"
grep -q force_installed "$policies" || fail "the upgrade took strict mode's Firefox entry out"

# --- Removal ---------------------------------------------------------------------------------
run dpkg -r hushwell-strict
for folder in $chromium_folders; do
    [ ! -e "$folder/hushwell.json" ] && [ ! -L "$folder/hushwell.json" ] || fail "policy link left in $folder"
done
[ "$(find /etc/opt 2>/dev/null | sort)" = "$opt_before" ] || fail "folders made under /etc/opt stayed: $(find /etc/opt | tr '\n' ' ')"
[ ! -e /var/lib/hushwell-strict ] || fail "strict mode's notes in /var/lib/hushwell-strict stayed"
[ ! -L /etc/chromium.d/hushwell-strict ] || fail "the launcher file of strict mode stayed"
cmp -s "$policies" "$scratch/admin-policies.json" || { diff "$scratch/admin-policies.json" "$policies" || true;
    fail "the administrator's Firefox policies did not come back as they were"; }
[ -f /usr/share/chromium/extensions/hushwell/manifest.json ] || fail "the Chromium copy went with strict mode"
cmp -s /etc/hosts "$scratch/hosts.before" || fail "hushwell-guard's section stayed in /etc/hosts"
[ ! -e /var/lib/hushwell/guard.json ] || fail "hushwell-guard's blocks stayed"

run dpkg -r hushwell
[ ! -e /usr/share/chromium/extensions/hushwell ] || fail "the Chromium copy stayed"
[ -z "$(ls "$firefox_system" 2>/dev/null)" ] || fail "the Firefox package stayed"
[ ! -L /etc/firefox-esr/hushwell.js ] || fail "the Firefox ESR preference link stayed"
run dpkg --purge hushwell hushwell-strict
# Nothing of ours in the layers over /usr, /etc and /var (dpkg's own log aside).
left=$(find "$scratch/usr/upper" "$scratch/etc/upper" "$scratch/var/upper" -iname '*hushwell*' ! -path '*/var/log/*')
[ -z "$left" ] || fail "files of ours left after purge: $left"
# The entries stay in the user's folder, and sessions skip them: their program is gone.
if command -v gio >/dev/null; then
    for entry in Hushwell-server Hushwell; do
        ! HOME=$user/home XDG_CONFIG_HOME=$user/config gio launch "$user/config/autostart/$entry.desktop" 2>/dev/null \
            || fail "the autostart entry $entry still starts"
    done
fi
echo "packages: installed, upgraded from $version to $later_version with the server going over and the block kept," \
    "strict mode removed, removed and purged: as expected"
