#!/usr/bin/env python3
"""What a building's placement preview shows in a box of a screenshot, read
as a player reads it: preview_colours.py FILE X0 Y0 X1 Y1 prints
"refused R accepted A": R the pixels of the refusal's colours (the red of
the cells where the building may not stand, the red of the outline round a
refused building), A those of the yellow outline round a building that may
stand there. The colours are the game's own, as the display shows them;
the ground's reds and yellows (bricks, roofs, crops) are none of them.
The box leaves out its right and bottom edges."""
import sys

from shots import pixels

REFUSED = ((231, 32, 24), (255, 32, 33))
ACCEPTED = ((255, 235, 0),)


def near(p, colours):
    return any(all(abs(c - k) <= 10 for c, k in zip(p, want)) for want in colours)


path, box = sys.argv[1], list(map(int, sys.argv[2:6]))
refused = accepted = 0
for p in pixels(path, *box):
    if near(p, REFUSED):
        refused += 1
    elif near(p, ACCEPTED):
        accepted += 1
print("refused %d accepted %d" % (refused, accepted))
