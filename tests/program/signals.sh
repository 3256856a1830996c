# SIGTERM and SIGINT end a running game through the normal shut-down with
# exit code 0.
source "$(dirname "$0")/common.inc"
export SDL_VIDEODRIVER=offscreen
set -m  # background jobs keep the default SIGINT handling
for sig in TERM INT; do
  : >"$SCRATCH/stderr"
  VALDREMARK_AUTOTEST="ticks=1" "$PROGRAM" 2>"$SCRATCH/stderr" &
  pid=$!
  for _ in $(seq 1 300); do
    grep -q '^autotest: running$' "$SCRATCH/stderr" && break
    sleep 0.1
  done
  sleep 0.3  # let a few ticks run
  kill -s $sig $pid
  set +e
  wait $pid
  code=$?
  set -e
  check_run $code
done
echo "signals: ok"
