#!/usr/bin/env bash
# Runs one harness for a while over a copy of its seed corpus; fails on any crash, leak or
# sanitizer report. Usage: run-fuzz.sh HARNESS SEED_DIR WORK_DIR SECONDS
set -euo pipefail
harness=$1 seeds=$2 work=$3 seconds=$4
rm -rf "$work" && mkdir -p "$work/corpus" "$work/artifacts"
[ -d "$seeds" ] && cp -r "$seeds"/. "$work/corpus/"
# Findings of earlier runs are kept beside the seeds, so a long run's discoveries seed the next.
exec "$harness" "$work/corpus" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
    -artifact_prefix="$work/artifacts/" -print_final_stats=1
