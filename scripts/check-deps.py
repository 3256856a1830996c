#!/usr/bin/env python3
"""Every program and library the tests run or load is installed by scripts/install-deps.sh.

Usage: scripts/check-deps.py [TREE]   (default: the tree this script is in)

What the tests need is read from the tree:
  - the commands of every shell script under tests/ and scripts/ (but the
    installer itself and the planted tree of this check's own test): the first word of each simple command, through
    command substitutions, `timeout`, `xargs`, `env`, `exec`, `sh -c '...'`
    and here-documents written to a .sh file or run by a shell;
  - the libraries Python test drivers load (ctypes.CDLL, cdll.LoadLibrary,
    ctypes.util.find_library) and the modules they import, and the programs
    they start (subprocess);
  - the programs C++ code under src/, tools/, tests/ and bench/ starts by name
    (std::system, popen, posix_spawnp, execlp, execvp) and the libraries tests
    and tools load with dlopen. posix_spawn, execv and execve take the path of
    one of the build's own programs. The machine probe's dlopen of libGL is a
    measurement of the machine, not a need.
A process start whose program is not a string literal in the call is an
error: the check could not tell what it runs.

Each need is found on this machine (PATH, the linker's cache, Python's
import path), and the Debian package that holds it must be one install-deps
names, one of their dependencies (as apt resolves them), or one every Debian
system has (Essential, or of priority "required"). Every need that fails is
printed on its own line; the exit code is 1 when there is one.
"""
import importlib.util
import os
import re
import shutil
import subprocess
import sys

BUILTINS = set("""
: . [ alias bg bind break builtin caller cd command compgen complete compopt continue declare dirs disown
echo enable eval exec exit export false fc fg getopts hash help history jobs kill let local logout mapfile
popd printf pushd pwd read readarray readonly return set shift shopt source suspend test times trap true
type typeset ulimit umask unalias unset wait
""".split())
KEYWORDS_COMMAND = {"if", "then", "else", "elif", "while", "until", "do", "!", "{", "time"}
KEYWORDS_END = {"fi", "done", "}", "esac"}
NAME_RE = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
ASSIGN_RE = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])?\+?=")


class Word:
    """A shell word: its literal text (quotes removed), whether any part of
    it is an expansion, and whether it was quoted at all."""

    def __init__(self):
        self.text = ""
        self.expanded = False
        self.quoted = False
        self.parts = 0
        self.prefix = ""  # the plain text before the first quote or expansion
        self.plain = True


