#!/usr/bin/env bash
# The data kit's spoken warnings and the troops' and engineers' answers say
# what they mean, not the names of their files: the kit's sounds are written
# with a stand-in synthesiser that puts the words it is given into its
# samples (each letter as a sample value), so that the words every written
# speech file says can be read back from it.
#   datakit_warning_words.sh DATAKIT SCRATCH
set -u
kit=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir/bin"
source "$(dirname "$0")/../support/real_python.inc"
use_real_python "$dir/bin"

fail() {
    echo "FAIL: $*"
    exit 1
}
command -v python3 >/dev/null || fail "python3 is not installed"

# The stand-in: espeak-ng -s SPEED -w FILE WORDS writes a 16-bit mono
# 22,050 Hz WAV whose samples are the words' letters, each twice, times 256.
cat >"$dir/bin/espeak-ng" <<'EOF'
#!/usr/bin/env python3
import struct, sys
args = sys.argv[1:]
out, words = args[args.index("-w") + 1], args[-1]
data = b"".join(struct.pack("<h", ord(c) << 8) * 2 for c in words)
head = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " + struct.pack("<IHHIIHH", 16, 1, 1, 22050, 44100, 2, 16)
open(out, "wb").write(head + b"data" + struct.pack("<I", len(data)) + data)
EOF
chmod +x "$dir/bin/espeak-ng"
PATH="$dir/bin:$PATH" "$kit" "$dir/kit" sounds >"$dir/kit.out" 2>"$dir/kit.err" || fail "the kit failed: $(cat "$dir/kit.err")"

# said FILE: the words a written speech file says (8-bit samples at 11,025
# Hz: every other sample of the stand-in's, its high byte plus 128).
said() {
    python3 - "$1" <<'EOF'
import struct, sys
d = open(sys.argv[1], "rb").read()
at = 12
while at + 8 <= len(d):
    kind, size = d[at:at + 4], struct.unpack("<I", d[at + 4:at + 8])[0]
    if kind == b"data":
        print("".join(chr(b - 128) for b in d[at + 8:at + 8 + size]))
        break
    at += 8 + size + (size & 1)
EOF
}

# The name read out: "General_Warning10.wav" -> "general warning 10".
read_out() {
    echo "${1%.wav}" | sed -e 's/_/ /g' -e 's/\([a-z]\)\([A-Z]\)/\1 \2/g' -e 's/\([A-Za-z]\)\([0-9]\)/\1 \2/g' |
        tr 'A-Z' 'a-z'
}
plain() { echo "$1" | tr 'A-Z' 'a-z' | tr -c 'a-z0-9\n' ' ' | tr -s ' '; }

n=0
for f in "$dir/kit/fx/speech/"*[Ww]arning*.wav; do
    name=${f##*/}
    words=$(said "$f")
    [ -n "$words" ] || fail "$name says nothing"
    case " $(plain "$words") " in
        *" $(read_out "$name") "*) fail "$name says its own name: $words" ;;
        *warning*) fail "$name says \"warning\": $words" ;;
    esac
    n=$((n + 1))
done
# The warnings the game speaks by name: placement 14, space 8, units 3,
# other 10, food 4, general 10.
[ "$n" -eq 49 ] || fail "the kit wrote $n warning lines, not 49"
# What the stockpile's warning says, as the table of words has it.
words=$(said "$dir/kit/fx/speech/placement_warning11.wav")
case "$words" in
    *"no room in your stockpile"*"another stockpile"*) ;;
    *) fail "placement_warning11.wav says: $words" ;;
esac
# Every speech line the kit wrote read back at once ("NAME<tab>WORDS"):
# none of the troops' and engineers' answers says its own name.
python3 - "$dir/kit/fx/speech" >"$dir/said.txt" <<'EOF'
import os, struct, sys
for name in sorted(os.listdir(sys.argv[1])):
    if not name.endswith(".wav"):
        continue
    d = open(os.path.join(sys.argv[1], name), "rb").read()
    at, words = 12, ""
    while at + 8 <= len(d):
        kind, size = d[at:at + 4], struct.unpack("<I", d[at + 4:at + 8])[0]
        if kind == b"data":
            words = "".join(chr(b - 128) for b in d[at + 8:at + 8 + size])
            break
        at += 8 + size + (size & 1)
    print(name + "\t" + words)
EOF
lines=0
while IFS=$'\t' read -r name words; do
    [ -n "$words" ] || fail "$name says nothing"
    case " $(plain "$words") " in
        *" $(read_out "$name") "*) fail "$name says its own name: $words" ;;
    esac
    lines=$((lines + 1))
done < <(grep -E '^(arch|cross|spear|mace|pike|sword|knight|monk|tunnel|ladder|engineer)_' "$dir/said.txt")
# The answers: 263 troop lines (the spearmen's ladder pushes serve the
# pikemen too), 40 engineer lines and the engineer's line of a placed
# engine spoken by name.
[ "$lines" -eq 304 ] || fail "the kit wrote $lines troop and engineer lines, not 304"
# What a few of them say: spearmen sent where they cannot go, the archers'
# foe out of range, a catapult rolling.
said_by() { sed -n "s/^$1\t//p" "$dir/said.txt"; }
case "$(said_by spear_m4.wav)" in
    *"cannot get there"*) ;;
    *) fail "spear_m4.wav says: $(said_by spear_m4.wav)" ;;
esac
case "$(said_by arch_atknt.wav)" in
    *"out of range"*) ;;
    *) fail "arch_atknt.wav says: $(said_by arch_atknt.wav)" ;;
esac
case "$(said_by engineer_mcatplt.wav)" in
    *"catapult"*) ;;
    *) fail "engineer_mcatplt.wav says: $(said_by engineer_mcatplt.wav)" ;;
esac
echo "datakit_warning_words: ok ($n warning lines, $lines troop and engineer lines)"
