#!/usr/bin/env python3
"""Drives an X display as a hand does: xdrive.py CMD... on $DISPLAY.
Commands: move X Y | click X Y | rclick X Y | drag X0 Y0 X1 Y1 | key NAME |
wait SECONDS | shot FILE.png | preview X0 Y0 X1 Y1 (prints what a
building's placement preview shows in the box of the display, "refused R
accepted A", as preview_colours.py reads a screenshot) | type TEXT (letters and digits; '.' as the
period key) | white X0 Y0 X1 Y1 (prints the number of white pixels of the
box of the display) | green X0 Y0 X1 Y1 (the number of pixels of the box
whose green is 30 above both red and blue: grass) |
await PATTERN [COUNT] (waits until the program's report holds COUNT lines,
default 1, that match the regular expression) | pressed (waits until the
program reports the left press of the last click or drag; it reports those
on its 800 x 600 layout) | differs X0 Y0 X1 Y1 FILE.png (waits until the box
of the display differs from the same box of a picture shot wrote, within
2,000 of the program's frames) |
hold (the world stops at the tick it has reached: no tick runs while the
frames still draw and take input; waits until the program reports it held) |
run N (the world runs N ticks from the tick it is held at, then is held
again; waits for it) | until T (the world runs up to tick T and is held
there; waits for it) | free (the world runs on at the game's pace). A run
or until carries the world on as fast as the machine computes its ticks,
drawing a frame for every ten of them, and ends early, held, where the
world leaves the game view (a victory or defeat screen). The holds go to the
program through the file $XDRIVE_HOLD, which the program reads every frame
($VALDREMARK_HOLD, the same file); a networked game is never held.
The waits read the program's report (standard error) from $XDRIVE_REPORT, as
an eye watches the screen; they judge the program by its frames: one gives
up when the program has ended ($XDRIVE_PID, the process or its time bound),
when it has run 100,000 frames since the wait began (by its progress
reports) without the line, or when the test's time runs out
($XDRIVE_DEADLINE, seconds since the epoch), and says why (exit code 3).
As "xdrive.py serve FIFO SHELL" it is the test's one driver process, while
the process SHELL lives: it reads requests from the FIFO, each one run of
the commands with the environment it names, and answers each through the
reply FIFO the request names, so a test starts Python once, not at every
step (common.inc's xdrive). A request is NUL-terminated fields: the reply
FIFO, the number N of fields that follow, then the environment as
NAME=VALUE fields, "--" and the commands' words; the answer is the exit
code, what was printed and what was said on standard error, each
NUL-terminated. Requests run at once, each in a thread of its own on a
connection of its own to its display.
"""
import ctypes, io, os, re, sys, threading, time, zlib, struct

from shots import png_box
import preview_colours

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                          ctypes.c_ulong, ctypes.c_int]
x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]


class Run:
    """One run of commands: its display connection, environment and output."""

    def __init__(self, env, out, err):
        self.env, self.out, self.err = env, out, err
        self.d = x11.XOpenDisplay(env.get("DISPLAY", "").encode() or None)
        if not self.d:
            raise SystemExit("no display")
        self.root = x11.XDefaultRootWindow(self.d)

    def close(self):
        x11.XCloseDisplay(self.d)


R = threading.local()  # the run of this thread


def say(text):
    print(text, file=R.run.out)


def complain(text):
    print(text, file=R.run.err)


def grab(x0, y0, x1, y1):
    """The box's rows of the display, each as R G B bytes."""
    d, root = R.run.d, R.run.root
    w, h = x1 - x0, y1 - y0
    img = x11.XGetImage(d, root, x0, y0, w, h, 0xFFFFFFFF, 2)
    bpl = img.contents.bytes_per_line
    raw = ctypes.string_at(img.contents.data, bpl * h)
    x11.XDestroyImage(img)
    rows = []
    for y in range(h):
        line = raw[y * bpl:y * bpl + 4 * w]
        out = bytearray(3 * w)
        out[0::3] = line[2::4]
        out[1::3] = line[1::4]
        out[2::3] = line[0::4]
        rows.append(bytes(out))
    return rows


