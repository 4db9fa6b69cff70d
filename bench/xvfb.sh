# A private X server for the bench scripts' windows, at the window's size (540x960), sourced:
#   . "$here/xvfb.sh"
#   xvfb_start NAME WORK    starts Xvfb on the first free display from :90, its log in
#                           WORK/xvfb.log; sets xvfb_display (":N") and xvfb_pid. Fails, saying
#                           why as NAME, when Xvfb is missing or its display does not come up.
#   xvfb_stop               stops it (for the script's EXIT trap; nothing when none was started)
xvfb_pid=
xvfb_display=

xvfb_start() {
    local name=$1 work=$2 n
    command -v Xvfb >/dev/null || { echo "$name: Xvfb is missing (apt-get install xvfb)" >&2; return 1; }
    for n in $(seq 90 130); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
    done
    Xvfb ":$n" -screen 0 540x960x24 >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        sleep 0.1
    done
    # Another server may have taken the display in the meantime: the lock names the one that has.
    if [ ! -e "/tmp/.X11-unix/X$n" ] || [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" != "$xvfb_pid" ]; then
        echo "$name: Xvfb did not come up on :$n:" >&2
        tail -5 "$work/xvfb.log" >&2
        return 1
    fi
    xvfb_display=":$n"
}

xvfb_stop() {
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
