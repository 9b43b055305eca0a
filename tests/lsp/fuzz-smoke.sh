#!/bin/sh
# A short run of the language server's fuzz harness over its seed corpus:
#   fuzz-smoke.sh HARNESS SEED_DIRECTORY
# New inputs and any crash go to a scratch directory, never into the seeds. Without a
# harness (KV32_FUZZ off, or no clang fuzzer runtime) the run is skipped (status 77).
harness=$1
seeds=$2
if [ -z "$harness" ] || [ ! -x "$harness" ]; then
  echo "skipped: the fuzz harness is not built (configure with -DKV32_FUZZ=ON; needs clang++ and libFuzzer)"
  exit 77
fi
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
"$harness" -runs=2000 -max_total_time=60 -max_len=16384 -timeout=20 -rss_limit_mb=2048 -artifact_prefix="$work/" "$work" "$seeds"
