#!/usr/bin/env python3
"""Writes the benchmark's sources: ZEL macro sources of given shapes and sizes, and beside
each one a Lua source of comparable work (as many functions, statements and operators), so
that luac5.4 compiles "the same program".

    gen.py OUTDIR [--files N] [--seed S]

Shapes (each NAME.s with NAME.lua beside it):

  large     many small procedures (about 133 KB, 440 procedures), a typical big macro file
  oneproc   one procedure of 20 statements (about 4 KB), a macro compiled from the editor
  empty     an empty procedure: what start-up and writing cost
  longexpr  a few procedures made of very long and deeply nested expressions
  keys      a big key section: top-level key assignments and several key definition sets
  menus     a big menu section: many menus with many entries, and a menu bar
  many/     N small sources (default 200) for one `kv32 -q *.s` run; their Lua twins in
            many-lua/

The output is the same for the same seed, so figures of different runs compare. Standard
library only.
"""

import argparse
import os
import random
import sys

LARGE_PROCS = 440
ONEPROC_STATEMENTS = 20
MANY_FILES = 200
LONGEXPR_PROCS = 8
MENUS = 16
MANY_PROCS = 10  # procedures in each of the many small sources


INT_NAMES = ["count", "index", "total", "limit", "width", "column", "offset", "result"]
STR_NAMES = ["line", "word", "buffer", "label"]
COMMENTS = ["Works out a value for the current line from its arguments.",
            "Walks the words of a text and keeps a running count.",
            "Builds the text shown in the message line.",
            "Moves through the block and remembers where it stopped.",
            "Checks the limits before anything is changed.",
            "Called by the key assignments below; keep it small.",
            "Returns early when there is nothing to do.",
            "The loop stops at the limit or at the end of the text.",
            "Counts the columns of the current line, tabs included.",
            "Formats a number and a name for the status line."]


class Proc:
    """The variables in scope of one procedure being generated, with their uses."""

    def __init__(self, rng):
        self.rng = rng
        self.ints = []
        self.strs = []
        self.localStrs = []
        self.used = set()
        self.caseCount = 0

    def pickInt(self):
        name = self.rng.choice(self.ints)
        self.used.add(name)
        return name

    def pickTarget(self):
        return self.rng.choice(self.ints)

    def pickStr(self):
        name = self.rng.choice(self.strs)
        self.used.add(name)
        return name


