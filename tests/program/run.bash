# Runs one whole-program test: run.bash SCRIPT PROGRAM DATAKIT SCRATCH.
# A run that passes leaves its result files but not its copies of the data
# kit (60-240 MB a run; the whole set came to 3 GB); a run that fails keeps
# its folder whole for a look.
script=$1
shift
bash "$script" "$@"
code=$?
if [ "$code" -eq 0 ] && [ -n "${3:-}" ] && [ -d "$3" ]; then
  rm -rf "$3/data" "$3"/data_*
fi
exit "$code"
