#!/usr/bin/env bash
# Fuzzes one target for a fixed time from the seeds our writers make and every kept
# regression input: run-fuzz-target.sh FUZZER SEED_WRITER TARGET REGRESSIONS WORK SECONDS
# A finding is left in WORK/findings/ (copy it into the regressions folder once mended).
set -euo pipefail
fuzzer="$1" seed_writer="$2" target="$3" regressions="$4" work="$5" seconds="$6"

rm -rf "$work"
mkdir -p "$work/home" "$work/corpus" "$work/findings"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" TMPDIR="$work/home"
export ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

(cd "$work" && "$seed_writer" seeds)
cp "$work/seeds/$target/"* "$work/corpus/"

# One process, one core; a hang of 10 s or 2 GB of memory is a finding too.
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$work/findings/" "$work/corpus" "$regressions"
