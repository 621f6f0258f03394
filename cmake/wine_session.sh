#!/bin/sh
# Starts (start) or ends (stop) the persistent wine server that the Windows tests share.
# Expects WINEPREFIX, WINEDEBUG and WINEDLLOVERRIDES from the test environment.
set -u
: "${WINEPREFIX:?WINEPREFIX must be set}"
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"
log="$WINEPREFIX/wine_session.log"
case "$1" in
start)
    # wine's background services inherit these descriptors: keep them off ctest's pipes.
    wineserver -p </dev/null >>"$log" 2>&1 || { cat "$log"; exit 1; }
    if ! wineboot -i </dev/null >>"$log" 2>&1; then
        cat "$log"
        exit 1
    fi
    echo "wine prefix ready: $WINEPREFIX"
    ;;
stop)
    wineserver -k </dev/null >>"$log" 2>&1
    echo "wine server stopped"
    ;;
*)
    echo "usage: wine_session.sh start|stop" >&2
    exit 2
    ;;
esac