class Program:
    """Generates ZEL and Lua text side by side. Procedures call only the ones generated before
    them, so no forward declarations are needed; a procedure that nobody has called yet is
    called by the next one, and Main calls the last, so that none is reported as unused."""

    def __init__(self, seed, prefix):
        self.rng = random.Random(seed)
        self.prefix = prefix
        self.exprDepth = 2
        self.nesting = 2
        self.commentLines = 2
        self.commentShare = 1.0  # share of the procedures that have a comment
        self.blockMax = 3  # statements in a nested block, at most
        self.intLocals = (2, 4)
        self.strLocals = (0, 2)
        self.called = set()
        self.procs = []  # (name, list of parameter kinds 'i'/'s', result kind '', 'i' or 's')
        self.zel = []
        self.lua = []

    # ---- expressions: each returns (zel text, lua text) ----

    def intAtom(self, p):
        r = self.rng.random()
        if r < 0.45 and p.ints:
            v = p.pickInt()
            return v, v
        if r < 0.55 and p.strs:
            s = p.pickStr()
            return "length(%s)" % s, "#%s" % s
        n = str(self.rng.randint(0, 300))
        return n, n

    def intExpr(self, p, depth=None):
        if depth is None:
            depth = self.exprDepth
        if depth == 0 or self.rng.random() < 0.3:
            return self.intAtom(p)
        r = self.rng.random()
        if r < 0.12:
            callee = self.pickCallee("i")
            if callee:
                return self.callExpr(p, callee, depth - 1)
        a = self.intExpr(p, depth - 1)
        if r < 0.2:
            d = str(self.rng.randint(2, 9))
            op = self.rng.choice([("/", "//"), ("mod", "%")])
            return "(%s %s %s)" % (a[0], op[0], d), "(%s %s %s)" % (a[1], op[1], d)
        op = self.rng.choice([("+", "+"), ("-", "-"), ("*", "*"), ("+", "+"), ("-", "-"),
                              ("&", "&"), ("|", "|"), ("shl", "<<"), ("shr", ">>")])
        if op[0] in ("shl", "shr"):
            b = (str(self.rng.randint(1, 4)),) * 2
        else:
            b = self.intExpr(p, depth - 1)
        return "(%s %s %s)" % (a[0], op[0], b[0]), "(%s %s %s)" % (a[1], op[1], b[1])

    def strAtom(self, p):
        r = self.rng.random()
        if r < 0.5 and p.strs:
            v = p.pickStr()
            return v, v
        if r < 0.7:
            z, l = self.intAtom(p)
            return "str(%s)" % z, "tostring(%s)" % l
        word = self.rng.choice(["alpha", "beta", "gamma", "delta", "line ", "word", ", ", "-", "[", "]",
                                "block", "file", "name", "text"])
        return "'%s'" % word, '"%s"' % word

    def strExpr(self, p, depth=None):
        if depth is None:
            depth = self.exprDepth
        if depth == 0 or self.rng.random() < 0.3:
            return self.strAtom(p)
        r = self.rng.random()
        if r < 0.12:
            callee = self.pickCallee("s")
            if callee:
                return self.callExpr(p, callee, depth - 1)
        if r < 0.25 and p.strs:
            s = p.pickStr()
            i = self.rng.randint(1, 5)
            n = self.rng.randint(1, 8)
            return "%s[%d:%d]" % (s, i, n), "%s:sub(%d, %d)" % (s, i, i + n - 1)
        if r < 0.32:
            a = self.strAtom(p)
            return "Upper(%s)" % a[0], "string.upper(%s)" % a[1]
        parts = [self.strAtom(p) for _ in range(self.rng.randint(2, 4))]
        return " + ".join(x[0] for x in parts), " .. ".join(x[1] for x in parts)

    def condExpr(self, p):
        a = self.intExpr(p, 1)
        b = self.intExpr(p, 1)
        op = self.rng.choice([("<", "<"), (">", ">"), ("==", "=="), ("<>", "~="), ("<=", "<="), (">=", ">=")])
        z, l = "%s %s %s" % (a[0], op[0], b[0]), "%s %s %s" % (a[1], op[1], b[1])
        if self.rng.random() < 0.25:
            c = self.intAtom(p)
            join = self.rng.choice(["and", "or"])
            z, l = "(%s) %s (%s > 0)" % (z, join, c[0]), "(%s) %s (%s > 0)" % (l, join, c[1])
        return z, l

    def pickCallee(self, kind):
        # Only the last few procedures: calls stay local, as in real macro files.
        candidates = [c for c in self.procs[-12:] if c[2] == kind]
        return self.rng.choice(candidates) if candidates else None

    def callExpr(self, p, callee, depth):
        name, params, _ = callee
        self.called.add(name)
        args = [self.intExpr(p, depth) if k == "i" else self.strExpr(p, depth) for k in params]
        return ("%s(%s)" % (name, ", ".join(a[0] for a in args)),
                "%s(%s)" % (name, ", ".join(a[1] for a in args)))

    # ---- statements ----

    def emit(self, indent, z, l):
        self.zel.append("  " * indent + z)
        self.lua.append("  " * indent + l)

    def statement(self, p, indent, depth):
        r = self.rng.random()
        nested = depth > 0
        if r < 0.22:
            v = p.pickTarget()
            e = self.intExpr(p)
            self.emit(indent, "%s = %s" % (v, e[0]), "%s = %s" % (v, e[1]))
        elif r < 0.34:
            targets = p.localStrs  # string parameters stay as passed
            if not targets:
                return self.statement(p, indent, depth)
            v = self.rng.choice(targets)
            e = self.strExpr(p)
            self.emit(indent, "%s = %s" % (v, e[0]), "%s = %s" % (v, e[1]))
        elif r < 0.40:
            v = p.pickTarget()
            e = self.intAtom(p)
            self.emit(indent, "%s += %s" % (v, e[0]), "%s = %s + %s" % (v, v, e[1]))
        elif r < 0.50:
            items = [self.strAtom(p) if self.rng.random() < 0.5 else self.intAtom(p)
                     for _ in range(self.rng.randint(1, 3))]
            self.emit(indent, "Message(%s)" % ", ".join(i[0] for i in items),
                      "print(%s)" % ", ".join(i[1] for i in items))
        elif r < 0.56:
            callee = self.pickCallee(self.rng.choice(["", "i", "s"]))
            if callee is None:
                return self.statement(p, indent, depth)
            z, l = self.callExpr(p, callee, 1)
            self.emit(indent, z, l)
        elif r < 0.72 and nested:
            c = self.condExpr(p)
            self.emit(indent, "if %s" % c[0], "if %s then" % c[1])
            self.block(p, indent + 1, depth - 1)
            if self.rng.random() < 0.3:
                c = self.condExpr(p)
                self.emit(indent, "elseif %s" % c[0], "elseif %s then" % c[1])
                self.block(p, indent + 1, depth - 1)
            if self.rng.random() < 0.5:
                self.emit(indent, "else", "else")
                self.block(p, indent + 1, depth - 1)
            self.emit(indent, "endif", "end")
        elif r < 0.80 and nested:
            v = p.pickInt()
            hi = self.intExpr(p, 1)
            self.emit(indent, "for %s = 1 to %s" % (v, hi[0]), "for %s = 1, %s do" % (v, hi[1]))
            self.block(p, indent + 1, depth - 1)
            self.emit(indent, "endfor", "end")
        elif r < 0.87 and nested:
            v = p.pickInt()
            lim = self.rng.randint(3, 40)
            self.emit(indent, "while %s < %d" % (v, lim), "while %s < %d do" % (v, lim))
            self.emit(indent + 1, "%s = %s + 1" % (v, v), "%s = %s + 1" % (v, v))
            self.block(p, indent + 1, depth - 1)
            self.emit(indent, "endwhile", "end")
        elif r < 0.94 and nested:
            sel = self.intExpr(p, 1)
            tmp = "sel%d" % p.caseCount
            p.caseCount += 1
            self.emit(indent, "case %s" % sel[0], "do local %s = %s" % (tmp, sel[1]))
            arms = self.rng.randint(2, 4)
            base = 0
            for arm in range(arms):
                if self.rng.random() < 0.5:
                    z, l = "when %d, %d" % (base, base + 1), "%s == %d or %s == %d" % (tmp, base, tmp, base + 1)
                else:
                    z, l = "when %d..%d" % (base, base + 3), "%s >= %d and %s <= %d" % (tmp, base, tmp, base + 3)
                base += 4
                self.emit(indent + 1, z, ("if " if arm == 0 else "elseif ") + l + " then")
                self.block(p, indent + 2, depth - 1)
            if self.rng.random() < 0.6:
                self.emit(indent + 1, "otherwise", "else")
                self.block(p, indent + 2, depth - 1)
            self.emit(indent, "endcase", "end end")
        elif nested:
            n = self.intAtom(p)
            self.emit(indent, "do %s times" % n[0], "for _ = 1, %s do" % n[1])
            self.block(p, indent + 1, depth - 1)
            self.emit(indent, "enddo", "end")
        else:
            v = p.pickTarget()
            e = self.intExpr(p, 1)
            self.emit(indent, "%s = %s" % (v, e[0]), "%s = %s" % (v, e[1]))

    def block(self, p, indent, depth):
        for _ in range(self.rng.randint(1, self.blockMax)):
            self.statement(p, indent, depth)

    def procedure(self, statements, name=None, params=None, result=None):
        """One procedure: heading, initialised locals, statements, and a last statement that
        reads every variable, so that no variable is reported as unused."""
        rng = self.rng
        index = len(self.procs) + 1
        if result is None:
            result = rng.choice(["", "i", "i", "s"])
        if name is None:
            name = "%s%s%d" % (self.prefix, {"": "DoCommand", "i": "CalcValue", "s": "TextOf"}[result], index)
        if params is None:
            params = [rng.choice("iis") for _ in range(rng.randint(0, 3))]
        p = Proc(rng)
        zparams, lparams = [], []
        for n, kind in enumerate(params, 1):
            pname = "%s%d" % ("value" if kind == "i" else "text", n)
            (p.ints if kind == "i" else p.strs).append(pname)
            zparams.append(("integer " if kind == "i" else "string ") + pname)
            lparams.append(pname)
        head = {"": "proc", "i": "integer proc", "s": "string proc"}[result]
        self.zel.append("")
        self.lua.append("")
        for line in rng.sample(COMMENTS, self.commentLines if rng.random() < self.commentShare else 0):
            self.emit(0, "// " + line, "-- " + line)
        self.emit(0, "%s %s(%s)" % (head, name, ", ".join(zparams)),
                  "function %s(%s)" % (name, ", ".join(lparams)))
        ints = ["%s%d" % (w, n) for n, w in enumerate(rng.sample(INT_NAMES, rng.randint(*self.intLocals)), 1)]
        strs = ["%s%d" % (w, n) for n, w in enumerate(rng.sample(STR_NAMES, rng.randint(*self.strLocals)), 1)]
        values = [rng.randint(0, 9) for _ in ints]
        self.emit(1, "integer %s" % ", ".join("%s = %d" % (v, n) for v, n in zip(ints, values)),
                  "local %s = %s" % (", ".join(ints), ", ".join(str(n) for n in values)))
        if strs:
            self.emit(1, "string %s" % ", ".join("%s[80] = ''" % v for v in strs),
                      "local %s = %s" % (", ".join(strs), ", ".join('""' for _ in strs)))
        p.ints += ints
        p.strs += strs
        p.localStrs = strs
        if self.procs and self.procs[-1][0] not in self.called:
            # Procedures are used: each one nobody has called yet is called by the next.
            z, l = self.callExpr(p, self.procs[-1], 1)
            self.emit(1, z, l)
        for _ in range(statements):
            self.statement(p, 1, self.nesting)
        unusedInts = [v for v in p.ints if v not in p.used] or [p.ints[0]]
        unusedStrs = [v for v in p.strs if v not in p.used]
        if result == "i":
            z = " + ".join(unusedInts + ["length(%s)" % s for s in unusedStrs])
            l = " + ".join(unusedInts + ["#%s" % s for s in unusedStrs])
            self.emit(1, "return(%s)" % z, "return %s" % l)
        elif result == "s":
            z = " + ".join(["str(%s)" % v for v in unusedInts] + unusedStrs)
            l = " .. ".join(["tostring(%s)" % v for v in unusedInts] + unusedStrs)
            self.emit(1, "return(%s)" % z, "return %s" % l)
        else:
            self.emit(1, "Message(%s)" % ", ".join(unusedInts + unusedStrs),
                      "print(%s)" % ", ".join(unusedInts + unusedStrs))
        self.emit(0, "end", "end")
        self.procs.append((name, params, result))
        return name

    def mainCallingLast(self):
        """Main calls the last procedure, so that every procedure is used."""
        name, params, _ = self.procs[-1]
        p = Proc(self.rng)
        p.ints = ["n"]
        p.strs = ["w"]
        z, l = self.callExpr(p, self.procs[-1], 1)
        self.zel += ["", "proc Main()", "  integer n = 1", "  string w[20] = 'main'", "  " + z,
                     "  Message(n, w)", "end"]
        self.lua += ["", "function Main()", "  local n, w = 1, \"main\"", "  " + l,
                     "  print(n, w)", "end", "Main()"]

    def text(self, header):
        return ("// %s\n" % header + "\n".join(self.zel) + "\n",
                "-- %s\n" % header + "\n".join(self.lua) + "\n")


