#!/usr/bin/env bash
# vk-render-map refuses a damaged map with one line naming it and the
# reason, and fails.   render_map_refusal.sh VK_RENDER_MAP SCRATCH
set -u
tool=$1
dir=$2
mkdir -p "$dir"
head -c 300 /dev/zero | tr '\0' 'x' > "$dir/damaged.map"
if "$tool" "$dir/out.png" --map "$dir/damaged.map" 2> "$dir/err.txt"; then
    echo "a damaged map was drawn"
    exit 1
fi
expected="vk-render-map: cannot load the map $dir/damaged.map: directory length other than 2032 (-5)"
if [ "$(cat "$dir/err.txt")" != "$expected" ]; then
    echo "expected: $expected"
    echo "got:      $(cat "$dir/err.txt")"
    exit 1
fi
[ ! -e "$dir/out.png" ] || { echo "a picture was written"; exit 1; }
