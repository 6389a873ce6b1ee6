#!/usr/bin/env bash
# Starts the real binary under a virtual X server and waits for its main
# window to appear, then checks that a second launch hands over to it and
# that SIGTERM ends it normally. The store goes to a temporary folder.
set -u
binary=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" HOME="$home"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
    "$0" & pid=$!
    for _ in $(seq 1 300); do
        if xwininfo -root -tree 2>/dev/null | grep -q "\"Vantrel\""; then
            echo "main window is up"
            # A second launch hands over to this one and ends.
            timeout 60 "$0"; second=$?
            kill -0 $pid 2>/dev/null; first=$?
            [ $second -eq 0 ] && [ $first -eq 0 ] || { echo "second launch: exit $second, first alive: $first"; kill $pid; exit 1; }
            echo "second launch handed over"
            # A logout sends SIGTERM: the program quits as its Quit item
            # does and exits 0, where the signal itself would end it with 143.
            kill -TERM $pid; wait $pid; status=$?
            [ $status -eq 0 ] || { echo "SIGTERM: exit $status"; exit 1; }
            echo "SIGTERM quit normally"
            exit 0
        fi
        kill -0 $pid 2>/dev/null || { echo "vantrel exited early"; exit 1; }
        sleep 0.2
    done
    echo "no Vantrel window after 60 s"; kill $pid; exit 1
' "$binary"
