#!/usr/bin/env bash
# Starts the real binary under a virtual X server and waits for its main
# window to appear, then checks that a later launch hands over to it and
# brings it above a window that covers it, also once its data folder has
# been moved or removed, and that SIGTERM ends it normally. Last, a store
# that cannot be read: the program tells why and, when a signal comes while
# it does or while it still reads the store, ends with status 1 and leaves
# the file as it was. Every store goes to a temporary folder.
set -u
binary=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" HOME="$home"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
    binary=$0
    # The names of the windows on screen, the top one first.
    shown() {
        xwininfo -root -children 2>/dev/null | sed -n "s/^ *\(0x[0-9a-f]*\) \"\([^\"]*\)\".*/\1 \2/p" |
            while read -r id name; do
                xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && echo "$name"
            done
    }
    # Whether the window named $1 is shown above the one named $2.
    above() { shown | grep -xE "$1|$2" | head -n 1 | grep -qx "$1"; }
    # Waits up to 10 s for a command to succeed.
    within() { for _ in $(seq 1 50); do "$@" && return 0; sleep 0.2; done; return 1; }
    fail() { echo "$*"; kill $pid 2>/dev/null; exit 1; }
    # A later launch hands over to the running one and ends at once.
    hands_over() {
        timeout 20 "$binary"; local second=$?
        kill -0 $pid 2>/dev/null || fail "the running instance ended"
        [ $second -eq 0 ] || fail "later launch: exit $second"
        [ "$(shown | grep -cx Vantrel)" -eq 1 ] || fail "more than one Vantrel window: $(shown | tr "\n" ",")"
    }

    "$binary" & pid=$!
    within eval "shown | grep -qx Vantrel" || fail "no Vantrel window"
    echo "main window is up"

    # Linux brings nothing forward by itself: the running instance does.
    xmessage -name cover -geometry 1280x900+0+0 "covering Vantrel" 2>/dev/null & cover=$!
    within above cover Vantrel || fail "the cover never came above Vantrel"
    hands_over
    within above Vantrel cover || fail "the covered window stayed behind: $(shown | tr "\n" ",")"
    echo "a later launch brought the covered window forward"

    # A new folder at the path has a free lock, but the running instance
    # still answers at its socket and keeps the store.
    folder=$(echo "$XDG_DATA_HOME"/*)
    mv "$folder" "$folder.moved" && hands_over
    echo "after the data folder moved, a later launch handed over"
    rm -rf "$folder" && hands_over
    echo "after the data folder was removed, a later launch handed over"
    kill $cover

    # A logout sends SIGTERM: the program quits as its Quit item does and
    # exits 0, where the signal itself would end it with 143.
    kill -TERM $pid; wait $pid; status=$?
    [ $status -eq 0 ] || { echo "SIGTERM: exit $status"; exit 1; }
    echo "SIGTERM quit normally"

    # The store cannot be read: the program tells why, and a logout, Ctrl+C
    # or a closed terminal while it does ends it plainly, with status 1.
    export XDG_DATA_HOME=$XDG_DATA_HOME/broken
    store=$XDG_DATA_HOME/$(basename "$folder")/CocoaAppCD.storedata
    broken="<store model=\"Vantrel\" version=\"1\"><object entity=\"Host\">"
    mkdir -p "$(dirname "$store")" && printf "%s" "$broken" > "$store"
    for signal in TERM INT HUP; do
        "$binary" 2> "$XDG_RUNTIME_DIR/err" & pid=$!
        within grep -q "Failed to initialize" "$XDG_RUNTIME_DIR/err" || fail "no store error told"
        within eval "shown | grep -q ." || fail "no store error shown"
        kill -$signal $pid
        within eval "! kill -0 $pid 2>/dev/null" || fail "SIG$signal while the store error shows: still running"
        wait $pid; status=$?
        [ $status -eq 1 ] || { echo "SIG$signal while the store error shows: exit $status"; exit 1; }
        [ "$(cat "$store")" = "$broken" ] || { echo "the store file changed"; exit 1; }
    done
    echo "a signal while the store error shows ends the program with status 1"

    # A large damaged store takes a while to read. A signal that comes while
    # it is read, before the error shows, ends the program the same way.
    { printf "%s\n" "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" "<store model=\"Vantrel\" version=\"2\">"
      yes "<object entity=\"Host\"><attribute name=\"cache\"><![CDATA[{\"status\":\"SUCCESS\"}]]></attribute><attribute name=\"domain\"><![CDATA[site.test]]></attribute></object>" | head -n 250000
      printf "%s" "<object entity=\"Host\">"; } > "$store"
    cp "$store" "$XDG_RUNTIME_DIR/large"
    # Whether the process catches SIGTERM, as it does once it can end plainly.
    catches() { local mask; mask=$(sed -n "s/^SigCgt:\s*//p" /proc/$1/status 2>/dev/null); [ -n "$mask" ] && [ $(( 0x$mask & 0x4000 )) -ne 0 ]; }
    for signal in TERM INT HUP; do
        "$binary" 2> "$XDG_RUNTIME_DIR/err" & pid=$!
        for _ in $(seq 1 1000); do catches $pid && break; sleep 0.01; done
        catches $pid || fail "the handler was never set"
        grep -q "Failed to initialize" "$XDG_RUNTIME_DIR/err" && fail "the store was read before a signal could come"
        kill -$signal $pid
        for _ in $(seq 1 150); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
        kill -0 $pid 2>/dev/null && fail "SIG$signal while the store is read: still running"
        wait $pid; status=$?
        [ $status -eq 1 ] || { echo "SIG$signal while the store is read: exit $status"; exit 1; }
        cmp -s "$store" "$XDG_RUNTIME_DIR/large" || { echo "the large store file changed"; exit 1; }
    done
    echo "a signal while the store is read ends the program with status 1"
    exit 0
' "$binary"