class ShellScanner:
    """Finds the commands of a shell text. Records (line, command) pairs."""

    def __init__(self, origin, needs, functions):
        self.origin = origin
        self.needs = needs
        self.functions = functions

    def scan(self, text, line=1):
        self.s = text
        self.i = 0
        self.line = line
        self.tokens = []
        self.heredocs = []
        self.tokenize()
        self.parse()

    # --- tokens: ("word", Word, line) or ("op", text, line) ---

    def tokenize(self):
        s = self.s
        while self.i < len(s):
            c = s[self.i]
            if c == "\n":
                self.tokens.append(("op", "\n", self.line))
                self.line += 1
                self.i += 1
                if self.heredocs:
                    self.read_heredocs()
            elif c in " \t":
                self.i += 1
            elif c == "\\" and s.startswith("\\\n", self.i):
                self.i += 2
                self.line += 1
            elif c == "#":
                while self.i < len(s) and s[self.i] != "\n":
                    self.i += 1
            elif s.startswith("((", self.i):
                # An arithmetic command, or a for loop's head: no commands.
                end = self.matching(self.i)
                self.line += s.count("\n", self.i, end)
                self.tokens.append(("word", self.arith_word(), self.line))
                self.i = end + 1
            elif s.startswith(";;", self.i) or s.startswith("&&", self.i) or s.startswith("||", self.i):
                self.tokens.append(("op", s[self.i:self.i + 2], self.line))
                self.i += 2
            elif c in ";|&()":
                self.tokens.append(("op", c, self.line))
                self.i += 1
            elif c in "<>" or (c.isdigit() and re.match(r"\d+[<>]", s[self.i:])):
                m = re.match(r"\d*(<<<|<<-|<<|>>|<&|>&|<>|>\||<|>)", s[self.i:])
                op = m.group(1)
                self.i += len(m.group(0))
                self.skip_blanks()
                target = self.read_word()
                if op in ("<<", "<<-"):
                    self.heredocs.append((target.text, op == "<<-", len(self.tokens)))
                self.tokens.append(("redirect", (op, target), self.line))
            else:
                w = self.read_word()
                self.tokens.append(("word", w, self.line))

    @staticmethod
    def arith_word():
        w = Word()
        w.text = "(( ))"
        w.expanded = True
        return w

    def skip_blanks(self):
        while self.i < len(self.s) and self.s[self.i] in " \t":
            self.i += 1

    def read_heredocs(self):
        for delimiter, strip, at in self.heredocs:
            body = []
            start = self.line
            while self.i < len(self.s):
                end = self.s.find("\n", self.i)
                end = len(self.s) if end < 0 else end
                raw = self.s[self.i:end]
                self.i = min(end + 1, len(self.s))
                self.line += 1
                if (raw.lstrip("\t") if strip else raw) == delimiter:
                    break
                body.append(raw)
            self.tokens.append(("heredoc", ("\n".join(body) + "\n", start, at), self.line))
        self.heredocs = []

    def read_word(self):
        w = Word()
        s = self.s
        while self.i < len(s):
            c = s[self.i]
            if c == "(" and w.plain and w.prefix.endswith("=") and ASSIGN_RE.match(w.prefix):
                # An array's assignment, NAME=(WORDS): its words are no
                # commands, but their substitutions are read as any word's.
                self.i += 1
                while self.i < len(s) and s[self.i] != ")":
                    if s[self.i] == "\n":
                        self.line += 1
                    if s[self.i] in " \t\n" or self.read_word().parts == 0:
                        self.i += 1
                w.text += "()"
                w.parts += 1
                w.plain = False
                self.i += 1
                continue
            if c in " \t\n;|&()<>":
                break
            w.parts += 1
            if c == "'":
                end = s.find("'", self.i + 1)
                end = len(s) if end < 0 else end
                w.text += s[self.i + 1:end]
                self.line += s.count("\n", self.i, end)
                w.quoted = True
                self.i = end + 1
            elif c == '"':
                w.quoted = True
                self.i += 1
                while self.i < len(s) and s[self.i] != '"':
                    if s[self.i] == "\\" and self.i + 1 < len(s):
                        w.text += s[self.i + 1]
                        self.i += 2
                    elif s[self.i] == "$" or s[self.i] == "`":
                        self.read_expansion(w)
                    else:
                        if s[self.i] == "\n":
                            self.line += 1
                        w.text += s[self.i]
                        self.i += 1
                self.i += 1
            elif c == "\\":
                w.text += s[self.i + 1:self.i + 2]
                self.i += 2
            elif c == "$" or c == "`":
                self.read_expansion(w)
            else:
                w.text += c
                if w.plain:
                    w.prefix += c
                self.i += 1
                continue
            w.plain = False
        return w

    def read_expansion(self, w):
        """$name, ${...}, $((...)), $(...) or `...`: a command substitution's
        text is scanned as a script of its own."""
        s = self.s
        w.expanded = True
        if s[self.i] == "`":
            end = s.find("`", self.i + 1)
            end = len(s) if end < 0 else end
            self.sub_scan(s[self.i + 1:end])
            self.i = end + 1
        elif s.startswith("$((", self.i):
            self.i = self.matching(self.i + 1) + 1
        elif s.startswith("$(", self.i):
            end = self.matching(self.i + 1)
            self.sub_scan(s[self.i + 2:end])
            self.i = end + 1
        elif s.startswith("${", self.i):
            end = s.find("}", self.i)
            self.i = len(s) if end < 0 else end + 1
        else:
            self.i += 1
            m = re.match(r"[A-Za-z_][A-Za-z0-9_]*|[0-9#?$!@*-]", s[self.i:])
            if m:
                self.i += len(m.group(0))
        w.text += "\0"

    def matching(self, at):
        """The index of the parenthesis that closes the one at `at`,
        passing over quotes."""
        s = self.s
        depth = 0
        i = at
        while i < len(s):
            c = s[i]
            if c == "'":
                i = s.find("'", i + 1)
                if i < 0:
                    return len(s)
            elif c == "\\":
                i += 1
            elif c == "(":
                depth += 1
            elif c == ")":
                depth -= 1
                if depth == 0:
                    return i
            i += 1
        return len(s)

    def sub_scan(self, text):
        ShellScanner(self.origin, self.needs, self.functions).scan(text, self.line)

    # --- commands ---

    def parse(self):
        t = self.tokens
        n = len(t)
        k = 0
        command_position = True
        case_state = []  # per open case: "head", "pattern" or "body"
        words = []  # the words of the current simple command
        redirects = []
        while k < n:
            kind, value, line = t[k]
            if kind == "op":
                if value == ";;" and case_state:
                    case_state[-1] = "pattern"
                elif value == ")" and case_state and case_state[-1] == "pattern":
                    case_state[-1] = "body"
                self.finish(words, redirects)
                words, redirects = [], []
                command_position = True
                k += 1
                continue
            if kind == "redirect":
                redirects.append(value)
                k += 1
                continue
            if kind == "heredoc":
                body, start, at = value
                self.heredoc(body, start, at)
                k += 1
                continue
            w = value
            if case_state and case_state[-1] == "head":
                if w.text == "in":
                    case_state[-1] = "pattern"
                k += 1
                continue
            if case_state and case_state[-1] == "pattern":
                if w.text == "esac" and not w.quoted:
                    case_state.pop()
                k += 1
                continue
            if command_position and ASSIGN_RE.match(w.prefix):
                k += 1
                continue
            if command_position and not w.quoted:
                if w.text == "case":
                    case_state.append("head")
                    k += 1
                    continue
                if w.text == "esac" and case_state:
                    case_state.pop()
                    k += 1
                    continue
                if w.text in ("for", "select"):
                    # for NAME [in WORDS]; do: the words are no commands.
                    while k < n and not (t[k][0] == "op" and t[k][1] in (";", "\n")):
                        k += 1
                    continue
                if w.text == "[[":
                    while k < n and not (t[k][0] == "word" and t[k][1].text == "]]"):
                        k += 1
                    k += 1
                    command_position = False
                    continue
                if w.text in KEYWORDS_COMMAND or w.text in KEYWORDS_END:
                    k += 1
                    continue
                if w.text == "function":
                    if k + 1 < n and t[k + 1][0] == "word":
                        self.functions.add(t[k + 1][1].text)
                    k += 2
                    continue
                # name() { ... }
                if (NAME_RE.match(w.text) or re.match(r"^[A-Za-z_][A-Za-z0-9_-]*$", w.text)) and k + 2 < n \
                        and t[k + 1][:2] == ("op", "(") and t[k + 2][:2] == ("op", ")"):
                    self.functions.add(w.text)
                    k += 3
                    continue
            words.append((w, line))
            command_position = False
            k += 1
        self.finish(words, redirects)

    def heredoc(self, body, start, at):
        # The command the here-document belongs to: the words before it.
        j = at - 1
        words = []
        target = ""
        while j >= 0 and self.tokens[j][0] != "op":
            if self.tokens[j][0] == "word":
                words.insert(0, self.tokens[j][1].text)
            elif self.tokens[j][0] == "redirect" and self.tokens[j][1][0] in (">", ">>"):
                target = self.tokens[j][1][1].text
            j -= 1
        for k in range(at + 1, len(self.tokens)):
            kind, value, _ = self.tokens[k]
            if kind == "op":
                break
            if kind == "redirect" and value[0] in (">", ">>"):
                target = value[1].text
            if kind == "word":
                words.append(value.text)
        command = words[0] if words else ""
        if command in ("bash", "sh") or (command == "cat" and target.endswith(".sh")):
            ShellScanner(self.origin, self.needs, self.functions).scan(body, start)

    def finish(self, words, redirects):
        while words:
            w, line = words[0]
            if w.expanded:
                return  # "$PROGRAM", "$check": the build's own programs and scripts
            name = w.text
            rest = [x[0] for x in words[1:]]
            if FD_VARIABLE_RE.match(name):
                words = words[1:]  # "exec {fd}>FILE": the file's descriptor goes to the variable
                continue
            if name in ("exec", "nohup", "nice", "setsid", "stdbuf", "builtin"):
                words = words[1:]
                while words and words[0][0].text.startswith("-"):
                    words = words[1:]
                continue
            if name == "command":
                words = words[1:]
                while words and words[0][0].text.startswith("-"):
                    words = words[1:]
                continue
            if name == "timeout":
                words = words[1:]
                while words and words[0][0].text.startswith("-"):
                    words = words[1:]
                self.add(line, "timeout")
                words = words[1:]  # the duration
                continue
            if name == "env":
                self.add(line, "env")
                words = words[1:]
                while words and (words[0][0].text.startswith("-") or ASSIGN_RE.match(words[0][0].text)):
                    words = words[1:]
                continue
            if name == "xargs":
                self.add(line, "xargs")
                words = words[1:]
                while words and words[0][0].text.startswith("-"):
                    opt = words[0][0].text
                    words = words[1:]
                    if opt in ("-P", "-L", "-n", "-s", "-I", "-d", "-E", "-a") and words:
                        words = words[1:]
                continue
            if name in ("sh", "bash", "dash") and len(rest) >= 2 and rest[0].text == "-c":
                self.add(line, name)
                self.sub_scan_at(rest[1].text, line)
                return
            if name in BUILTINS or name in self.functions or name == "":
                return
            if "/" in name and not name.startswith("/"):
                return  # a script or program of the tree
            self.add(line, name)
            return

    def sub_scan_at(self, text, line):
        ShellScanner(self.origin, self.needs, self.functions).scan(text, line)

    def add(self, line, name):
        self.needs.append(("command", name, f"{self.origin}:{line}"))


