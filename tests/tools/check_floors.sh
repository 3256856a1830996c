#!/usr/bin/env bash
# The floors check passes on the tree, and fails on a planted upward include,
# naming the file, the include and both floors.   check_floors.sh SOURCE_DIR SCRATCH
set -u
src=$1
dir=$2
check="$src/../scripts/check-floors.sh"

if ! out=$(bash "$check" "$src" 2>&1); then
    echo "the tree breaks its floors:"
    echo "$out"
    exit 1
fi

# A small tree: the simulation reaching up into the interface and the
# platform into the simulation, one downward include that is fine.
rm -rf "$dir"
mkdir -p "$dir/ui" "$dir/buildings" "$dir/platform/core"
printf '#pragma once\n' > "$dir/ui/screens.h"
printf '#pragma once\n#include "platform/core/strings.h"\n' > "$dir/buildings/goods.h"
printf '#pragma once\n' > "$dir/platform/core/strings.h"
printf '#include "buildings/goods.h"\n#include "ui/screens.h"\n' > "$dir/buildings/goods.cpp"
printf '#include "buildings/goods.h"\n' > "$dir/platform/core/strings.cpp"
if out=$(bash "$check" "$dir" 2>&1); then
    echo "planted upward includes passed the check"
    exit 1
fi
expected="src/buildings/goods.cpp (simulation) includes ui/screens.h (interface)
src/platform/core/strings.cpp (platform) includes buildings/goods.h (simulation)
check-floors: 2 include(s) run up a floor"
if [ "$out" != "$expected" ]; then
    echo "expected:"; echo "$expected"
    echo "got:"; echo "$out"
    exit 1
fi
exit 0