def smallProcedures(prog):
    """Settings for sources of many small procedures (about 300 bytes each)."""
    prog.exprDepth = 1
    prog.nesting = 1
    prog.commentLines = 1
    prog.commentShare = 0.5
    prog.blockMax = 2
    prog.intLocals = (1, 3)
    prog.strLocals = (0, 1)


def largeSource(seed):
    prog = Program(seed, "")
    smallProcedures(prog)
    for _ in range(LARGE_PROCS):
        prog.procedure(prog.rng.randint(1, 2))
    prog.mainCallingLast()
    return prog.text("Many small procedures, as in a big macro file.")


def oneProcSource(seed):
    prog = Program(seed, "")
    prog.procedure(ONEPROC_STATEMENTS, name="Main", params=[], result="")
    return prog.text("One procedure, as a macro compiled from the editor.")


def emptySource(seed):
    return ("// An empty procedure.\nproc Main()\nend\n", "-- An empty function.\nfunction Main()\nend\n")


def longExprSource(seed):
    """Long flat sums, deeply nested parentheses and long concatenations."""
    rng = random.Random(seed)
    zel, lua = ["// Long and deeply nested expressions."], ["-- Long and deeply nested expressions."]
    for n in range(1, LONGEXPR_PROCS + 1):
        zel += ["", "integer proc Sum%d(integer x, integer y)" % n, "  integer a = 1, b = 2, c = 3",
                "  string s[255] = ''"]
        lua += ["", "function Sum%d(x, y)" % n, "  local a, b, c = 1, 2, 3", "  local s = \"\""]
        for _ in range(3):
            terms = [rng.choice(["x", "y", "a", "b", "c", str(rng.randint(1, 999))]) for _ in range(200)]
            ops = [rng.choice("+-") for _ in terms[1:]]
            flat = terms[0] + "".join(" %s %s" % (o, t) for o, t in zip(ops, terms[1:]))
            zel.append("  a = " + flat)
            lua.append("  a = " + flat)
            depth = 120
            inner = "x"
            for d in range(depth):
                t = rng.choice(["y", "b", str(rng.randint(1, 99))])
                inner = "(%s %s %s)" % (inner, rng.choice("+-*"), t)
            zel.append("  b = " + inner)
            lua.append("  b = " + inner)
            words = [rng.choice(["'ab'", "str(a)", "s[1:4]", "'-'", "str(b)"]) for _ in range(60)]
            zel.append("  s = " + " + ".join(words))
            lua.append("  s = " + " .. ".join(w.replace("'", '"').replace("str(", "tostring(")
                                              .replace("s[1:4]", "s:sub(1, 4)") for w in words))
        zel += ["  return(a + b + c + length(s))", "end"]
        lua += ["  return a + b + c + #s", "end"]
    calls = ", ".join("Sum%d(1, 2)" % n for n in range(1, LONGEXPR_PROCS + 1))
    zel += ["", "proc Main()", "  Message(%s)" % calls, "end"]
    lua += ["", "print(%s)" % calls]
    return "\n".join(zel) + "\n", "\n".join(lua) + "\n"


