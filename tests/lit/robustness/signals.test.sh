# signals.test.sh KV32 SIGNAL STATUS: starts the run, waits until its map file's work file
# exists, sends the signal and checks the status and that no work file is left.
"$1" -q -mbig.map big.s > /dev/null &
pid=$!
for i in $(seq 1 2000); do
  ls -a | grep -q '^\.big\.map\..*\.tmp$' && break
  sleep 0.01
done
ls -a | grep -q '^\.big\.map\..*\.tmp$' || { echo "no work file seen"; exit 1; }
kill -"$2" "$pid"
wait "$pid"
status=$?
[ "$status" -eq "$3" ] || { echo "status $status, expected $3"; exit 1; }
if ls -a | grep -q '\.tmp$'; then echo "a work file is left"; exit 1; fi
