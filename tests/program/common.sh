# Shared helpers of the whole-program tests. Sourced, not run.
# Arguments of every test: the program, the data kit, a scratch folder.
set -euo pipefail
PROGRAM=$1
DATAKIT=$2
SCRATCH=$3
rm -rf "$SCRATCH"
mkdir -p "$SCRATCH/data"
"$DATAKIT" "$SCRATCH/data" >/dev/null
export VALDREMARK_DATA="$SCRATCH/data"
export SDL_AUDIODRIVER=dummy
# Sanitizer builds: SDL and the X libraries keep memory until exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

fail() {
  echo "FAIL: $*" >&2
  [ -f "$SCRATCH/stderr" ] && sed 's/^/  | /' "$SCRATCH/stderr" >&2
  exit 1
}

# check_run EXIT_CODE: the run ended with exit code 0, ran its frames and
# ticks, and shut down in order.
check_run() {
  local code=$1
  [ "$code" -eq 0 ] || fail "exit code $code"
  grep -q '^autotest: running$' "$SCRATCH/stderr" || fail "no frame ran"
  grep -q 'shutdown=timer,session,settings,display$' "$SCRATCH/stderr" || fail "shut-down order"
  local ticks
  ticks=$(sed -n 's/.*ticks=\([0-9]*\).*/\1/p' "$SCRATCH/stderr" | tail -n 1)
  [ -n "$ticks" ] && [ "$ticks" -gt 0 ] || fail "no logic tick ran"
}

# check_capture WIDTH HEIGHT: screen_capture.bmp has the exact header.
check_capture() {
  local w=$1 h=$2 file="$VALDREMARK_DATA/screen_capture.bmp"
  [ -f "$file" ] || fail "no screen capture"
  local size=$((54 + 3 * w * h))
  [ "$(stat -c %s "$file")" -eq "$size" ] || fail "capture size"
  le32() { printf '%02x %02x %02x %02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }
  local expect="42 4d $(le32 $size) 00 00 00 00 36 00 00 00 28 00 00 00 $(le32 $w) $(le32 $h) 01 00 18 00 00 00 00 00 $(le32 $((size - 54))) 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  local got
  got=$(head -c 54 "$file" | od -An -tx1 -v | tr -s ' \n' ' ' | sed 's/^ //;s/ $//')
  [ "$got" = "$expect" ] || fail "capture header: $got"
  ls "$VALDREMARK_DATA" | grep -q '\.tmp' && fail "a temporary file was left" || true
}