# Keys whose assignments make up the key section: every shift state with the function keys,
# letters with Ctrl, Alt and CtrlAlt, and two-key sequences behind Ctrl K and Ctrl Q.
SHIFTS = ["", "Shift ", "Ctrl ", "Alt ", "CtrlShift ", "AltShift ", "CtrlAlt ", "CtrlAltShift "]
LETTERS = [chr(c) for c in range(ord("A"), ord("Z") + 1)]
COMMANDS = ["BegFile()", "EndFile()", "BegLine()", "EndLine()", "Up()", "Down()", "Left()", "Right()",
            "PageUp()", "PageDown()", "DelChar()", "DelLine()", "Undo()", "Redo()", "Copy()", "Paste()"]


def keyList():
    keys = ["%sF%d" % (s, f) for s in SHIFTS for f in range(1, 13)]
    keys += ["%s%s" % (s, c) for s in ("Ctrl ", "Alt ", "CtrlAlt ") for c in LETTERS
             if not (s == "Ctrl " and c in "KQ")]
    seqs = [("Ctrl %s" % lead, c) for lead in "KQ" for c in LETTERS]
    return keys, seqs


def keysSource(seed):
    rng = random.Random(seed)
    keys, seqs = keyList()
    zel = ["// A big key section: top-level key assignments and key definition sets."]
    lua = ["-- A big key section: a table of key bindings per set."]
    for n in range(1, 21):
        zel += ["", "proc Act%d(integer n)" % n, "  Message('action %d ', n)" % n, "end"]
        lua += ["", "function Act%d(n)" % n, "  print(\"action %d \", n)" % n, "end"]

    def body():
        r = rng.random()
        if r < 0.5:
            c = rng.choice(COMMANDS)
            return c, c
        if r < 0.8:
            n = rng.randint(1, 20)
            a = rng.randint(1, 9)
            return "Act%d(%d)" % (n, a), "Act%d(%d)" % (n, a)
        c1, c2 = rng.choice(COMMANDS), rng.choice(COMMANDS)
        return "%s %s Message('done')" % (c1, c2), "%s %s print(\"done\")" % (c1, c2)

    def bindings(indent, luaTable):
        for k in keys:
            z, l = body()
            zel.append("%s<%s> %s" % (indent, k, z))
            lua.append("%s[\"%s\"] = function() %s end" % (luaTable, k, l))
        for lead, c in seqs:
            z, l = body()
            zel.append("%s<%s> <%s> %s" % (indent, lead, c, z))
            lua.append("%s[\"%s %s\"] = function() %s end" % (luaTable, lead, c, l))

    lua.append("local keys = {}")
    zel.append("")
    bindings("", "keys")
    for n in range(1, 5):
        zel += ["", "keydef Set%d" % n]
        lua += ["", "local set%d = {}" % n]
        bindings("  ", "set%d" % n)
        zel.append("end Set%d" % n)
    zel += ["", "proc Main()"] + ["  Enable(Set%d)" % n for n in range(1, 5)] + ["end"]
    lua += ["", "function Main()"] + ["  Enable(set%d)" % n for n in range(1, 5)] + ["end"]
    return "\n".join(zel) + "\n", "\n".join(lua) + "\n"


