# Counts what each test stage of scripts/test.sh did and sums all stages in one closing line.
# Sourced by scripts/test.sh (and by its own test); defines functions only.

summary_lines=()
summary_passed=0
summary_failed=0
summary_skipped=0
summary_failed_stages=0

# ctest_counts CTEST_OUTPUT: prints "passed failed skipped" from ctest's own summary, or fails
# when the output holds none (ctest did not get to its end, or found no tests). ctest counts a
# skipped test among the passed ones; here it counts only as skipped.
ctest_counts()
{
    local line total failed skipped
    line="$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1)" || return 1
    failed="$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<< "$line")"
    total="$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<< "$line")"
    skipped="$(grep -cE '^[[:space:]]+[0-9]+ - .* \(Skipped\)$' "$1" || true)"
    echo "$((total - failed - skipped)) $failed $skipped"
}

# skip_reasons CTEST_LAST_TEST_LOG: one line per skipped test with the reason it gave
# (GoogleTest's text after "Skipped"), from ctest's full log of the run.
skip_reasons()
{
    [ -f "$1" ] || return 0
    awk '
        /^[0-9]+\/[0-9]+ Test: / { name = $3; reason = ""; grab = 0; inOutput = 0; next }
        /^Output:$/ { inOutput = 1; next }
        /^<end of output>$/ { inOutput = 0; next }
        inOutput && grab == 1 {
            if ($0 == "" || $0 ~ /^\[  SKIPPED \]/) grab = 2
            else reason = reason (reason == "" ? "" : " ") $0
            next
        }
        inOutput && /: Skipped$/ { grab = 1; next }
        /^Skip regular expression found in output/ {
            print "  skipped " name ": " (reason == "" ? "no reason given" : reason)
        }
    ' "$1"
}

# record_stage TITLE STATUS CTEST_OUTPUT [CTEST_LAST_TEST_LOG]: adds one stage. STATUS is the
# exit status of the stage's build and tests; a stage that failed without a failed test (its
# build failed, or ctest did not finish) counts as one failure, as does one without ctest's summary.
record_stage()
{
    local title="$1" status="$2" output="$3" last_log="${4:-}"
    local counts passed=0 failed=0 skipped=0 line

    if counts="$(ctest_counts "$output")"; then
        read -r passed failed skipped <<< "$counts"
        line="$title: $passed passed, $failed failed"
        [ "$skipped" -gt 0 ] && line="$line, $skipped skipped"
    else
        line="$title: did not run its tests"
    fi

    if [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then
        line="$line (the stage failed, status $status)"
    fi

    if [ "$failed" -eq 0 ] && { [ "$status" -ne 0 ] || [ -z "$counts" ]; }; then
        failed=1
    fi

    [ "$failed" -gt 0 ] && summary_failed_stages=$((summary_failed_stages + 1))
    summary_passed=$((summary_passed + passed))
    summary_failed=$((summary_failed + failed))
    summary_skipped=$((summary_skipped + skipped))
    summary_lines+=("$line")
    echo "$line"

    if [ -n "$last_log" ]; then
        local reason
        while IFS= read -r reason; do
            summary_lines+=("$reason")
            echo "$reason"
        done < <(skip_reasons "$last_log")
    fi
}

# print_summary: every stage's line, then the closing sum; fails when any stage failed.
print_summary()
{
    local total="$summary_passed passed, $summary_failed failed"
    [ "$summary_skipped" -gt 0 ] && total="$total, $summary_skipped skipped"

    echo
    echo "==== Summary ===="
    printf '%s\n' "${summary_lines[@]}"
    echo "$total"

    [ "$summary_failed_stages" -eq 0 ]
}
