#!/usr/bin/env bash
# vk-headless saves and loads as the game does: a game saved at a tick,
# loaded and saved again at once, loads into the same state (the checksum),
# and runs on alike from either file.   headless_save_load.sh VK_HEADLESS SCRATCH
set -u
tool=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir"
checksum() { grep '^checksum' "$1" | tail -1; }
fail() { echo "$1"; exit 1; }

"$tool" --ticks 700 --save "$dir/a.sav" > "$dir/run.txt" || fail "the first run did not save"
[ -s "$dir/a.sav" ] || fail "no file was written"
"$tool" --map "$dir/a.sav" --ticks 0 --save "$dir/b.sav" > "$dir/a0.txt" || fail "a.sav did not load"
"$tool" --map "$dir/b.sav" --ticks 0 > "$dir/b0.txt" || fail "b.sav did not load"
[ "$(checksum "$dir/a0.txt")" = "$(checksum "$dir/b0.txt")" ] ||
    fail "saved right after its load, the game loads into another state: $(checksum "$dir/a0.txt") / $(checksum "$dir/b0.txt")"
grep -q '^tick 700$' "$dir/a0.txt" || fail "the load is not at the saved tick"
"$tool" --map "$dir/a.sav" --ticks 400 > "$dir/a400.txt" || fail "a.sav did not run on"
"$tool" --map "$dir/b.sav" --ticks 400 > "$dir/b400.txt" || fail "b.sav did not run on"
cmp -s "$dir/a400.txt" "$dir/b400.txt" || fail "the two files run on differently"
grep -q '^tick 1100$' "$dir/a400.txt" || fail "the run on did not reach tick 1100"
# A save cut short (the process killed by its file-size limit in the middle
# of the write) leaves the old file whole; the next save sweeps what the
# killed one left behind.
cp "$dir/a.sav" "$dir/a.keep"
{ ( ulimit -f 64; exec "$tool" --ticks 10 --save "$dir/a.sav" ) > /dev/null; } 2> /dev/null && fail "the cut-short save ran to its end"
cmp -s "$dir/a.sav" "$dir/a.keep" || fail "a save cut short changed the old file ($(stat -c %s "$dir/a.sav") bytes)"
"$tool" --map "$dir/a.sav" --ticks 0 > /dev/null || fail "the old file no longer loads"
ls -A "$dir" | grep -q '^\.a\.sav\.tmp' || fail "the cut-short save wrote no temporary file: it wrote in place"
"$tool" --ticks 10 --save "$dir/a.sav" > /dev/null || fail "the save after it failed"
! ls -A "$dir" | grep -q '\.tmp' || fail "a temporary file was left: $(ls -A "$dir")"
# A damaged file is refused with one line naming it; nothing is saved.
head -c 300 /dev/zero | tr '\0' 'x' > "$dir/damaged.sav"
if "$tool" --map "$dir/damaged.sav" --save "$dir/c.sav" > /dev/null 2> "$dir/err.txt"; then
    fail "a damaged file was loaded"
fi
grep -q "damaged.sav: refused" "$dir/err.txt" || fail "the refusal does not name the file: $(cat "$dir/err.txt")"
[ ! -e "$dir/c.sav" ] || fail "a refused load saved a file"
exit 0
