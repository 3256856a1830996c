#!/usr/bin/env python3
"""What a building's placement preview shows in a box of a screenshot, read
as a player reads it: preview_colours.py FILE X0 Y0 X1 Y1 prints
"refused R accepted A": R the pixels of the refusal's colours (the red of
the cells where the building may not stand, the red of the outline round a
refused building), A those of the yellow outline round a building that may
stand there. The colours are the game's own, as the display shows them;
the ground's reds and yellows (bricks, roofs, crops) are none of them.
The box leaves out its right and bottom edges. xdrive.py's preview reads
the display itself the same way (count)."""
import sys

REFUSED = ((231, 32, 24), (255, 32, 33))
ACCEPTED = ((255, 235, 0),)


def near(p, colours):
    return any(all(abs(c - k) <= 10 for c, k in zip(p, want)) for want in colours)


def count(rows):
    """(refused, accepted) of a box given as rows of R G B bytes."""
    refused = accepted = 0
    kinds = {}  # each colour judged once: a screen holds few
    for row in rows:
        for x in range(0, len(row), 3):
            p = row[x:x + 3]
            kind = kinds.get(p)
            if kind is None:
                kind = kinds[p] = 1 if near(p, REFUSED) else 2 if near(p, ACCEPTED) else 0
            if kind == 1:
                refused += 1
            elif kind == 2:
                accepted += 1
    return refused, accepted


if __name__ == "__main__":
    from shots import png_box
    print("refused %d accepted %d" % count(png_box(sys.argv[1], *map(int, sys.argv[2:6]))))