def shell_needs(path, rel, needs):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    scanner = ShellScanner(rel, [], set())
    # Functions are known before they are used (a helper file defines them
    # for the scripts that source it): two passes.
    scanner.scan(text)
    found = []
    ShellScanner(rel, found, scanner.functions | SHARED_FUNCTIONS).scan(text)
    needs.extend(found)


SHARED_FUNCTIONS = set()
# A redirection's descriptor named by a variable ({fd}>FILE), not a command.
FD_VARIABLE_RE = re.compile(r"^\{[A-Za-z_][A-Za-z0-9_]*\}$")


def python_needs(path, rel, needs):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    for m in re.finditer(r"(?:CDLL|cdll\.LoadLibrary|LoadLibrary)\(\s*[rb]?[\"']([^\"']+)[\"']", text):
        needs.append(("library", m.group(1), f"{rel}:{text.count(chr(10), 0, m.start()) + 1}"))
    for m in re.finditer(r"find_library\(\s*[\"']([^\"']+)[\"']", text):
        needs.append(("library", "lib" + m.group(1) + ".so", f"{rel}:{text.count(chr(10), 0, m.start()) + 1}"))
    for m in re.finditer(r"subprocess\.\w+\(\s*\[\s*[\"']([^\"']+)[\"']", text):
        needs.append(("command", m.group(1), f"{rel}:{text.count(chr(10), 0, m.start()) + 1}"))
    for m in re.finditer(r"^\s*(?:import\s+([\w., ]+)|from\s+(\w+)[\w.]*\s+import\b)", text, re.M):
        names = m.group(1).split(",") if m.group(1) else [m.group(2)]
        for name in names:
            name = name.strip().split(" ")[0].split(".")[0]
            # A module beside the script is the tree's own (Python finds it
            # in the script's folder first).
            if name and not os.path.exists(os.path.join(os.path.dirname(path), name + ".py")):
                needs.append(("module", name, f"{rel}:{text.count(chr(10), 0, m.start()) + 1}"))


