#!/bin/sh
# The sign-in window as a user meets it, against the local service:
#   signin-ui-test.sh RAVU RAVU_SERVICE
# A wrong password shows the failure headers, the demo login signs in, and
# stopping and starting the service shows and hides the reconnect bar.
# Exit 0 on success, 1 on failure, 77 when it cannot run here.
set -u
ravu=$1
service=$2

if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null 2>&1; then
    echo "no X display or no xdotool: skipped"
    exit 77
fi
IMPORT=$(command -v import-im6.q16 || command -v import)
CONVERT=$(command -v convert-im6.q16 || command -v convert)
export QT_QPA_PLATFORM=xcb

work=$(mktemp -d /tmp/ravu-signin.XXXXXX) || exit 1
pids=""
cleanup() {
    for p in $pids; do kill -TERM "$p" 2>/dev/null; done
    sleep 0.5
    for p in $pids; do kill -KILL "$p" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

fail() {
    echo "FAIL: $*" >&2
    for f in service.log out.txt; do
        [ -f "$work/$f" ] && { echo "--- $f:" >&2; tail -n 30 "$work/$f" >&2; }
    done
    exit 1
}

# wait_for SECONDS COMMAND...: polls five times a second.
wait_for() {
    limit=$(($1 * 5))
    shift
    n=0
    while ! "$@"; do
        n=$((n + 1))
        [ "$n" -ge "$limit" ] && return 1
        sleep 0.2
    done
}

pulse="${XDG_RUNTIME_DIR:-/nonexistent}/pulse/native"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
       XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
[ -S "$pulse" ] && export PULSE_SERVER="unix:$pulse"

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
api_port=$(free_port)
events_port=$(free_port)
state="$work/service"

start_service() {
    "$service" --state-dir "$state" --port "$api_port" --events-port "$events_port" --sip-port 0 \
        >>"$work/service.log" 2>&1 &
    service_pid=$!
    pids="$pids $service_pid"
    wait_for 20 grep -q 'listening on' "$work/service.log" || fail "the local service did not start"
}
stop_service() {
    kill -TERM "$service_pid" 2>/dev/null
    wait "$service_pid" 2>/dev/null
    mv "$work/service.log" "$work/service.log.1"
}

start_service
demo=$(sed -n 's/^  demo login: \([^ ]*\) \/ \(.*\)$/\1 \2/p' "$work/service.log.1" "$work/service.log" 2>/dev/null | head -n 1)
login=${demo%% *}
password=${demo#* }
[ -n "$login" ] && [ -n "$password" ] || fail "no demo login in the service's output"
export RAVU_DEPLOYMENT="$state/deployment.ini"
[ -f "$RAVU_DEPLOYMENT" ] || fail "the service wrote no deployment file"

"$ravu" >"$work/out.txt" 2>&1 &
ravu_pid=$!
pids="$pids $ravu_pid"

# The program's windows all carry its name; the sign-in window is the narrow one.
window_width() { xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/^  Geometry: \([0-9]*\)x.*/\1/p'; }
find_window() { # narrow|wide
    for id in $(xdotool search --onlyvisible --name '^Talvora' 2>/dev/null); do
        w=$(window_width "$id")
        [ -z "$w" ] && continue
        if [ "$1" = narrow ] && [ "$w" -le 340 ]; then echo "$id"; return 0; fi
        if [ "$1" = wide ] && [ "$w" -gt 340 ]; then echo "$id"; return 0; fi
    done
    return 1
}
signin_shown() { signin=$(find_window narrow); [ -n "$signin" ]; }
signin_gone() { ! find_window narrow >/dev/null; }
main_shown() { mainwin=$(find_window wide); [ -n "$mainwin" ]; }

# Pixels of the error red (#DF5957) in a band of a window: y0 height.
red_pixels() { # window y0 height
    "$IMPORT" -window "$1" "$work/shot.png" 2>/dev/null || { echo 0; return; }
    "$CONVERT" "$work/shot.png" -crop "100%x$3+0+$2" +repage -fuzz 12% -fill black +opaque "#DF5957" \
        -fill white -opaque "#DF5957" -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0
}

wait_for 60 signin_shown || fail "the sign-in window did not show"
sleep 1
# The local service offers an update at start; its window opens over this
# one, which is brought forward again as a click on it would.
update_shown() { xdotool search --onlyvisible --pid "$ravu_pid" --name '^Update$' >/dev/null 2>&1; }
wait_for 10 update_shown || true
xdotool windowraise "$signin" 2>/dev/null
sleep 0.3
[ "$(red_pixels "$signin" 74 140)" -lt 200 ] || fail "the sign-in window shows a failure before any attempt"

# click_at WINDOW X Y
click_at() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 0.3
}
type_into() { # window y text
    click_at "$1" 160 "$2"
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 15 -- "$3"
}

# A wrong password: both headers turn into the failure text, in red.
type_into "$signin" 127 "$login"
type_into "$signin" 195 "wrong-$password"
xdotool key --clearmodifiers Return
has_failure() { [ "$(red_pixels "$signin" 74 140)" -ge 200 ]; }
wait_for 20 has_failure || fail "a wrong password showed no failure"
signin_shown || fail "the sign-in window went away after a wrong password"

# The demo login signs in: the sign-in window goes.
type_into "$signin" 195 "$password"
xdotool key --clearmodifiers Return
wait_for 30 signin_gone || fail "the demo login did not sign in"

# The content counts as loaded on the reply to the call list: then the main
# window takes the sign-in window's place.
wait_for 60 main_shown || fail "signed in, but the main window did not show"
sleep 1
bar_shown() { [ "$(red_pixels "$mainwin" 0 28)" -ge 2000 ]; }
bar_hidden() { ! bar_shown; }
bar_hidden || fail "the reconnect bar shows while connected"

# The service goes away: the reconnect bar shows. Its "connect" asks for a
# new token, which waits while the service is away; the bar stays until the
# service comes back and answers.
stop_service
wait_for 60 bar_shown || fail "the reconnect bar did not show with the service stopped"
click_at "$mainwin" $(($(window_width "$mainwin") / 2)) 14
sleep 3
bar_shown || fail "the reconnect bar went while the service was still away"
start_service
wait_for 60 bar_hidden || fail "the reconnect bar stayed after the service came back"
signin_gone || fail "the client signed out when the service came back"

kill -TERM "$ravu_pid" 2>/dev/null
wait_for 10 sh -c "! kill -0 $ravu_pid 2>/dev/null" || true
echo "sign-in window: failure shown, demo sign-in, reconnect bar shown and hidden"
exit 0
