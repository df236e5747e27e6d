#!/usr/bin/env bash
# The closing sum of scripts/test.sh, on ctest output made up for the purpose: stages that
# pass, skip, fail a test, or fail before their tests run.
# Usage: TestSummaryTest.sh <scripts folder>
set -uo pipefail

scripts="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# ctest's own output for a run of TOTAL tests, FAILED of them failed and SKIPPED skipped.
ctest_output()
{
    local total="$1" failed="$2" skipped="$3" i
    echo "Test project /somewhere/build"
    echo "$(( (total - failed) * 100 / total ))% tests passed, $failed tests failed out of $total"
    echo
    echo "Total Test time (real) =   1.00 sec"
    if [ "$skipped" -gt 0 ]; then
        echo
        echo "The following tests did not run:"
        for ((i = 1; i <= skipped; ++i)); do printf '\t%3d - Suite.Skipped%d (Skipped)\n' "$i" "$i"; done
    fi
    if [ "$failed" -gt 0 ]; then
        echo
        echo "The following tests FAILED:"
        for ((i = 1; i <= failed; ++i)); do printf '\t%3d - Suite.Failed%d (Failed)\n' "$((i + 50))" "$i"; done
    fi
}

# ctest's full log of one passing and one skipped GoogleTest test.
last_test_log()
{
    cat <<'LOG'
1/2 Testing: Suite.Passes
1/2 Test: Suite.Passes
Output:
----------------------------------------------------------
[ RUN      ] Suite.Passes
[       OK ] Suite.Passes (0 ms)
<end of output>
Test time =   0.01 sec
----------------------------------------------------------
Test Passed.
2/2 Testing: Dummy/Jack.Runs/0
2/2 Test: Dummy/Jack.Runs/0
Output:
----------------------------------------------------------
[ RUN      ] Dummy/Jack.Runs/0
/src/tests/JackTest.cpp:120: Skipped
jackd could not start a dummy server:
cannot open shm

[  SKIPPED ] Dummy/Jack.Runs/0 (3 ms)
<end of output>
Test time =   0.02 sec
----------------------------------------------------------
Test Pass Reason:
Skip regular expression found in output. Regex=[\[  SKIPPED \]]
LOG
}

# expect_run NAME EXPECTED_STATUS EXPECTED_LAST_LINE [TITLE STATUS TOTAL FAILED SKIPPED]...
# Records the stages in a fresh shell and checks print_summary's status and closing line.
expect_run()
{
    local name="$1" expected_status="$2" expected_last="$3"
    shift 3

    local output status
    output="$(
        source "$scripts/test-summary.sh"
        index=0
        while [ $# -gt 0 ]; do
            index=$((index + 1))
            if [ "$3" = "-" ]; then
                : > "$work/$index.txt"  # the stage ended before ctest ran
            else
                ctest_output "$3" "$4" "$5" > "$work/$index.txt"
            fi
            record_stage "$1" "$2" "$work/$index.txt" "$work/last.log" > /dev/null
            shift 5
        done
        print_summary
    )"
    status=$?

    local last
    last="$(tail -n 1 <<< "$output")"

    [ "$status" -eq "$expected_status" ] || fail "$name: status $status, expected $expected_status"
    [ "$last" = "$expected_last" ] || fail "$name: closing line '$last', expected '$expected_last'"
    summary_output="$output"
}

last_test_log > "$work/last.log"

expect_run "one passing stage" 0 "20 passed, 0 failed" \
    normal 0 20 0 0

expect_run "skipped tests count apart from the passed ones" 0 "118 passed, 0 failed, 2 skipped" \
    normal 0 100 0 1 \
    address 0 20 0 1

grep -qF "skipped Dummy/Jack.Runs/0: jackd could not start a dummy server: cannot open shm" <<< "$summary_output" \
    || fail "the skipped test's reason is missing from the summary: $summary_output"

expect_run "a failed test in the last stage fails the run" 1 "27 passed, 3 failed" \
    normal 0 10 0 0 \
    address 0 10 0 0 \
    thread 8 10 3 0

expect_run "a stage whose build failed fails the run" 1 "15 passed, 1 failed, 1 skipped" \
    normal 0 16 0 1 \
    address 2 - - -

grep -qF "address: did not run its tests (the stage failed, status 2)" <<< "$summary_output" \
    || fail "the failed build is not named: $summary_output"

expect_run "a failing stage whose tests all passed still fails the run" 1 "10 passed, 1 failed" \
    normal 1 10 0 0

expect_run "a stage without ctest's summary is not a success" 1 "0 passed, 1 failed" \
    normal 0 - - -

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "every summary check passed"