SPAWN_RE = re.compile(r"(std::system|::system|\bsystem|\bpopen|\bposix_spawnp|\bexeclp|\bexecvp|\bexecvpe|\bdlopen)\s*\(")


def cpp_needs(path, rel, needs, errors, loads):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    if not re.search(r"system|popen|spawnp|exec[lv]p|dlopen", text):
        return
    code = re.sub(r"//[^\n]*", lambda m: " " * len(m.group(0)), text)
    for m in SPAWN_RE.finditer(code):
        call = m.group(1)
        before = code[:m.start()].rstrip()[-1:]
        if before in (".", ">", ":", ",") and not call.endswith("::system"):
            continue  # a member, another namespace's function or a member's initialiser
        # Declarations and definitions of such functions are no calls.
        line_start = code.rfind("\n", 0, m.start()) + 1
        head = code[line_start:m.start()]
        if re.search(r"\b(void|int|bool|auto|FILE\s*\*|pid_t)\s*$", head):
            continue
        end = m.end()
        depth = 1
        token = re.compile(r'"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'|[()]')
        while depth > 0:
            t = token.search(code, end)
            if t is None:
                end = len(code) + 1
                break
            end = t.end()
            if t.group(0) == "(":
                depth += 1
            elif t.group(0) == ")":
                depth -= 1
        args = code[m.end():end - 1]
        where_line = text.count("\n", 0, m.start()) + 1
        where = f"{rel}:{where_line}"
        literal = re.search(r'"((?:[^"\\]|\\.)*)"', args)
        if call == "dlopen":
            if not loads:
                continue
            if literal:
                needs.append(("library", literal.group(1), where))
            else:
                errors.append(f"{where} loads a library whose name is not a string literal in the call")
            continue
        if not literal:
            errors.append(f"{where} starts a program whose name is not a string literal in the call ({call})")
            continue
        words = literal.group(1).split()
        if not words:
            errors.append(f"{where} starts an empty command")
            continue
        if call in ("std::system", "system", "popen"):
            ShellScanner(rel, needs, set()).scan(literal.group(1).replace("\\\"", '"'), where_line)
        else:
            needs.append(("command", words[0], where))


def walk(root, folders, suffixes):
    for folder in folders:
        base = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith("."))
            for name in sorted(filenames):
                if name.endswith(suffixes):
                    path = os.path.join(dirpath, name)
                    yield path, os.path.relpath(path, root)


