# SIGTERM and SIGINT end a running game through the normal shut-down with
# exit code 0, once it has run 30 frames with their ticks.
source "$(dirname "$0")/common.inc"
export SDL_VIDEODRIVER=offscreen
set -m  # background jobs keep the default SIGINT handling
for sig in TERM INT; do
  : >"$SCRATCH/stderr"
  VALDREMARK_AUTOTEST="ticks=1,report=30" "$PROGRAM" 2>"$SCRATCH/stderr" &
  pid=$!
  wait_for_line "$SCRATCH/stderr" '^autotest: frame 30$'
  kill -s $sig $pid
  set +e
  wait $pid
  code=$?
  set -e
  check_run $code
done
echo "signals: ok"
