# Text in every font size, drawn by the program in a real X window under
# Xvfb: the capture shows white glyphs in each of the five 90-row bands of
# the sample (one band per font size), and each band's text is taller than
# the one below it (the fonts grow from 16 to 46 pixels).
source "$(dirname "$0")/common.inc"
xvfb_start 1024x768x24
set +e
VALDREMARK_AUTOTEST="ticks=0,text_sample=5,capture=5,quit=8" timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr"
code=$?
set -e
check_code "$code"
grep -q '^autotest: capture written$' "$SCRATCH/stderr" || fail "capture not written"
grep -q 'vk.tex' "$SCRATCH/stderr" && fail "the text table did not load"
check_capture 800 600

# Rows (top to bottom) holding white pixels, per band: their count.
rows=$(od -An -tu1 -v -w2400 -j 54 "$VALDREMARK_DATA/screen_capture.bmp" | awk '
  {
    y = 600 - NR   # bottom-up rows
    for (i = 1; i <= NF; i += 3) if ($i >= 240 && $(i + 1) >= 240 && $(i + 2) >= 240) { white[y] = 1; break }
  }
  END {
    for (b = 0; b < 5; b++) {
      n = 0
      for (y = b * 90; y < b * 90 + 45; y++) if (white[y]) n++
      printf "%d ", n
    }
  }')
set -- $rows
[ "$#" -eq 5 ] || fail "bands: $rows"
for n in "$@"; do [ "$n" -gt 0 ] || fail "a font drew nothing: $rows"; done
[ "$1" -gt "$2" ] && [ "$2" -gt "$3" ] && [ "$3" -ge "$4" ] && [ "$4" -gt "$5" ] || fail "text heights do not follow the font sizes: $rows"
echo "text_fonts: ok ($rows)"