def menusSource(seed):
    rng = random.Random(seed)
    zel = ["// A big menu section: many menus with many entries, and a menu bar."]
    lua = ["-- A big menu section: a table of entries per menu."]
    for n in range(1, 21):
        zel += ["", "proc Cmd%d(integer n)" % n, "  Message('command %d ', n)" % n, "end"]
        lua += ["", "function Cmd%d(n)" % n, "  print(\"command %d \", n)" % n, "end"]
    for m in range(1, MENUS + 1):
        zel += ["", "menu Menu%d()" % m, "  title = 'Menu %d'" % m, "  x = %d" % rng.randint(1, 20)]
        lua += ["", "Menu%d = { title = \"Menu %d\", x = %d," % (m, m, rng.randint(1, 20))]
        for e in range(1, rng.randint(60, 120)):
            text = "Entry &%s %d" % (rng.choice(LETTERS), e)
            r = rng.random()
            if r < 0.05:
                zel.append("  '', , divide")
                lua.append("  { \"\", nil, \"divide\" },")
            elif r < 0.5:
                c = rng.choice(COMMANDS)
                zel.append("  '%s', %s" % (text, c))
                lua.append("  { \"%s\", function() %s end }," % (text, c))
            elif r < 0.8:
                c = "Cmd%d(%d)" % (rng.randint(1, 20), e)
                zel.append("  '%s', %s, closeafter, 'Help for entry %d'" % (text, c, e))
                lua.append("  { \"%s\", function() %s end, \"closeafter\", \"Help for entry %d\" }," % (text, c, e))
            else:
                c = rng.choice(COMMANDS)
                zel.append("  '%s', %s, , 'Help line %d of menu %d'" % (text, c, e, m))
                lua.append("  { \"%s\", function() %s end, nil, \"Help line %d of menu %d\" }," % (text, c, e, m))
        zel.append("end")
        lua.append("}")
    zel += ["", "menubar MainMenu()"]
    lua += ["", "MainMenu = {"]
    for m in range(1, MENUS + 1):
        zel.append("  'M&%d', Menu%d()" % (m % 10, m))
        lua.append("  { \"M&%d\", function() ShowMenu(Menu%d) end }," % (m % 10, m))
    zel.append("end")
    lua.append("}")
    return "\n".join(zel) + "\n", "\n".join(lua) + "\n"