def shot(path):
    d = R.run.d
    w, h = x11.XDisplayWidth(d, 0), x11.XDisplayHeight(d, 0)
    rows = [b"\0" + row for row in grab(0, 0, w, h)]
    def chunk(t, b):
        return struct.pack(">I", len(b)) + t + b + struct.pack(">I", zlib.crc32(t + b) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


def key(name, down=None):
    d = R.run.d
    code = x11.XKeysymToKeycode(d, x11.XStringToKeysym(name.encode()))
    if down is None:
        xtst.XTestFakeKeyEvent(d, code, 1, 0); x11.XFlush(d); time.sleep(0.08)
        xtst.XTestFakeKeyEvent(d, code, 0, 0)
    else:
        xtst.XTestFakeKeyEvent(d, code, down, 0)
    x11.XFlush(d)


AWAIT_FRAMES = 100000
# What the program draws for the pointer (a hint, a highlight) shows in the
# next frame or two: a change of the screen is given 2,000.
DIFFERS_FRAMES = 2000
FRAME = re.compile(r" frame (\d+)")
PRESS = re.compile(r"^autotest: press ", re.M)


def report():
    try:
        with open(R.run.env["XDRIVE_REPORT"], errors="replace") as f:
            return f.read()
    except (KeyError, OSError):
        raise SystemExit("xdrive: no report to wait on ($XDRIVE_REPORT)")


def last_frame(text):
    found = FRAME.findall(text[-8192:])
    return int(found[-1]) if found else 0


def ended():
    pid = R.run.env.get("XDRIVE_PID")
    if not pid:
        return False
    try:
        with open("/proc/%s/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] in "ZX"
    except OSError:
        return True


def await_lines(rx, count, what):
    await_until(lambda text: len(rx.findall(text)) >= count, what)


def await_until(seen, what, frames=AWAIT_FRAMES):
    deadline = float(R.run.env.get("XDRIVE_DEADLINE", "0") or 0)
    start = None
    pause = 0.01
    while True:
        # What bounds the wait is read before the report and the screen,
        # so that what came before the bound passed is always seen.
        gone, late = ended(), deadline and time.time() > deadline
        text = report()
        if seen(text):
            return
        frame = last_frame(text)
        start = frame if start is None else start
        why = None
        if gone:
            why = "the program ended"
        elif frame - start > frames:
            why = "the program ran %d frames (to frame %d)" % (frame - start, frame)
        elif late:
            why = "the test's time ran out (the program at frame %d)" % frame
        if why:
            complain("xdrive: waited for %s: %s" % (what, why))
            raise SystemExit(3)
        time.sleep(pause)
        pause = min(pause * 1.5, 0.1)


HELD = re.compile(r"^autotest: held at tick (\d+)$", re.M)


def hold_path():
    path = R.run.env.get("XDRIVE_HOLD")
    if not path:
        raise SystemExit("xdrive: no hold file ($XDRIVE_HOLD)")
    return path


def hold_order(text):
    """Gives the program the hold order TEXT (in one piece: written beside, then moved)."""
    path = hold_path()
    with open(path + ".new", "w") as f:
        f.write(text + "\n")
    os.replace(path + ".new", path)


def last_order():
    try:
        with open(R.run.env.get("XDRIVE_HOLD", ""), errors="replace") as f:
            return f.read().strip()
    except OSError:
        return ""


def held_at(order, what):
    """Gives the order and waits for the hold it brings; returns its tick."""
    before = len(HELD.findall(report()))
    hold_order(order)
    await_until(lambda text: len(HELD.findall(text)) > before, what)
    return int(HELD.findall(report())[-1])


def hold():
    return held_at("hold %d" % time.time_ns(), "the world held")


def run(args):
    """Carries out the commands of one run on R.run's display."""
    d, root = R.run.d, R.run.root
    presses = None
    i = 0
    while i < len(args):
        c = args[i]
        if c == "move":
            xtst.XTestFakeMotionEvent(d, -1, int(args[i + 1]), int(args[i + 2]), 0); x11.XFlush(d); i += 3
            time.sleep(0.15)
        elif c in ("click", "rclick"):
            b = 1 if c == "click" else 3
            if b == 1 and R.run.env.get("XDRIVE_REPORT"):
                presses = len(PRESS.findall(report()))
            xtst.XTestFakeMotionEvent(d, -1, int(args[i + 1]), int(args[i + 2]), 0); x11.XFlush(d); time.sleep(0.2)
            xtst.XTestFakeButtonEvent(d, b, 1, 0); x11.XFlush(d); time.sleep(0.12)
            xtst.XTestFakeButtonEvent(d, b, 0, 0); x11.XFlush(d); time.sleep(0.3); i += 3
        elif c == "drag":
            x0, y0, x1, y1 = map(int, args[i + 1:i + 5])
            if R.run.env.get("XDRIVE_REPORT"):
                presses = len(PRESS.findall(report()))
            xtst.XTestFakeMotionEvent(d, -1, x0, y0, 0); x11.XFlush(d); time.sleep(0.2)
            xtst.XTestFakeButtonEvent(d, 1, 1, 0); x11.XFlush(d); time.sleep(0.2)
            for k in range(1, 11):
                xtst.XTestFakeMotionEvent(d, -1, x0 + (x1 - x0) * k // 10, y0 + (y1 - y0) * k // 10, 0); x11.XFlush(d)
                time.sleep(0.05)
            xtst.XTestFakeButtonEvent(d, 1, 0, 0); x11.XFlush(d); time.sleep(0.3); i += 5
        elif c == "key":
            key(args[i + 1]); time.sleep(0.3); i += 2
        elif c == "type":
            for ch in args[i + 1]:
                key({".": "period", " ": "space"}.get(ch, ch)); time.sleep(0.05)
            i += 2
        elif c == "white" or c == "green":
            x0, y0, x1, y1 = map(int, args[i + 1:i + 5])
            n = 0
            for row in grab(x0, y0, x1, y1):
                for x in range(0, len(row), 3):
                    r, g, b = row[x], row[x + 1], row[x + 2]
                    if c == "white" and b > 240 and g > 240 and r > 240:
                        n += 1
                    elif c == "green" and g > r + 30 and g > b + 30:
                        n += 1
            say(n)
            i += 5
        elif c == "await":
            count, step = 1, 2
            if i + 2 < len(args) and args[i + 2].isdigit():
                count, step = int(args[i + 2]), 3
            await_lines(re.compile(args[i + 1], re.M), count, "'%s' (%d)" % (args[i + 1], count))
            i += step
        elif c == "differs":
            x0, y0, x1, y1 = map(int, args[i + 1:i + 5])
            ref = png_box(args[i + 5], x0, y0, x1, y1)
            await_until(lambda text: grab(x0, y0, x1, y1) != ref,
                        "the box %d,%d-%d,%d to differ from %s" % (x0, y0, x1, y1, args[i + 5]), DIFFERS_FRAMES)
            i += 6
        elif c == "pressed":
            if presses is None:
                raise SystemExit("xdrive: pressed without a click before it")
            await_lines(PRESS, presses + 1, "the press of the last click")
            i += 1
        elif c == "hold":
            hold(); i += 1
        elif c == "run" or c == "until":
            n = int(args[i + 1])
            target = n
            if c == "run":
                # From the tick the world is held at (held first when it runs).
                found = HELD.findall(report())
                held = found and not last_order().startswith("free") and last_order() != ""
                target += int(found[-1]) if held else hold()
            held_at("tick %d %d" % (target, time.time_ns()), "the world held at tick %d" % target)
            i += 2
        elif c == "free":
            hold_order("free"); i += 1
        elif c == "wait":
            time.sleep(float(args[i + 1])); i += 2
        elif c == "preview":
            x0, y0, x1, y1 = map(int, args[i + 1:i + 5])
            say("refused %d accepted %d" % preview_colours.count(grab(x0, y0, x1, y1)))
            i += 5
        elif c == "shot":
            shot(args[i + 1]); i += 2
        else:
            raise SystemExit("unknown command " + c)


def run_with(env, args, out, err):
    """One run with its environment; its exit code."""
    code = 0
    try:
        R.run = Run(env, out, err)
        try:
            run(args)
        finally:
            R.run.close()
    except SystemExit as e:
        code = e.code if isinstance(e.code, int) else 1
        if e.code is not None and not isinstance(e.code, int):
            print(e.code, file=err)
    except Exception as e:  # a fault of the driver itself: said, and the run fails
        print("xdrive: %s: %s" % (type(e).__name__, e), file=err)
        code = 1
    return code


def answer(fields):
    """Runs one request (see the docstring) and answers through its reply FIFO."""
    reply, words = fields[0], fields[2:]
    split = words.index("--")
    env = dict(w.split("=", 1) for w in words[:split])
    out, err = io.StringIO(), io.StringIO()
    code = run_with(env, words[split + 1:], out, err)
    data = ("%d\0%s\0%s\0" % (code, out.getvalue(), err.getvalue())).encode()
    try:
        fd = os.open(reply, os.O_WRONLY | os.O_NONBLOCK)
    except OSError:
        return  # the asker is gone
    try:
        os.set_blocking(fd, True)
        os.write(fd, data)
    except OSError:
        pass
    finally:
        os.close(fd)


def alive(pid):
    try:
        os.kill(pid, 0)
        return True
    except ProcessLookupError:
        return False
    except PermissionError:
        return True


def serve(path, shell):
    """Reads requests from the FIFO until the test's shell (process SHELL)
    has ended, or the FIFO's last writer closed it."""
    import select
    fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
    buf = b""
    while True:
        if not select.select([fd], [], [], 1.0)[0]:
            if not alive(shell):
                break
            continue
        try:
            chunk = os.read(fd, 65536)
        except BlockingIOError:
            continue
        if not chunk:
            break
        buf += chunk
        while True:
            fields = buf.split(b"\0")
            if len(fields) < 3:
                break
            n = int(fields[1])
            if len(fields) < n + 3:
                break
            request = [f.decode("utf-8", "replace") for f in fields[:n + 2]]
            buf = b"\0".join(fields[n + 2:])
            threading.Thread(target=answer, args=(request,), daemon=True).start()


if __name__ == "__main__":
    if sys.argv[1:2] == ["serve"]:
        serve(sys.argv[2], int(sys.argv[3]))
    else:
        sys.exit(run_with(dict(os.environ), sys.argv[1:], sys.stdout, sys.stderr))