def installer_packages(root):
    out = subprocess.run(["bash", os.path.join(root, "scripts/install-deps.sh"), "--list"], capture_output=True,
                         text=True)
    if out.returncode != 0:
        return None
    return [p for p in out.stdout.split() if p]


def closure(packages):
    """The installed packages install-deps' list pulls in: Depends and
    Pre-Depends, recursively, each through the installed packages that
    satisfy it (an alternative or a virtual package's providers)."""
    out = subprocess.run(["dpkg-query", "-W", "-f", "${Package}\t${db:Status-Abbrev}\t${Pre-Depends}, ${Depends}\t${Provides}\n"],
                         capture_output=True, text=True).stdout
    depends = {}
    providers = {}
    for line in out.splitlines():
        parts = line.split("\t")
        if len(parts) != 4 or not parts[1].startswith("ii"):
            continue
        name = parts[0]
        depends[name] = [[re.split(r"[\s:(]", alt.strip())[0] for alt in group.split("|")]
                         for group in parts[2].split(",") if group.strip()]
        providers.setdefault(name, set()).add(name)
        for virtual in parts[3].split(","):
            if virtual.strip():
                providers.setdefault(re.split(r"[\s(]", virtual.strip())[0], set()).add(name)
    names = set()
    closure.missing = [p for p in packages if p not in depends]
    todo = [p for p in packages if p in depends]
    while todo:
        p = todo.pop()
        if p in names:
            continue
        names.add(p)
        for group in depends[p]:
            for alt in group:
                todo.extend(providers.get(alt, ()))
    return names


