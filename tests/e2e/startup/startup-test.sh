#!/bin/sh
# Start-up and shut-down of the program as a user meets them.
#   startup-test.sh MODE RAVU SOURCE_DIR [SUPPRESSIONS]
# MODE: help | version | badopengl | storedopengl | opengl | startquit | secondstart | leaks
# Exit 0 on success, 1 on failure, 77 when the machine cannot run the check.
set -u
mode=$1
ravu=$2
src=$3
supp=${4:-}

fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/out.txt" ] && { echo "--- program output:" >&2; tail -n 40 "$work/out.txt" >&2; }
    exit 1
}

work=$(mktemp -d /tmp/ravu-e2e.XXXXXX) || exit 1
pids=""
cleanup() {
    for p in $pids; do kill -KILL "$p" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Every run has folders of its own, so that runs side by side never take each
# other for the running copy. Sound stays on the session's PulseAudio.
pulse="${XDG_RUNTIME_DIR:-/nonexistent}/pulse/native"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
       XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
[ -S "$pulse" ] && export PULSE_SERVER="unix:$pulse"
data="$XDG_DATA_HOME/marovel/Talvora"

need_display() {
    if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null 2>&1; then
        echo "no X display or no xdotool: skipped"
        exit 77
    fi
    export QT_QPA_PLATFORM=xcb
}

# wait_for SECONDS COMMAND...: polls the command five times a second.
wait_for() {
    limit=$(($1 * 5))
    shift
    n=0
    while ! "$@"; do
        n=$((n + 1))
        [ "$n" -ge "$limit" ] && return 1
        sleep 0.2
    done
    return 0
}

# The last line of start-up: the headset drivers are being set up.
started() { grep -q '\[jabra\] \[[^]]*\] - Setting up$' "$data/yod.log" 2>/dev/null; }

start_ravu() {
    "$@" >"$work/out.txt" 2>&1 &
    pid=$!
    pids="$pids $pid"
}

alive() { kill -0 "$pid" 2>/dev/null; }
# A child that has ended but is not yet reaped still answers kill -0.
gone() { ! alive || grep -q ') Z ' "/proc/$pid/stat" 2>/dev/null; }

# stop_ravu SECONDS: SIGTERM, then at most that long until it has ended
# (SIGKILL after that); sets rc.
stop_ravu() {
    kill -TERM "$pid" 2>/dev/null
    wait_for "$1" gone || kill -KILL "$pid" 2>/dev/null
    wait "$pid"
    rc=$?
}

# Only this run's windows: other tests may show windows on the same display.
find_box() {
    box=$(xdotool search --onlyvisible --pid "$pid" --name '^Talvora$' 2>/dev/null | head -n 1)
    [ -n "$box" ]
}
box_gone() { ! xdotool search --onlyvisible --pid "$pid" --name '^Talvora$' >/dev/null 2>&1; }

# The warning about an invalid OpenGL choice: a dialog titled with the
# application name that holds start-up until it is answered.
answer_warning_box() {
    wait_for 60 find_box || fail "no warning box appeared"
    [ -e "$data/yod.log" ] && fail "start-up went on past the warning box"
    if command -v xprop >/dev/null 2>&1; then
        xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG || fail "the box is no dialog"
    fi
    for key in Return Escape; do
        xdotool windowfocus --sync "$box" >/dev/null 2>&1
        xdotool key --clearmodifiers "$key"
        wait_for 5 box_gone && return 0
    done
    fail "the warning box did not close"
}

setting() { sed -n "s/^$1=//p" "$data/settings.ini" 2>/dev/null; }

check_clean_exit() {
    [ "$rc" -eq 0 ] || fail "exit code $rc after SIGTERM"
    if grep -E -q 'Segmentation|Aborted|AddressSanitizer|must be set before QCoreApplication' "$work/out.txt"; then
        fail "the run complained"
    fi
}

case "$mode" in
help)
    out=$("$ravu" --help 2>&1) || fail "--help exited with $?"
    for text in "Talvora - solves your communication needs" "-c, --call <call>" "Call a number" \
        "-o, --opengl <opengl>" "Type of OpenGL API used [system | angle | soft]" "-h, --help" "-v, --version"; do
        printf '%s\n' "$out" | grep -q -F -- "$text" || fail "help lacks \"$text\": $out"
    done
    ;;
version)
    out=$("$ravu" --version 2>&1) || fail "--version exited with $?"
    printf '%s\n' "$out" | grep -q -F "1.3.1 4568 1.3.1" || fail "version text: $out"
    ;;
badopengl)
    need_display
    start_ravu "$ravu" --opengl foo
    answer_warning_box
    wait_for 60 started || fail "start-up did not go on after the warning"
    sleep 1
    stop_ravu 30
    check_clean_exit
    [ -f "$data/settings.ini" ] || fail "no settings.ini"
    grep -q '^opengl=' "$data/settings.ini" && fail "an invalid choice was stored: $(setting opengl)"
    # SIGTERM while the warning waits for an answer still ends the program.
    rm -f "$data/yod.log"
    start_ravu "$ravu" --opengl foo
    wait_for 60 find_box || fail "no warning box on the second start"
    stop_ravu 60
    check_clean_exit
    ;;
storedopengl)
    # A stored invalid choice warns at every start and stays as it is.
    need_display
    mkdir -p "$data"
    printf '[main]\nopengl=foo\n' >"$data/settings.ini"
    for run in 1 2; do
        rm -f "$data/yod.log"
        start_ravu "$ravu"
        answer_warning_box
        wait_for 60 started || fail "start $run did not go on after the warning"
        stop_ravu 30
        check_clean_exit
        [ "$(setting opengl)" = foo ] || fail "stored choice changed to '$(setting opengl)'"
    done
    ;;
