#!/bin/sh

# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a program on the current X display (under xvfb-run), waits for its first visible window,
# presses Return until the program ends, and exits with the program's exit status.
"$@" &
pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
if [ -z "$window" ]; then
    echo "dismiss: no window appeared"
    kill "$pid" 2>/dev/null
    wait "$pid"
    exit 99
fi
echo "dismiss: window shown while the program runs"

# There is no window manager: give the window the focus directly, then press Return until the
# box has closed (the first key may arrive before the dialog takes input).
tries=0
while kill -0 "$pid" 2>/dev/null && [ "$tries" -lt 40 ]; do
    timeout 5 xdotool windowfocus "$window" 2>/dev/null
    timeout 5 xdotool key --clearmodifiers Return 2>/dev/null
    tries=$((tries + 1))
    sleep 0.25
done
kill -0 "$pid" 2>/dev/null && kill "$pid"
wait "$pid"
exit $?