def owners(paths):
    """The Debian package that holds each path (resolving links and the
    merged /bin and /usr/bin), or None."""
    candidates = {}
    for p in paths:
        c = [p, os.path.realpath(p)]
        for x in list(c):
            if x.startswith("/usr/bin/") or x.startswith("/usr/sbin/") or x.startswith("/usr/lib/"):
                c.append(x[4:])
            elif x.startswith("/bin/") or x.startswith("/sbin/") or x.startswith("/lib/"):
                c.append("/usr" + x)
        candidates[p] = list(dict.fromkeys(c))
    everything = sorted({x for c in candidates.values() for x in c})
    found = {}
    if everything:
        out = subprocess.run(["dpkg-query", "-S"] + everything, capture_output=True, text=True)
        for line in out.stdout.splitlines():
            m = re.match(r"^([^:,]+)(?::[^:,]+)?(?:, [^:]+)*: (.+)$", line)
            if m:
                found.setdefault(m.group(2), m.group(1))
    return {p: next((found[x] for x in candidates[p] if x in found), None) for p in paths}


def base_packages(names):
    """Those of the packages every Debian system has: Essential or of
    priority required."""
    out = subprocess.run(["dpkg-query", "-W", "-f", "${Package}\t${Essential}\t${Priority}\n"] + sorted(names),
                         capture_output=True, text=True)
    base = set()
    for line in out.stdout.splitlines():
        parts = line.split("\t")
        if len(parts) == 3 and (parts[1] == "yes" or parts[2] == "required"):
            base.add(parts[0].split(":")[0])
    return base


def library_path(name):
    """The library's file from the linker's cache, this machine's kind first."""
    machine = {"x86_64": "x86-64", "aarch64": "AArch64"}.get(os.uname().machine, "")
    out = subprocess.run(["ldconfig", "-p"], capture_output=True, text=True).stdout
    found = []
    for line in out.splitlines():
        m = re.match(r"^\s*(\S+) \(([^)]*)\) => (\S+)$", line)
        if m and m.group(1) == name:
            found.append((machine == "" or machine not in m.group(2), m.group(3)))
    return sorted(found)[0][1] if found else None


MODULE_QUERY = """
import importlib.util, sys
for name in sys.argv[1:]:
    origin = ""
    if name not in sys.builtin_module_names:
        try:
            spec = importlib.util.find_spec(name)
        except (ImportError, ValueError):
            spec = None
        origin = "-" if spec is None else (spec.origin if spec.origin not in (None, "built-in", "frozen") else "")
    print(name + "\t" + origin)
"""


def module_paths(names):
    """Where the system's Python (the one Debian installs as python3) finds
    each module: "" for one built into it, None for one it lacks."""
    python = next((p for p in ("/usr/bin/python3", "/bin/python3") if os.path.exists(p)), None)
    if python is None:
        return {n: None for n in names}
    out = subprocess.run([python, "-c", MODULE_QUERY] + sorted(names), capture_output=True, text=True).stdout
    found = {}
    for line in out.splitlines():
        name, _, origin = line.partition("\t")
        found[name] = None if origin == "-" else origin
    return {n: found.get(n) for n in names}


