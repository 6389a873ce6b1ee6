#!/usr/bin/env bash
# The real binary under a real window manager (Openbox on a virtual X
# server). A later launch brings the running window to the user and gives it
# the focus, whether it was left on another desktop, minimised or covered by
# a window that has the focus; while the store error is shown, that box
# comes forward instead. Every store goes to a temporary folder.
set -u
binary=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/config" HOME="$home"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM DESKTOP_STARTUP_ID XDG_ACTIVATION_TOKEN

xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
    binary=$0
    # Openbox runs the command once it manages the screen.
    openbox --startup "touch $HOME/wm-ready" >/dev/null 2>&1 &
    # Waits up to 20 s for a command to succeed.
    within() { for _ in $(seq 1 100); do "$@" && return 0; sleep 0.2; done; return 1; }
    fail() { echo "$*"; kill $pid 2>/dev/null; exit 1; }
    # The window that the window manager says has the focus, in decimal.
    active() { echo $(( $(xprop -root _NET_ACTIVE_WINDOW | sed -n "s/.*# \(0x[0-9a-f]*\).*/\1/p") + 0 )); }
    not_viewable() { ! viewable "$1"; }
    viewable() { xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; }
    # The window has come to the user: shown, and the one with the focus.
    forward() { viewable "$1" && [ "$(active)" = "$1" ]; }
    # A window that covers the screen and takes the focus: $covering.
    cover() {
        xmessage -title cover -geometry 1280x900+0+0 "covering Vantrel" >/dev/null 2>&1 & cover_pid=$!
        covering=$(timeout 10 xdotool search --sync --onlyvisible --name "^cover\$" | head -n 1)
        [ -n "$covering" ] && xdotool windowactivate --sync "$covering"
    }
    main_window() { xdotool search --onlyvisible --name "^Vantrel\$" 2>/dev/null | head -n 1; }
    shows_main_window() { [ -n "$(main_window)" ]; }
    # A window other than the root has the focus, and is shown.
    focus_on_a_window() { [ "$(active)" != 0 ] && viewable "$(active)"; }
    focus_on() { [ "$(active)" = "$1" ]; }
    # A later launch hands over to the running one and ends at once.
    hands_over() {
        timeout 20 "$binary" 2>/dev/null; local second=$?
        [ $second -eq 0 ] || fail "later launch: exit $second"
    }

    wm_runs() { [ -e "$HOME/wm-ready" ]; }
    within wm_runs || fail "no window manager"
    "$binary" 2>/dev/null & pid=$!
    within shows_main_window || fail "no Vantrel window"
    window=$(main_window)
    within viewable "$window" || fail "the main window is not shown"

    # The user went to another desktop and launches Vantrel there.
    xdotool set_desktop 1
    within not_viewable "$window" || fail "the desktop did not change"
    hands_over
    within forward "$window" || fail "from another desktop: the window did not come forward"
    [ "$(xdotool get_desktop)" = 1 ] || fail "the user was moved off the desktop of the launch"
    echo "a later launch brought the window from another desktop"

    xdotool windowminimize "$window"
    within not_viewable "$window" || fail "the window did not minimise"
    hands_over
    within forward "$window" || fail "minimised: the window did not come forward"
    echo "a later launch brought the minimised window forward"

    cover
    within focus_on "$covering" || fail "the cover did not take the focus"
    hands_over
    within forward "$window" || fail "covered: the window did not come forward"
    echo "a later launch brought the covered window forward"
    kill $cover_pid
    kill -TERM $pid; wait $pid

    # The store cannot be read: while its error shows, a later launch brings
    # that box forward.
    folder=$(basename "$(echo "$XDG_DATA_HOME"/*)")
    export XDG_DATA_HOME=$XDG_DATA_HOME/broken
    store=$XDG_DATA_HOME/$folder/CocoaAppCD.storedata
    mkdir -p "$(dirname "$store")"
    printf "%s" "<store model=\"Vantrel\" version=\"1\"><object entity=\"Host\">" > "$store"
    "$binary" 2>/dev/null & pid=$!
    within focus_on_a_window || fail "no store error shown"
    box=$(active)
    cover
    within focus_on "$covering" || fail "the cover did not take the focus from the box"
    hands_over
    within forward "$box" || fail "the store error box did not come forward"
    echo "a later launch brought the store error box forward"
    kill $cover_pid
    kill -TERM $pid; wait $pid
    exit 0
' "$binary"
