#!/usr/bin/env bash
# Succeeds when an X display can be reached; otherwise says so in one sentence and fails.
# scripts/run.sh asks this before it installs or builds anything: the standalone needs a display.
# The argument is the command to suggest under a virtual display.
set -euo pipefail

suggestion="${1:-xvfb-run -a Talvenor}"
display="${DISPLAY:-}"

reachable()
{
    [ -n "$display" ] || return 1

    local host="${display%:*}"
    local number="${display##*:}"
    number="${number%%.*}"

    # Forms this check does not know (an XQuartz socket path, a missing number): the
    # application itself judges them.
    case "$display" in *:*) ;; *) return 0 ;; esac
    case "$number" in '' | *[!0-9]*) return 0 ;; esac
    case "$host" in */*) return 0 ;; esac

    if [ -z "$host" ] || [ "$host" = "unix" ]; then
        [ -S "/tmp/.X11-unix/X$number" ] && return 0
        grep -qs "@/tmp/.X11-unix/X$number\$" /proc/net/unix && return 0
        return 1
    fi

    # A display over TCP, as SSH's X forwarding gives (localhost:10.0).
    timeout 3 bash -c "exec 3<>/dev/tcp/$host/$((6000 + number))" 2>/dev/null
}

if reachable; then
    exit 0
fi

if [ -z "$display" ]; then
    reason="DISPLAY is not set"
else
    reason="DISPLAY is \"$display\""
fi

echo "Talvenor cannot start: it needs an X display and none could be opened ($reason);" \
     "run it in a desktop session, or under a virtual display with: $suggestion" >&2
exit 1
