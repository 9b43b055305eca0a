#!/bin/bash
# Runs one lit test script under a time limit:
#   time-limit.sh SECONDS TEST-SOURCE SCRIPT
# A test source may ask for a longer limit with a line "TIME-LIMIT: N" (seconds).
#
# timeout(1) starts the script in a process group of its own, which every process the test
# starts inherits, children of children included. When the limit is reached the whole group
# gets SIGTERM, and SIGKILL two seconds later if the script still runs. Whatever is left of
# the group once the script has ended, in time or not, is killed too, so that no process of
# the test outlives it or keeps lit waiting for its output.
limit=$1
source=$2
script=$3
asked=$(grep -m1 -oE 'TIME-LIMIT: *[0-9]+' "$source" | grep -oE '[0-9]+$')
[ -n "$asked" ] && limit=$asked

group=
# Interrupted from outside (lit stopped with Ctrl-C, for instance): end the test's processes.
trap '[ -n "$group" ] && kill -KILL -- "-$group" 2>/dev/null; exit 130' INT TERM HUP
SECONDS=0
KV32_TIME_LIMITED=1 timeout --kill-after=2 "$limit" bash "$script" <&0 &
group=$!
wait "$group"
status=$?
kill -KILL -- "-$group" 2>/dev/null
# timeout says 124 when the script ended on SIGTERM, 137 when it took SIGKILL.
if [ "$SECONDS" -ge "$limit" ] && { [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; }; then
  echo "time-limit.sh: the test ran longer than $limit seconds; all its processes were ended" >&2
fi
exit "$status"
