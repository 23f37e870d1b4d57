#!/bin/sh
# The program as the desktop installs it:
#   install-test.sh MODE BUILD_DIR SOURCE_DIR
# MODE:
#   files    install into a temporary DESTDIR: the file list of each component
#            is the expected one, the desktop entry, AppStream data and icons
#            are valid
#   mime     with the entry in a private XDG_DATA_HOME and the desktop
#            database updated, the desktop names it for tel: and callto:
#   xdgopen  the installed program, started from its entry and signed in to
#            the installed local service, gets "xdg-open tel:..." from the
#            desktop: it raises its window and places the call
#   installed  the start-up checks of the build folder's program, run on the
#            installed one, which also finds a maker's library in its
#            library folder
#   package  the Debian packages: name, metadata, contents, lintian
# Exit 0 on success, 1 on failure, 77 when the machine cannot run the check.
set -u
mode=$1
build=$2
src=$3
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d /tmp/ravu-install.XXXXXX) || exit 1
pids=""
cleanup() {
    for p in $pids; do kill -TERM "$p" 2>/dev/null; done
    sleep 0.3
    for p in $pids; do kill -KILL "$p" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

fail() {
    echo "FAIL: $*" >&2
    for f in service.log out.txt data/marovel/Talvora/yod.log; do
        [ -f "$work/$f" ] && { echo "--- $f:" >&2; tail -n 30 "$work/$f" >&2; }
    done
    exit 1
}

need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || { echo "no $tool: skipped"; exit 77; }
    done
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

root="$work/root"
# install_component NAME: installs one component into $root, as the package
# lays it out.
install_component() {
    DESTDIR="$root" cmake --install "$build" --prefix /usr --component "$1" >"$work/install-$1.log" 2>&1 ||
        { cat "$work/install-$1.log" >&2; fail "installing the component $1 failed"; }
}

# The files (and links) under a tree, as paths from its root.
tree_files() { (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./|/|' | LC_ALL=C sort); }

# The lists write the library folder (lib/<triplet> on Debian) as @LIBDIR@.
compare_list() { # actual-file expected-file what
    [ -n "${RAVU_INSTALL_LIBDIR:-}" ] || fail "RAVU_INSTALL_LIBDIR is not set"
    sed "s|@LIBDIR@|$RAVU_INSTALL_LIBDIR|g" "$2" | LC_ALL=C sort >"$work/expected.txt"
    if ! diff -u "$work/expected.txt" "$1" >"$work/diff.txt"; then
        cat "$work/diff.txt" >&2
        fail "$3 differs from $(basename "$2")"
    fi
}

entry_key() { sed -n "s/^$1=//p" "$2" | head -n 1; }

case "$mode" in
files)
    need cmake desktop-file-validate appstreamcli file
    for component in ravu service; do
        rm -rf "$root"
        install_component "$component"
        tree_files "$root" >"$work/files.txt"
        compare_list "$work/files.txt" "$here/$component.files" "the installed files of $component"
    done
    rm -rf "$root"
    install_component ravu
    entry="$root/usr/share/applications/ravu.desktop"
    desktop-file-validate "$entry" || fail "the desktop entry does not validate"
    appstreamcli validate --no-net "$root/usr/share/metainfo/example.marovel.ravu.metainfo.xml" ||
        fail "the AppStream data does not validate"
    [ "$(entry_key Exec "$entry")" = "ravu %u" ] || fail "Exec is '$(entry_key Exec "$entry")'"
    [ "$(entry_key Icon "$entry")" = ravu ] || fail "Icon is '$(entry_key Icon "$entry")'"
    [ "$(entry_key MimeType "$entry")" = "x-scheme-handler/tel;x-scheme-handler/callto;" ] ||
        fail "MimeType is '$(entry_key MimeType "$entry")'"
    for png in "$root"/usr/share/icons/hicolor/*/apps/ravu.png; do
        size=$(basename "$(dirname "$(dirname "$png")")")
        w=${size%x*}
        file "$png" | grep -q "PNG image data, $w x $w," || fail "$png is not a $size PNG: $(file -b "$png")"
    done
    file "$root/usr/share/icons/hicolor/scalable/apps/ravu.svg" | grep -q "SVG" || fail "the scalable icon is no SVG"
    # The installed program's run-time files are where it looks for them.
    [ -f "$root/usr/share/ravu/tones/callIncomingTone.wav" ] || fail "no call tones under the data folder"
    "$root/usr/bin/ravu" --version 2>&1 | grep -q -F "1.3.1 4568 1.3.1" || fail "the installed program does not run"
    ;;
mime)
    need cmake xdg-mime update-desktop-database
    install_component ravu
    # A private data home with only this entry, and no system folders, so
    # the answer can only come from it.
    export XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/nodata" XDG_CONFIG_HOME="$work/config"
    export XDG_CONFIG_DIRS="$work/noconfig"
    mkdir -p "$XDG_DATA_HOME/applications" "$XDG_DATA_DIRS" "$XDG_CONFIG_HOME" "$XDG_CONFIG_DIRS"
    # No desktop environment: xdg-mime takes its generic lookup (the
    # mimeapps.list files, then the desktop database's mimeinfo.cache).
    unset DE KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID MATE_DESKTOP_SESSION_ID DESKTOP_SESSION
    export XDG_CURRENT_DESKTOP=X-Generic
    for scheme in tel callto; do
        [ -z "$(xdg-mime query default "x-scheme-handler/$scheme")" ] ||
            fail "a handler for $scheme before the entry was installed"
    done
    cp "$root/usr/share/applications/ravu.desktop" "$XDG_DATA_HOME/applications/"
    update-desktop-database "$XDG_DATA_HOME/applications" || fail "update-desktop-database failed"
    grep -q '^x-scheme-handler/tel=ravu.desktop;' "$XDG_DATA_HOME/applications/mimeinfo.cache" ||
        fail "the desktop database lacks tel"
    for scheme in tel callto; do
        got=$(xdg-mime query default "x-scheme-handler/$scheme")
        [ "$got" = ravu.desktop ] || fail "the handler for $scheme is '$got'"
    done
    ;;
xdgopen)
    if [ -z "${DISPLAY:-}" ]; then
        echo "no X display: skipped"
        exit 77
    fi
    need cmake xdg-open xdg-mime update-desktop-database xdotool xprop xwininfo xlogo curl python3
    install_component ravu
    install_component service
    export QT_QPA_PLATFORM=xcb
    pulse="${XDG_RUNTIME_DIR:-/nonexistent}/pulse/native"
    export XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/nodata" XDG_CONFIG_HOME="$work/config" \
           XDG_CONFIG_DIRS="$work/noconfig" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/run"
    mkdir -p "$XDG_DATA_HOME/applications" "$XDG_DATA_DIRS" "$XDG_CONFIG_HOME" "$XDG_CONFIG_DIRS" \
             "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    [ -S "$pulse" ] && export PULSE_SERVER="unix:$pulse"
    # The installed programs come first on the path, as /usr/bin would.
    export PATH="$root/usr/bin:$PATH"
    # No desktop environment: xdg-open takes its generic path, which looks
    # the scheme's handler up with xdg-mime and runs the entry's Exec line.
    unset DE KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID MATE_DESKTOP_SESSION_ID DESKTOP_SESSION BROWSER
    export XDG_CURRENT_DESKTOP=X-Generic
    entry="$XDG_DATA_HOME/applications/ravu.desktop"
    cp "$root/usr/share/applications/ravu.desktop" "$entry"
    update-desktop-database "$XDG_DATA_HOME/applications" || fail "update-desktop-database failed"
    [ "$(xdg-mime query default x-scheme-handler/tel)" = ravu.desktop ] || fail "the desktop names no handler"

    free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
    api_port=$(free_port)
    state="$work/service"
    ravu-service --state-dir "$state" --port "$api_port" --events-port "$(free_port)" --upload-port 0 --sip-port 0 \
        >"$work/service.log" 2>&1 &
    pids="$pids $!"
    wait_for 20 grep -q 'listening on' "$work/service.log" || fail "the local service did not start"
    demo=$(sed -n 's/^  demo login: \([^ ]*\) \/ \(.*\)$/\1 \2/p' "$work/service.log" | head -n 1)
    login=${demo%% *}
    password=${demo#* }
    export RAVU_DEPLOYMENT="$state/deployment.ini"

    # Calls go through the desk phone, so the service sees each one.
    data="$XDG_DATA_HOME/marovel/Talvora"
    mkdir -p "$data"
    printf '[account]\ndefaultAccountId=a-100-desk\n' >"$data/settings.ini"

    # The first copy, started as the menu starts it: the entry's Exec line
    # without a link.
    exec_line=$(entry_key Exec "$entry")
    # shellcheck disable=SC2086
    set -- ${exec_line% %u}
    [ "$(command -v "$1")" = "$root/usr/bin/ravu" ] || fail "the entry does not start the installed program"
    "$@" >"$work/out.txt" 2>&1 &
    first=$!
    pids="$pids $first"

    window_size() { xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/^  Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'; }
    # The sign-in and main windows carry the version in their titles; the
    # sign-in window is the short one (a splash of the same title shows
    # between them).
    find_window() { # signin|main
        for id in $(xdotool search --maxdepth 1 --onlyvisible --pid "$first" --name '^Talvora v' 2>/dev/null); do
            set -- "$1" $(window_size "$id")
            [ $# -eq 3 ] || continue
            if [ "$1" = signin ] && [ "$3" -le 400 ] && [ "$2" -le 340 ]; then echo "$id"; return 0; fi
            if [ "$1" = main ] && [ "$3" -gt 600 ]; then echo "$id"; return 0; fi
        done
        return 1
    }
    signin_shown() { signin=$(find_window signin); [ -n "$signin" ]; }
    main_shown() { mainwin=$(find_window main); [ -n "$mainwin" ]; }
    type_into() { # window y text
        xdotool mousemove --window "$1" 160 "$2" click 1
        sleep 0.3
        xdotool key --clearmodifiers ctrl+a BackSpace
        xdotool type --delay 15 -- "$3"
    }
    wait_for 60 signin_shown || fail "the sign-in window did not show"
    sleep 1
    # The local service offers an update at start; its window opens over the
    # sign-in window, which is brought forward again as a click on it would.
    update_shown() { xdotool search --onlyvisible --pid "$first" --name '^Update$' >/dev/null 2>&1; }
    wait_for 10 update_shown || true
    xdotool windowraise "$signin" 2>/dev/null
    sleep 0.3
    type_into "$signin" 127 "$login"
    type_into "$signin" 195 "$password"
    xdotool key --clearmodifiers Return
    wait_for 90 main_shown || fail "signed in, but the main window did not show"
    # Signed in, the softphone's engine came from the installed module.
    module="$root/usr/$RAVU_INSTALL_LIBDIR/ravu/libravu-sipengine-linphone.so"
    engine_loaded() { grep -q -F " $module" "/proc/$first/maps" 2>/dev/null; }
    wait_for 20 engine_loaded || fail "the installed program did not load $module: $(grep -F 'SIP engine module' "$data/yod.log")"

    # The windows carry the class the entry names, so the desktop ties them
    # to it.
    class=$(xprop -id "$mainwin" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
    [ -n "$class" ] && [ "$class" = "$(entry_key StartupWMClass "$entry")" ] ||
        fail "WM_CLASS '$class' is not the entry's StartupWMClass"

    # Another window covers the main window.
    title="ravu-cover-$$"
    xlogo -title "$title" -geometry 1920x1080+0+0 >/dev/null 2>&1 &
    pids="$pids $!"
    cover_shown() { coverwin=$(xdotool search --maxdepth 1 --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1); [ -n "$coverwin" ]; }
    wait_for 10 cover_shown || fail "the covering window did not show"
    # xwininfo lists the top-level windows from the top down.
    top_of() { # window window: which of the two is higher
        xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | while read -r id; do
            if [ "$((id))" -eq "$(($1))" ] || [ "$((id))" -eq "$(($2))" ]; then echo "$((id))"; break; fi
        done
    }
    above() { [ "$(top_of "$1" "$2")" = "$(($1))" ]; }
    wait_for 10 above "$coverwin" "$mainwin" || fail "the covering window is not above the main window"

    token=$(curl -s --cacert "$state/ca.pem" -d client_id=ravu.desktop -d grant_type=password \
                --data-urlencode "username=$login" --data-urlencode "password=$password" \
                "https://localhost:$api_port/oauth2/user-credentials" |
            python3 -c 'import json,sys; print(json.load(sys.stdin)["access_token"])') ||
        fail "no token from the local service"
    calls_to() { # number: the service's calls with that remote number
        curl -s --cacert "$state/ca.pem" -H "Authorization: Bearer $token" "https://localhost:$api_port/user/calls" |
            python3 -c 'import json,sys
calls = json.load(sys.stdin)["calls"].values()
print(sum(1 for c in calls for r in c.get("remote", []) if r.get("number") == sys.argv[1]))' "$1"
    }
    [ "$(calls_to 0046812345)" = 0 ] || fail "a call to the number before the link was opened"

    # The desktop opens the link: its own lookup starts the entry's program,
    # which hands the number to the running copy and ends.
    timeout 60 xdg-open "tel:+46812345" >"$work/xdg-open.txt" 2>&1
    rc=$?
    [ "$rc" -eq 0 ] || { cat "$work/xdg-open.txt" >&2; fail "xdg-open ended with $rc"; }
    kill -0 "$first" 2>/dev/null || fail "the first copy ended"
    # The second copy was the entry's program, found on the path, with the
    # link as its one argument; the running copy logs its command line.
    wait_for 10 grep -q -F -- "- log  arguments: $root/usr/bin/ravu tel:+46812345" "$data/yod.log" ||
        fail "the running copy did not get the second copy's command line from the entry"
    wait_for 10 grep -q -F -- '- call 0046812345' "$data/yod.log" || fail "the running copy got no call command"
    wait_for 10 above "$mainwin" "$coverwin" || fail "the running copy did not raise its window"
    has_call() { [ "$(calls_to 0046812345)" -ge 1 ]; }
    wait_for 20 has_call || fail "the service has no call to 0046812345"
    # A callto: link takes the same way.
    [ "$(xdg-mime query default x-scheme-handler/callto)" = ravu.desktop ] || fail "no handler for callto:"
    timeout 60 xdg-open "callto:0812345" >"$work/xdg-open.txt" 2>&1 || { cat "$work/xdg-open.txt" >&2; fail "xdg-open callto: failed"; }
    wait_for 10 grep -q -F -- '- call 0812345' "$data/yod.log" || fail "the running copy got no call command for callto:"
    has_callto() { [ "$(calls_to 0812345)" -ge 1 ]; }
    wait_for 20 has_callto || fail "the service has no call to 0812345"
    kill -TERM "$first" 2>/dev/null
    wait_for 20 sh -c "! kill -0 $first 2>/dev/null" || fail "the program did not end on SIGTERM"
    ;;
installed)
    if [ -z "${DISPLAY:-}" ]; then
        echo "no X display: skipped"
        exit 77
    fi
    need cmake xdotool
    install_component ravu
    ravu="$root/usr/bin/ravu"
    for check in help version startquit secondstart; do
        sh "$src/tests/e2e/startup/startup-test.sh" "$check" "$ravu" "$src" || fail "the start-up check $check"
    done
    # A maker's library in the installed library folder is the one loaded.
    [ -n "${RAVU_INSTALL_LIBDIR:-}" ] && [ -f "${RAVU_FAKE_JABRA:-}" ] || fail "no library folder or fake library"
    makers="$root/usr/$RAVU_INSTALL_LIBDIR/ravu/jabraSDK"
    mkdir -p "$makers"
    cp "$RAVU_FAKE_JABRA" "$makers/libJabraNativeHid.so"
    export QT_QPA_PLATFORM=xcb
    export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
           XDG_RUNTIME_DIR="$work/run"
    mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    log="$XDG_DATA_HOME/marovel/Talvora/yod.log"
    unset RAVU_JABRA_LIBRARY
    "$ravu" >"$work/out.txt" 2>&1 &
    pid=$!
    pids="$pids $pid"
    started() { grep -q '\[jabra\] \[[^]]*\] - Setting up$' "$log" 2>/dev/null; }
    wait_for 60 started || fail "the installed program did not start"
    sleep 1
    grep -q 'jabra library not available' "$log" && fail "the library in $makers was not loaded: $(grep 'jabra library' "$log")"
    kill -TERM "$pid"
    wait_for 20 sh -c "! kill -0 $pid 2>/dev/null" || fail "the program did not end on SIGTERM"
    # Without it the folder beside the program is tried, as in the build folder.
    rm -rf "$makers" "$XDG_RUNTIME_DIR/ravu" "$log"
    "$ravu" >"$work/out.txt" 2>&1 &
    pid=$!
    pids="$pids $pid"
    wait_for 60 started || fail "the installed program did not start again"
    sleep 1
    grep -q -F "$root/usr/bin/jabraSDK/libJabraNativeHid.so" "$log" ||
        fail "the folder beside the program was not tried: $(grep 'jabra library' "$log")"
    kill -TERM "$pid"
    wait_for 20 sh -c "! kill -0 $pid 2>/dev/null" || fail "the program did not end on SIGTERM"
    ;;
package)
    need cpack dpkg-deb lintian dpkg-shlibdeps
    out="$work/packages"
    cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$work/cpack.log" 2>&1 ||
        { tail -n 30 "$work/cpack.log" >&2; fail "cpack failed"; }
    deb="$out/ravu_1.3.1_amd64.deb"
    service_deb="$out/ravu-service_1.3.1_amd64.deb"
    [ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$out")"
    [ -f "$service_deb" ] || fail "no $(basename "$service_deb"): $(ls "$out")"
    field() { dpkg-deb --field "$1" "$2"; }
    [ "$(field "$deb" Package)" = ravu ] || fail "package name $(field "$deb" Package)"
    [ "$(field "$deb" Version)" = 1.3.1 ] || fail "version $(field "$deb" Version)"
    [ "$(field "$deb" Architecture)" = amd64 ] || fail "architecture $(field "$deb" Architecture)"
    [ "$(field "$service_deb" Package)" = ravu-service ] || fail "service package $(field "$service_deb" Package)"
    dpkg-deb --info "$deb" >"$work/info.txt" || fail "dpkg-deb --info failed"
    depends=$(field "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ *(.*//; s/ *|.*//')
    has_dep() { printf '%s\n' "$depends" | grep -q -x -F "$1"; }
    # The shared libraries the program links, found by shlibdeps.
    # liblinphone comes only through the SIP engine module.
    for lib in libqt5core5a libqt5quick5 liblinphone++10 liblinphone10 libbctoolbox1 libssh-4 libqt5keychain1; do
        has_dep "$lib" || fail "Depends lacks $lib: $depends"
    done
    # Every QML module the interface imports comes with the package of its
    # folder in the Qt QML tree.
    qml=$(qmake -query QT_INSTALL_QML 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt5/qml)
    grep -rhoE '^[[:space:]]*import[[:space:]]+[A-Z][A-Za-z0-9.]*[[:space:]]+[0-9]+\.[0-9]+' "$src/src" \
        --include='*.qml' --include='*.js' | awk '{print $2, $3}' | LC_ALL=C sort -u >"$work/imports.txt"
    [ -s "$work/imports.txt" ] || fail "no QML imports found"
    while read -r module version; do
        path="$qml/$(printf '%s' "$module" | tr . /)"
        major=${version%%.*}
        owner=""
        for dir in "$path.$version" "$path.$major" "$path"; do
            if [ -f "$dir/qmldir" ]; then
                owner=$(dpkg -S "$dir/qmldir" 2>/dev/null | head -n 1 | sed 's/:.*//')
                break
            fi
        done
        [ -n "$owner" ] || fail "no installed package holds the QML module $module $version"
        has_dep "$owner" || fail "Depends lacks $owner for the QML import $module $version"
    done <"$work/imports.txt"
    for pkg in ravu service; do
        case $pkg in ravu) file=$deb ;; *) file=$service_deb ;; esac
        dpkg-deb --contents "$file" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' | LC_ALL=C sort >"$work/contents.txt"
        compare_list "$work/contents.txt" "$here/$pkg.files" "the contents of $(basename "$file")"
        # Owned by root, in the usual modes.
        bad=$(dpkg-deb --contents "$file" | awk '$2 != "root/root" || ($1 !~ /^-rw-r--r--$|^-rwxr-xr-x$|^drwxr-xr-x$/)')
        [ -z "$bad" ] || fail "files with other owners or modes: $bad"
    done
    lintian --fail-on error --tag-display-limit 0 "$deb" "$service_deb" >"$work/lintian.txt" 2>&1
    rc=$?
    cat "$work/lintian.txt"
    [ "$rc" -eq 0 ] || fail "lintian reports errors"
    grep -q '^E: ' "$work/lintian.txt" && fail "lintian reports errors"
    ;;
*)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
echo "PASS: $mode"
exit 0
