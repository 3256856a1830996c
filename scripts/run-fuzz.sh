#!/usr/bin/env bash
# Runs every fuzz harness of a fuzz build on its seed corpus for a number of
# seconds, FUZZ_JOBS harnesses at a time, and prints each harness's
# executions and coverage. Paths are absolute: the harnesses that read files
# work in a scratch data folder of their own. Fails when a harness finds a fault (the input is
# kept in BUILD/found/HARNESS/) or a harness has no corpus. A single allocation
# over 1 GiB counts as a fault: no reader may reserve what a file only claims.
#
#   scripts/run-fuzz.sh BUILD SECONDS [HARNESS...]   (default: every harness)
set -uo pipefail

build=$(realpath "${1:?usage: run-fuzz.sh BUILD SECONDS}")
seconds=${2:?usage: run-fuzz.sh BUILD SECONDS}
jobs=${FUZZ_JOBS:-2}
logs="$build/logs"
mkdir -p "$logs"

harnesses=("${@:3}")
if [ ${#harnesses[@]} -eq 0 ]; then
    for bin in "$build"/bin/*_fuzz; do
        [ -x "$bin" ] && harnesses+=("$(basename "$bin")")
    done
fi
if [ ${#harnesses[@]} -eq 0 ]; then
    echo "run-fuzz: no harness in $build/bin" >&2
    exit 1
fi

run_one() {
    local name=$1
    local corpus="$build/corpus/$name"
    if [ -z "$(ls -A "$corpus" 2>/dev/null)" ]; then
        echo "run-fuzz: $name has no seed corpus in $corpus" > "$logs/$name.log"
        return 1
    fi
    mkdir -p "$build/found/$name"
    # The processor time the harness took (user and system seconds) beside
    # its log: on a busy machine the wall clock's executions a second fall
    # with the load, those per processor second do not.
    local TIMEFORMAT='%U %S'
    { time "$build/bin/$name" -max_total_time="$seconds" -print_final_stats=1 -reload=0 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
        -artifact_prefix="$build/found/$name/" "$corpus" > "$logs/$name.log" 2>&1; } 2> "$logs/$name.cpu"
}
export -f run_one
export build seconds logs

printf '%s\n' "${harnesses[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
status=0

printf '%-24s %12s %10s %10s %10s %8s  %s\n' harness executions exec/s exec/cpu-s coverage features result
for name in "${harnesses[@]}"; do
    log="$logs/$name.log"
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
    speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*')
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*')
    per_cpu=$(awk -v runs="${runs:-0}" '{ s = $1 + $2; if (s > 0 && runs > 0) printf "%d", runs / s }' "$logs/$name.cpu" 2>/dev/null)
    result=ok
    if grep -q -E '^==[0-9]+==ERROR|^SUMMARY: |deadly signal|run-fuzz: ' "$log" || [ -z "$runs" ]; then
        result="FAILED (see $log)"
        status=1
    fi
    printf '%-24s %12s %10s %10s %10s %8s  %s\n' "$name" "${runs:--}" "${speed:--}" "${per_cpu:--}" "${cov:--}" "${ft:--}" \
        "$result"
done
exit $status