def command_paths(name):
    """The places a command is looked for: PATH first, then Debian's own
    folders (a PATH entry of the user's may come first with its own copy)."""
    if name.startswith("/"):
        return [name] if os.path.exists(name) else []
    paths = []
    first = shutil.which(name)
    if first:
        paths.append(first)
    for folder in ("/usr/bin", "/bin", "/usr/sbin", "/sbin"):
        p = os.path.join(folder, name)
        if os.path.exists(p) and os.access(p, os.X_OK):
            paths.append(p)
    return list(dict.fromkeys(paths))


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    needs = []
    errors = []
    # The functions the helper files define are known to the scripts that source them.
    for path, rel in walk(root, ["tests"], (".inc",)):
        scanner = ShellScanner(rel, [], set())
        with open(path, encoding="utf-8", errors="replace") as f:
            scanner.scan(f.read())
        SHARED_FUNCTIONS.update(scanner.functions)
    for path, rel in walk(root, ["tests", "scripts"], (".sh", ".inc")):
        if rel in (os.path.join("scripts", "install-deps.sh"), os.path.join("tests", "tools", "check_deps.sh")):
            continue  # the installer itself; this check's own test, whose planted tree needs what is missing
        shell_needs(path, rel, needs)
    for path, rel in walk(root, ["tests", "scripts", "tools"], (".py",)):
        if os.path.abspath(path) == os.path.abspath(__file__):
            continue
        python_needs(path, rel, needs)
    for folder, loads in (("src", False), ("tools", True), ("tests", True), ("bench", True)):
        for path, rel in walk(root, [folder], (".cpp", ".h", ".cc")):
            cpp_needs(path, rel, needs, errors, loads)

    packages = installer_packages(root)
    if packages is None:
        print("check-deps: scripts/install-deps.sh --list failed")
        return 1
    installed = closure(packages)

    # Where each need is on this machine: the first place a package holds,
    # else the first place it is found.
    places = {}
    modules = module_paths({name for kind, name, _ in needs if kind == "module"})
    for kind, name, where in needs:
        key = (kind, name)
        if key in places:
            continue
        if kind == "command":
            places[key] = command_paths(name)
        elif kind == "library":
            p = library_path(name)
            places[key] = [p] if p else []
        else:
            places[key] = [] if modules[name] is None else [modules[name]]
    owner = owners(sorted({p for ps in places.values() for p in ps if p}))
    located = {}
    for key, ps in places.items():
        if ps == [""]:
            located[key] = ""
            continue
        held = [p for p in ps if owner.get(p)]
        located[key] = held[0] if held else (ps[0] if ps else None)
    base = base_packages({o for o in owner.values() if o})

    what = {"command": "runs", "library": "loads", "module": "imports"}
    reported = set()
    for kind, name, where in needs:
        path = located[(kind, name)]
        if path == "":
            continue  # a module built into Python
        key = (kind, name, where.split(":")[0])
        if key in reported:
            continue
        if path is None:
            reported.add(key)
            missing = ""
            if closure.missing:
                missing = f" (of its packages {', '.join(closure.missing)} not installed here)"
            errors.append(f"{where} {what[kind]} {name}, which is not on this machine: "
                          f"scripts/install-deps.sh installs nothing that holds it{missing}")
            continue
        package = owner.get(path)
        if package is None:
            reported.add(key)
            errors.append(f"{where} {what[kind]} {name} ({path}), which no Debian package holds")
            continue
        if package in installed or package in base:
            continue
        reported.add(key)
        errors.append(f"{where} {what[kind]} {name} ({path}, package {package}), "
                      f"which scripts/install-deps.sh does not install")
    for e in errors:
        print(e)
    if errors:
        print(f"check-deps: {len(errors)} need(s) not installed by scripts/install-deps.sh")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
