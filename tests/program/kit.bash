# Writes the data kit the whole-program tests copy: kit.bash DATAKIT HOME.
# Once per build (again when the kit program is newer than it), into
# HOME/kit, under a lock. ctest runs it before the tests (their fixture), so
# that its minutes on a busy machine are not taken from the first tests'
# time; a test run alone writes it itself.
set -euo pipefail
DATAKIT=$1
KIT_HOME=$2
mkdir -p "$KIT_HOME"
(
  flock 9
  if [ ! -f "$KIT_HOME/kit.done" ] || [ "$DATAKIT" -nt "$KIT_HOME/kit.done" ]; then
    rm -rf "$KIT_HOME/kit" "$KIT_HOME/kit.done"
    "$DATAKIT" "$KIT_HOME/kit" >/dev/null
    touch "$KIT_HOME/kit.done"
  fi
) 9>"$KIT_HOME/kit.lock"