opengl)
    need_display
    start_ravu "$ravu" --opengl Soft
    wait_for 60 started || fail "no start with --opengl Soft"
    stop_ravu 30
    check_clean_exit
    grep -q "OpenGL soft" "$work/out.txt" || fail "no \"OpenGL soft\" line"
    [ "$(setting opengl)" = Soft ] || fail "stored '$(setting opengl)' for Soft"
    rm -f "$data/yod.log"
    start_ravu "$ravu" -o system
    wait_for 60 started || fail "no start with -o system"
    stop_ravu 30
    check_clean_exit
    grep -q '^opengl=$' "$data/settings.ini" || fail "system did not clear the stored choice: '$(setting opengl)'"
    ;;
startquit)
    need_display
    start_ravu "$ravu"
    wait_for 60 started || fail "start-up did not finish"
    sleep 1
    stop_ravu 30
    check_clean_exit
    [ -f "$data/settings.ini" ] || fail "no settings.ini in $data"
    [ -n "$(setting language)" ] || fail "no main/language in settings.ini"
    [ -f "$data/yod.log" ] || fail "no yod.log in $data"
    line='^\[[0-9]{8} [0-9]{2}:[0-9]{2}:[0-9]{2}\] \[[TDIWEF]\] \[[^]]*\] \[[^]:/]+:[0-9]+\] - '
    bad=$(grep -E -v -c "$line" "$data/yod.log")
    [ "$bad" -eq 0 ] || fail "$bad line(s) of yod.log out of format: $(grep -E -v "$line" "$data/yod.log" | head -n 3)"
    grep -q -F '] [I] [core] [qmain.cpp:' "$data/yod.log" || fail "no Info line of category core"
    grep -q -F -- '- app version: 1.3.1 4568 1.3.1' "$data/yod.log" || fail "no version line"
    console='^\[[0-9]{2}:[0-9]{2}:[0-9]{2} I\] \[core\] \[qmain\.cpp:[0-9]+\] \[qMain\] - Starting the application$'
    grep -E -q "$console" "$work/out.txt" || fail "console line out of format"
    ;;
secondstart)
    # A second start hands its number to the first copy and ends.
    need_display
    start_ravu "$ravu"
    wait_for 60 started || fail "start-up did not finish"
    [ -S "$XDG_RUNTIME_DIR/ravu" ] || fail "no socket in the runtime folder"
    [ "$(stat -c %a "$XDG_RUNTIME_DIR/ravu")" = 700 ] || fail "socket mode $(stat -c %a "$XDG_RUNTIME_DIR/ravu")"
    first=$pid
    timeout 30 "$ravu" tel:%2B468123 >"$work/second.txt" 2>&1
    rc=$?
    [ "$rc" -eq 0 ] || { cat "$work/second.txt" >&2; fail "second start ended with $rc"; }
    pid=$first
    alive || fail "the first copy ended"
    wait_for 10 grep -q -F -- '- log  arguments: ' "$data/yod.log" || fail "the first copy did not log the arguments"
    grep -q -F -- "tel:%2B468123" "$data/yod.log" || fail "the arguments lack the link"
    wait_for 10 grep -q -F -- '- call 00468123' "$data/yod.log" || fail "no call command in the first copy"
    stop_ravu 30
    check_clean_exit
    [ -e "$XDG_RUNTIME_DIR/ravu" ] && fail "the socket was left behind"
    ;;
leaks)
    need_display
    valgrind=${RAVU_VALGRIND:-valgrind}
    command -v "$valgrind" >/dev/null 2>&1 || { echo "no valgrind: skipped"; exit 77; }
    set -- --tool=memcheck --leak-check=full --show-leak-kinds=definite --num-callers=40 --fullpath-after= \
        --log-file="$work/valgrind.log"
    [ -n "$supp" ] && set -- "$@" --suppressions="$supp"
    start_ravu "$valgrind" "$@" "$ravu"
    wait_for 240 started || fail "start-up under valgrind did not finish in time"
    sleep 2
    stop_ravu 120
    [ "$rc" -eq 0 ] || fail "exit code $rc under valgrind"
    grep -E 'definitely lost:|ERROR SUMMARY' "$work/valgrind.log"
    # A record counts when one of its first frames beyond the allocator lies
    # in our own sources; what the libraries keep is theirs.
    awk -v ours1="$src/src/" -v ours2="$src/platform/" '
        /^==[0-9]+== [0-9,]+ (\([^)]*\) )?bytes in [0-9,]+ blocks are definitely lost/ ||
        /^==[0-9]+== (Invalid (read|write|free)|Mismatched free)/ {
            rec = $0; inrec = 1; frames = 0; mine = 0; next
        }
        inrec && /^==[0-9]+== *$/ {
            if (mine) { print rec; print ""; found++ }
            inrec = 0; next
        }
        inrec {
            rec = rec "\n" $0
            if ($0 ~ /(at|by) 0x[0-9A-Fa-f]+: / && $0 !~ /: (malloc|calloc|realloc|memalign|posix_memalign|aligned_alloc|operator new)/) {
                frames++
                if (frames <= 6 && (index($0, ours1) || index($0, ours2))) mine = 1
            }
        }
        END { exit found > 0 ? 1 : 0 }
    ' "$work/valgrind.log" >"$work/ours.txt"
    if [ $? -ne 0 ]; then
        cat "$work/ours.txt" >&2
        fail "memory errors or definite leaks in our code"
    fi
    ;;
*)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
echo "PASS: $mode"
exit 0
