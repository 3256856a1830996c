#!/usr/bin/env bash
# scripts/install-deps.sh installs every program and library the tests and
# tools run or load: the check passes on the tree, and fails on a planted
# tree that needs what its installer leaves out, naming each need.
#   check_deps.sh TREE SCRATCH
set -u
tree=$1
dir=$2
check="$tree/scripts/check-deps.py"

if ! command -v python3 >/dev/null; then
    echo "python3 is not installed: this check and tests/program/xdrive.py need it (scripts/install-deps.sh installs it)"
    exit 1
fi

if ! out=$(python3 "$check" "$tree" 2>&1); then
    echo "the tree needs what scripts/install-deps.sh does not install:"
    echo "$out"
    exit 1
fi

# A small tree: its installer is the real one without libxtst6; a test
# driver loads libXtst, a script runs a program no package holds (one of
# them in a substitution among an array's words, where the words after the
# array are no commands either), and a tool
# starts a program the check cannot name. Everything else it does is
# installed (Python, coreutils, findutils...) or its own (the driver's
# module beside it).
rm -rf "$dir"
mkdir -p "$dir/scripts" "$dir/tests/program" "$dir/tools/kit"
cat >"$dir/scripts/install-deps.sh" <<EOF
#!/usr/bin/env bash
[ "\${1:-}" = "--list" ] && bash "$tree/scripts/install-deps.sh" --list | grep -vx libxtst6
EOF
cat >"$dir/tests/program/driver.py" <<'EOF'
import ctypes, sys
xtst = ctypes.CDLL("libXtst.so.6")
from pictures import box
EOF
cat >"$dir/tests/program/pictures.py" <<'EOF'
import zlib
def box(path): return zlib.decompress(open(path, "rb").read())
EOF
cat >"$dir/tests/program/common.inc" <<'EOF'
helper() { od -An -tu1 "$1" | awk '{ print $1 }'; }
listed() { local out=() k=0 v; out+=($(planted-in-a-list --all) "$k"); echo "${out[*]}"; }
EOF
cat >"$dir/tests/program/planted.sh" <<'EOF'
source "$(dirname "$0")/common.inc"
for ((i = 0; i < 2; ++i)); do helper "$1"; done
VALDREMARK_AUTOTEST="ticks=1" timeout 5 python3 "$(dirname "$0")/driver.py" | grep -q x || true
case "$1" in
  a|b) n=$(seq 1 3 | xargs -n 1 echo | wc -l) ;;
  *) planted-no-such-program --go ;;
esac
"$PROGRAM" 2>"$SCRATCH/stderr"
EOF
cat >"$dir/tools/kit/runner.cpp" <<'EOF'
#include <cstdlib>
#include <string>
int run(const std::string& command) {
    return std::system(command.c_str());
}
EOF

if out=$(python3 "$check" "$dir" 2>&1); then
    echo "a planted tree with needs its installer leaves out passed the check"
    exit 1
fi
expected=(
    '^tests/program/driver\.py:2 loads libXtst\.so\.6 \(/[^ ]*libXtst\.so\.6[^ ]*, package libxtst6\), which scripts/install-deps\.sh does not install$'
    '^tests/program/planted\.sh:6 runs planted-no-such-program, which is not on this machine: scripts/install-deps\.sh installs nothing that holds it( \(.*\))?$'
    '^tests/program/common\.inc:2 runs planted-in-a-list, which is not on this machine: scripts/install-deps\.sh installs nothing that holds it( \(.*\))?$'
    '^tools/kit/runner\.cpp:4 starts a program whose name is not a string literal in the call \(std::system\)$'
    '^check-deps: 4 need\(s\) not installed by scripts/install-deps\.sh$'
)
lines=$(printf '%s\n' "$out" | wc -l)
if [ "$lines" -ne ${#expected[@]} ]; then
    echo "expected ${#expected[@]} lines, got $lines:"
    echo "$out"
    exit 1
fi
for pattern in "${expected[@]}"; do
    if ! printf '%s\n' "$out" | grep -Eq "$pattern"; then
        echo "no line matches $pattern in:"
        echo "$out"
        exit 1
    fi
done
exit 0
