#!/usr/bin/env bash
# scripts/check-display.sh, which scripts/run.sh asks before it installs or builds anything.
# Usage: CheckDisplayTest.sh <scripts folder>
set -uo pipefail

check="$1/check-display.sh"
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A display number with neither a socket nor a TCP port behind it.
absent=997
while [ -e "/tmp/.X11-unix/X$absent" ] || grep -qs "@/tmp/.X11-unix/X$absent\$" /proc/net/unix; do
    absent=$((absent + 1))
done

# expect NAME EXPECTED_STATUS EXPECTED_TEXT ENV_ARGS...
expect()
{
    local name="$1" expected_status="$2" expected_text="$3"
    shift 3

    local output status
    output="$(env "$@" bash "$check" "the suggested command" 2>&1)"
    status=$?

    [ "$status" -eq "$expected_status" ] || fail "$name: status $status, expected $expected_status ($output)"

    if [ -n "$expected_text" ]; then
        grep -qF -- "$expected_text" <<< "$output" || fail "$name: '$expected_text' missing from: $output"
        [ "$(wc -l <<< "$output")" -eq 1 ] || fail "$name: one sentence expected, got: $output"
    else
        [ -z "$output" ] || fail "$name: printed '$output'"
    fi
}

sentence="Talvenor cannot start: it needs an X display and none could be opened"
suggestion="run it in a desktop session, or under a virtual display with: the suggested command"

expect "DISPLAY unset" 1 "$sentence (DISPLAY is not set); $suggestion" -u DISPLAY
expect "DISPLAY empty" 1 "(DISPLAY is not set)" DISPLAY=
expect "a local display that does not exist" 1 "(DISPLAY is \":$absent\")" DISPLAY=":$absent"
expect "a local display and screen that do not exist" 1 "(DISPLAY is \"unix:$absent.0\")" DISPLAY="unix:$absent.0"
expect "a TCP display nobody listens on" 1 "(DISPLAY is \"127.0.0.1:$absent.0\")" DISPLAY="127.0.0.1:$absent.0"

# Forms the script cannot judge are left to the application itself.
expect "a socket path" 0 "" DISPLAY="/private/tmp/launchd-1/org.xquartz:0"

# The display the tests run under is reachable.
if [ -n "${DISPLAY:-}" ]; then
    expect "the test display" 0 "" DISPLAY="$DISPLAY"
else
    fail "no test display to check against (the tests run under xvfb-run)"
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "every display check passed"