def manySource(seed, index):
    prog = Program(seed * 1000 + index, "F%d" % index)
    smallProcedures(prog)
    for _ in range(MANY_PROCS):
        prog.procedure(prog.rng.randint(1, 2))
    prog.mainCallingLast()
    return prog.text("One of many small sources of a build (%d)." % index)


def write(path, text):
    with open(path, "w", newline="\n") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("outdir")
    ap.add_argument("--files", type=int, default=MANY_FILES, help="number of small sources (default 200)")
    ap.add_argument("--seed", type=int, default=1, help="random seed (default 1)")
    args = ap.parse_args()
    os.makedirs(os.path.join(args.outdir, "many"), exist_ok=True)
    os.makedirs(os.path.join(args.outdir, "many-lua"), exist_ok=True)
    shapes = {"large": largeSource, "oneproc": oneProcSource, "empty": emptySource, "longexpr": longExprSource,
              "keys": keysSource, "menus": menusSource}
    for name, make in shapes.items():
        z, l = make(args.seed)
        write(os.path.join(args.outdir, name + ".s"), z)
        write(os.path.join(args.outdir, name + ".lua"), l)
    for i in range(1, args.files + 1):
        z, l = manySource(args.seed, i)
        write(os.path.join(args.outdir, "many", "m%03d.s" % i), z)
        write(os.path.join(args.outdir, "many-lua", "m%03d.lua" % i), l)
    return 0


if __name__ == "__main__":
    sys.exit(main())
