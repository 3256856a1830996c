#!/usr/bin/env bash
# The data kit's spoken lines come from espeak-ng alone:
#  1. without espeak-ng on PATH the kit stops at once with one line saying
#     so, and writes nothing;
#  2. an espeak-ng that does not say a line stops the kit, naming the file;
#  3. with espeak-ng the story's spoken lines say their words (as long as a
#     speaker takes over them, not a short tone), and two runs write the
#     same bytes.
#   datakit_speech.sh DATAKIT SCRATCH
set -u
kit=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir/empty" "$dir/mute"

fail() {
    echo "FAIL: $*"
    exit 1
}

# 1. No espeak-ng: the kit needs nothing else on PATH.
PATH="$dir/empty" "$kit" "$dir/none" sounds >"$dir/none.out" 2>"$dir/none.err"
code=$?
[ "$code" -eq 1 ] || fail "without espeak-ng the kit ended with $code"
expected="vk-datakit: espeak-ng is not installed: the stand-in data's spoken lines need it (scripts/install-deps.sh installs it)"
[ "$(cat "$dir/none.err")" = "$expected" ] || fail "without espeak-ng the kit said: $(cat "$dir/none.err")"
[ ! -e "$dir/none" ] || fail "without espeak-ng the kit wrote $(find "$dir/none" | head -n 3)"
PATH="$dir/empty" "$kit" "$dir/none" "story scenes" >/dev/null 2>&1 && fail "the story scenes were written without espeak-ng"
PATH="$dir/empty" "$kit" "$dir/quiet" "text table" >/dev/null 2>&1 || fail "the text table needs no espeak-ng, yet failed"

# 2. An espeak-ng that says nothing.
printf '#!/bin/sh\nexit 1\n' >"$dir/mute/espeak-ng"
chmod +x "$dir/mute/espeak-ng"
PATH="$dir/mute:$PATH" "$kit" "$dir/mute-kit" sounds >/dev/null 2>"$dir/mute.err"
code=$?
[ "$code" -eq 1 ] || fail "with a mute espeak-ng the kit ended with $code"
grep -Eq '^vk-datakit: espeak-ng did not say fx/speech/[^ ]+\.wav$' "$dir/mute.err" ||
    fail "the kit did not name the line espeak-ng did not say: $(cat "$dir/mute.err")"
[ "$(grep -c 'did not say' "$dir/mute.err")" -eq 1 ] || fail "more than one line named: $(cat "$dir/mute.err")"

# 3. The real one: the story's spoken lines, twice.
command -v espeak-ng >/dev/null || fail "espeak-ng is not installed (scripts/install-deps.sh installs it)"
for run in a b; do
    "$kit" "$dir/$run" "story scenes" >/dev/null 2>"$dir/$run.err" || fail "the kit failed: $(cat "$dir/$run.err")"
done
n=0
for f in "$dir/a/fx/speech/"*.wav; do
    cmp -s "$f" "$dir/b/fx/speech/${f##*/}" || fail "two runs of the kit said ${f##*/} differently"
    n=$((n + 1))
done
[ "$n" -gt 100 ] || fail "the story has only $n spoken lines"
[ -z "$(find "$dir/a/fx/speech" "$dir/b/fx/speech" -name '.*')" ] || fail "the synthesiser's scratch folders were left"

# tenths FILE: the length in tenths of a second of an 8-bit mono 11,025 Hz
# WAV file as the kit writes it (the data chunk's size at byte 40).
tenths() {
    local size
    size=$(od -An -tu4 -j 40 -N 4 "$1" | tr -d ' ')
    echo $((size * 10 / 11025))
}
# At a speaking pace of 150 to 300 words a minute: the first act's opening
# narration ("The land was green once. Now only ash and crows remain, ..."),
# 31 words, lasts 6.2 to 12.4 s; the first mission's first adviser line ("We
# must build stores before the winter comes, my lord."), 10 words, 2 to 4 s.
# (A stand-in tone lasted 0.4 s.)
t=$(tenths "$dir/a/fx/speech/act1_1.wav")
[ "$t" -ge 62 ] && [ "$t" -le 124 ] || fail "the first act's narration lasts $t tenths of a second"
t=$(tenths "$dir/a/fx/speech/M1_Main1.wav")
[ "$t" -ge 20 ] && [ "$t" -le 40 ] || fail "the first adviser line lasts $t tenths of a second"
echo "datakit_speech: ok"
