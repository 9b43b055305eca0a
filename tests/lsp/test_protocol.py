#!/usr/bin/env python3
"""Protocol tests of kv32-lsp: a client starts the server, opens documents, changes them and
checks every answer, and what the server does with bad JSON, unknown methods, requests out
of order, cancellations and the end of a session.

    test_protocol.py KV32_LSP KV32 [unittest arguments]

The diagnostics are checked against what the command-line compiler KV32 prints for the same
source: the same reports, at the same places."""

import os
import re
import shutil
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no caches beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from client import Client, file_uri, position, range_  # noqa: E402

SERVER = None
KV32 = None

# A report line of the compiler: label, number, position field (12 characters), text.
REPORT_LINE = re.compile(r"^(Note   |Warning|Error  ) (\d{4}) (.{12})(.*)$")
SEVERITY = {"Note   ": 3, "Warning": 2, "Error  ": 1}


def utf16_length(text):
    return len(text.encode("utf-16-le")) // 2


def find(text, needle, occurrence=0, offset=0):
    """The protocol position (UTF-16) of a needle in a text, plus `offset` characters."""
    at = -1
    for _ in range(occurrence + 1):
        at = text.index(needle, at + 1)
    at += offset
    line = text.count("\n", 0, at)
    start = text.rfind("\n", 0, at) + 1
    return position(line, utf16_length(text[start:at]))


class Session(unittest.TestCase):
    """Each test gets its own server and its own directory of sources."""

    capabilities = None

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="kv32-lsp-test-")
        self.client = Client([SERVER], cwd=self.dir)
        self.client.initialize(self.capabilities)

    def tearDown(self):
        try:
            status = self.client.close()
            self.assertEqual(status, 0, self.client.stderr.decode(errors="replace"))
        finally:
            shutil.rmtree(self.dir, ignore_errors=True)

    def write(self, name, text):
        path = os.path.join(self.dir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", newline="") as f:
            f.write(text)
        return path

    def open(self, name, text, version=1):
        """Opens a document (not written to the disk) and returns its URI and diagnostics."""
        uri = file_uri(os.path.join(self.dir, name))
        self.client.open(uri, text, version)
        return uri, self.client.diagnostics(uri, version)

    def ask(self, method, uri, pos=None):
        params = {"textDocument": {"uri": uri}}
        if pos is not None:
            params["position"] = pos
        return self.client.result(method, params)

    def hover_text(self, uri, pos):
        result = self.ask("textDocument/hover", uri, pos)
        return result["contents"]["value"] if result else None

    def labels(self, uri, pos):
        return [item["label"] for item in self.ask("textDocument/completion", uri, pos)["items"]]

    def compiler_reports(self, name, text, options=()):
        """What the command-line compiler prints for the source: (severity, number, line,
        character, message) with the line and character as the protocol counts them, and
        the lines a report prints after itself joined to its message."""
        path = self.write(name, text)
        import subprocess
        out = subprocess.run([KV32, "-q", "-!"] + list(options) + [path], cwd=self.dir, stdout=subprocess.PIPE,
                             check=False).stdout.decode("utf-8", errors="replace")
        os.remove(path)
        for leftover in os.listdir(self.dir):
            os.remove(os.path.join(self.dir, leftover)) if leftover.endswith(".mac") else None
        lines = text.split("\n")
        reports = []
        for line in out.split("\n"):
            m = REPORT_LINE.match(line)
            if m:
                l, c = map(int, re.search(r"\((\d+),(\d+)\)", m.group(3)).groups())
                source = lines[l - 1] if 0 < l <= len(lines) else ""
                char = utf16_length(source.encode()[:max(c - 1, 0)].decode(errors="replace")) if l <= len(lines) else 0
                reports.append([SEVERITY[m.group(1)], int(m.group(2)), l - 1, char, m.group(4)])
            elif reports and line and not line.startswith(("File: ", ".")) and line.strip(".") != "":
                reports[-1][4] += "\n" + line
        return [tuple(r) for r in reports]


def summary(diagnostics):
    return [(d["severity"], d["code"], d["range"]["start"]["line"], d["range"]["start"]["character"], d["message"])
            for d in diagnostics]


class Diagnostics(Session):
    # Sources and the reports they draw, as a table: each is compared with the compiler's own
    # output for the same text.
    CASES = {
        "clean.s": "proc Main()\n  Message('hello')\nend\n",
        "kinds.s": ("constant A = 1\nproc Main()\n  integer unused\n  integer k\n  k = 1 / 0\n  Message(k)\nend\n"
                    "proc Other()\n  y = 2\nend\n"),
        "columns.s": "proc Main()\n\tinteger n\n  Message('é€😀', n, 'x' + 1)\nend\n",
        "string.s": "proc Main()\n  Message('never closed)\nend\n",
        "comment.s": "proc Main()\nend\n/* to the end",
        "eof.s": "proc Main()\n  if 1\n",
        "directives.s": "#warn careful\n#message hello\n#if 1\nproc Main()\nend\n",
        "missing.s": "#include 'not-there.s'\nproc Main()\nend\n",
        "keys.s": "<Ctrl Nothing> BegLine()\n<F1> EndLine()\nproc Main()\nend\n",
        "internal.si": "proc Main()\n  Message(GetData(1))\nend\n",
        "crlf.s": "proc Main()\r\n  integer n\r\n  n = x\r\nend\r\n",
        "empty.s": "",
        "garbage.s": "\x01\x02 proc ((( ]]] 'x\n<<>> $$ ## @@\n",
        "toomany.s": "proc Main()\n  integer k\n" + "  k = 1 / 0\n" * 300 + "end\n",
    }

    def test_reports_are_the_compilers(self):
        for name, text in self.CASES.items():
            with self.subTest(name):
                expected = self.compiler_reports(name, text)
                uri, diagnostics = self.open(name, text)
                self.assertEqual(summary(diagnostics), expected)
                for d in diagnostics:
                    self.assertEqual(d["source"], "kv32")
                    self.assertLessEqual((d["range"]["start"]["line"], d["range"]["start"]["character"]),
                                         (d["range"]["end"]["line"], d["range"]["end"]["character"]))

    def test_interface_source_is_checked_as_an_interface(self):
        text = "config\n  TabWidth = 300\nendconfig\nproc Main()\n  Message(_UI_MACRO_)\nend\n"
        expected = self.compiler_reports("cfg.ui", text, ["-b"])
        uri, diagnostics = self.open("cfg.ui", text)
        self.assertEqual(summary(diagnostics), expected)
        self.assertEqual(diagnostics[0]["message"], "Value out of range\nmin 1  max 255  actual 300")

    def test_range_covers_the_reported_token(self):
        uri, diagnostics = self.open("r.s", "proc Main()\n  Message(undefinedName)\nend\n")
        self.assertEqual(diagnostics[0]["range"], range_(1, 10, 1, 23))

    def test_report_in_an_included_file_stands_at_the_include_line(self):
        self.write("inc/inner.s", "proc Helper()\n  integer spare\nend\n")
        self.write("inc/outer.s", "constant OUTER = 1\n#include 'inc/inner.s'\n")
        text = "// includes\n#include 'inc/outer.s'\nproc Main()\n  Helper()\nend\n"
        uri, diagnostics = self.open("main.s", text)
        self.assertEqual(len(diagnostics), 1, diagnostics)
        d = diagnostics[0]
        self.assertEqual((d["severity"], d["code"]), (3, 1))
        self.assertEqual(d["message"], "inner.s(2,11): 'spare' declared but never used")
        self.assertEqual(d["range"], range_(1, 9, 1, 22))
        related = d["relatedInformation"][0]["location"]
        self.assertEqual(related["uri"], file_uri(os.path.join(self.dir, "inc/inner.s")))
        self.assertEqual(related["range"]["start"], position(1, 10))

    def test_changes_are_checked_again(self):
        text = "proc Main()\n  integer n\n  n = 1\n  Message(n)\nend\n"
        uri, diagnostics = self.open("c.s", text)
        self.assertEqual(diagnostics, [])
        # Incremental: "n = 1" becomes "n = 'é' + 1" (UTF-16 positions after a non-ASCII text).
        self.client.change(uri, 2, "'é' + 1", range_(2, 6, 2, 7))
        self.assertEqual(summary(self.client.diagnostics(uri, 2)), [(1, 2302, 2, 12, "type mismatch error")])
        self.client.change(uri, 3, "1", range_(2, 6, 2, 13))
        self.assertEqual(self.client.diagnostics(uri, 3), [])
        # A whole new text.
        self.client.change(uri, 4, "proc Main()\n  x = 1\nend\n")
        self.assertEqual(summary(self.client.diagnostics(uri, 4)), [(1, 2335, 1, 2, "Undefined symbol 'x' encountered")])

    def test_closing_clears_the_diagnostics(self):
        uri, diagnostics = self.open("x.s", "proc Main()\n  x = 1\nend\n")
        self.assertEqual(len(diagnostics), 1)
        self.client.notify("textDocument/didClose", {"textDocument": {"uri": uri}})
        self.assertEqual(self.client.diagnostics(uri), [])

    def test_saving_an_included_file_checks_its_includers_again(self):
        inc = self.write("inc.s", "constant LIMIT = 1\n")
        uri, diagnostics = self.open("main.s", "#include 'inc.s'\nproc Main()\n  Message(LIMIT)\nend\n")
        self.assertEqual(diagnostics, [])
        self.write("inc.s", "constant OTHER = 1\n")
        inc_uri = file_uri(inc)
        self.client.open(inc_uri, "constant OTHER = 1\n")
        self.client.diagnostics(inc_uri)
        self.client.notify("textDocument/didSave", {"textDocument": {"uri": inc_uri}})
        self.assertEqual([d["code"] for d in self.client.diagnostics(uri)], [2335])

    def test_nothing_is_written(self):
        self.open("w.s", "proc Main()\nend\n")
        self.open("v.s", "proc Main()\n  x = 1\nend\n")
        self.assertEqual(os.listdir(self.dir), [])


class Utf8Positions(Session):
    capabilities = {"general": {"positionEncodings": ["utf-8", "utf-16"]}}

    def test_positions_count_bytes_when_the_client_offers_utf8(self):
        line = "  Message('é€', 'x' + 1)"
        column = line.encode().index(b"1)")
        uri, diagnostics = self.open("u.s", "proc Main()\n" + line + "\nend\n")
        self.assertEqual(summary(diagnostics), [(1, 2302, 1, column, "type mismatch error")])
        self.client.change(uri, 2, "'y' + 2", range_(1, column - 6, 1, column + 1))  # 'y' + 2
        self.assertEqual(summary(self.client.diagnostics(uri, 2)), [(1, 2302, 1, column, "type mismatch error")])

    def test_plain_text_hover_and_flat_symbols_when_asked(self):
        uri, _ = self.open("p.s", "proc Main()\nend\n")
        # This session did not say it takes Markdown or symbol trees.
        self.assertEqual(self.ask("textDocument/documentSymbol", uri)[0]["location"]["uri"], uri)
        hover = self.ask("textDocument/hover", uri, position(0, 6))
        self.assertEqual(hover["contents"], {"kind": "plaintext", "value": "proc Main()\nProcedure; declared at line 1."})


EXAMPLE = """\
// Uses every kind of name.
#define DEBUG 1
constant NARROW = 4, WIDE = 8
integer counter = 0
string title[40] = 'Tabs'
forward integer proc Twice(integer n)
register regs

keydef Editing
  <Ctrl A> BegLine()
  <Ctrl K> <B> Message('block')
end

menu Pick()
  '&One', Message('one')
end

helpdef Tips
  title = 'T'
  'one line'
end

proc Main()
  integer width
  width = Twice(NARROW) + DEBUG + _quiet_ + <Alt X>
  if Query(TabWidth) == WIDE
    Set(TabWidth, width)
  endif
  regs.ax = counter
  Enable(Editing)
  Pick()
  QuickHelp(Tips)
  Message(title, width)
end

integer proc Twice(integer n)
  integer k = 2
  return(n * k)
end
"""


class Hover(Session):
    def setUp(self):
        super().setUp()
        self.uri, self.diagnostics = self.open("e.s", EXAMPLE)

    def hover(self, needle, occurrence=0, offset=1):
        return self.hover_text(self.uri, find(EXAMPLE, needle, occurrence, offset))

    def test_the_example_is_clean(self):
        self.assertEqual(self.diagnostics, [])

    def test_builtin_command_shows_its_arguments_and_result(self):
        text = self.hover("Message(title")
        self.assertIn("Message(item, ...)", text)
        text = self.hover("Enable(")
        self.assertIn("boolean Enable(keydef name, [integer])", text)
        self.assertIn("1. keydef name, passed as an integer (PUSHINT)", text)
        self.assertIn("2. integer, passed as a long (PUSHLONG); may be left out", text)
        self.assertIn("Returns boolean.", text)

    def test_configuration_variable_shows_type_range_and_default(self):
        text = self.hover("TabWidth")
        self.assertIn("Configuration variable (integer).", text)
        self.assertIn("Range 1..255.", text)
        self.assertIn("Default 8 (integer slot 158).", text)

    def test_predefined_constant_shows_its_value(self):
        self.assertIn("Predefined constant, value 1.", self.hover("_quiet_"))

    def test_key_shows_its_code(self):
        self.assertIn("Key code 0x0478 (1144), named Alt X.", self.hover("<Alt X>"))
        self.assertIn("Key code 0x0261 (609), named Ctrl A.", self.hover("<Ctrl A>"))

    def test_user_names_show_their_declaration(self):
        text = self.hover("Twice(NARROW)")
        self.assertIn("integer proc Twice(integer n)", text)
        self.assertIn("Integer procedure; declared at line %d." % (find(EXAMPLE, "Twice(integer n)\n  integer")["line"] + 1), text)
        self.assertIn("integer width", self.hover("width =", offset=0))
        self.assertIn("Local variable, integer, in Main; declared at line %d." % (find(EXAMPLE, "width\n")["line"] + 1),
                      self.hover("width =", offset=0))
        self.assertIn("Constant, integer = 4; declared at line 3.", self.hover("NARROW)"))
        self.assertIn("Global variable, string[40]", self.hover("title,"))
        self.assertIn("Parameter, integer, in Twice", self.hover("n * k", offset=0))
        self.assertIn("Member of register regs", self.hover("ax ="))
        self.assertIn("Key definition set", self.hover("Editing)"))

    def test_nothing_in_comments_and_blanks(self):
        self.assertIsNone(self.hover("Uses every"))
        self.assertIsNone(self.hover_text(self.uri, position(7, 0)))


class Definition(Session):
    def setUp(self):
        super().setUp()
        self.write("lib/common.s", "constant COMMON = 3\n")
        self.text = "#include 'lib/common.s'\n" + EXAMPLE
        self.uri, self.diagnostics = self.open("d.s", self.text)

    def where(self, needle, occurrence=0, method="textDocument/definition"):
        result = self.ask(method, self.uri, find(self.text, needle, occurrence))
        if result is None:
            return None
        return result["uri"], result["range"]["start"]["line"], result["range"]["start"]["character"]

    def test_names_lead_to_their_declarations(self):
        cases = [
            ("Twice(NARROW)", "Twice(integer n)\n  integer k", 0),
            ("NARROW)", "NARROW =", 0),
            ("DEBUG +", "DEBUG 1", 0),
            ("counter\n", "counter =", 0),
            ("width)", "width\n", 0),
            ("Editing)", "Editing\n", 0),
            ("Pick()\n  Quick", "Pick()", 0),
            ("Tips)", "Tips\n", 0),
            ("k)", "k = 2", 0),
        ]
        for needle, target, occurrence in cases:
            with self.subTest(needle):
                want = find(self.text, target, occurrence)
                self.assertEqual(self.where(needle), (self.uri, want["line"], want["character"]))

    def test_forward_declaration(self):
        body = find(self.text, "Twice(integer n)\n  integer k")
        forward = find(self.text, "Twice(integer n)")
        # From the forward declaration to the body, and the declaration of a call is the forward.
        self.assertEqual(self.where("Twice(integer n)"), (self.uri, body["line"], body["character"]))
        self.assertEqual(self.where("Twice(NARROW)", method="textDocument/declaration"),
                         (self.uri, forward["line"], forward["character"]))

    def test_include_line_leads_to_the_file(self):
        self.assertEqual(self.where("lib/common"), (file_uri(os.path.join(self.dir, "lib/common.s")), 0, 0))

    def test_built_in_names_have_none(self):
        self.assertIsNone(self.where("Message(title"))


class Completion(Session):
    def setUp(self):
        super().setUp()
        self.text = EXAMPLE + "integer later\n<Ctrl K> <"
        self.uri, _ = self.open("c.s", self.text)

    def at(self, needle, offset, occurrence=0):
        return self.labels(self.uri, find(self.text, needle, occurrence, offset))

    def test_words_by_what_is_typed(self):
        labels = self.at("Message(title", 2)  # after "Me"
        for word in ["Message", "MenuStr", "menu", "menubar"]:
            self.assertIn(word, labels)
        self.assertTrue(all(label.lower().startswith("me") for label in labels), labels)
        self.assertEqual(self.at("width)", 3), ["width", "WIDE"])  # the local first
        self.assertIn("_quiet_", self.at("_quiet_", 3))

    def test_names_in_scope(self):
        everything = self.at("  Message(title", 2)
        for word in ["width", "counter", "NARROW", "Twice", "Pick", "Editing", "Tips", "regs", "DEBUG", "True",
                     "if", "endwhile", "Query", "BegLine", "TabWidth", "_quiet_"]:
            self.assertIn(word, everything)
        self.assertNotIn("later", everything)  # declared after the cursor
        self.assertNotIn("k", everything)  # a local of another procedure
        self.assertNotIn("AbandonFile+", everything)  # the form with arguments is not written
        members = self.at("ax = counter", 0)
        self.assertEqual(sorted(members), sorted(["flags", "ax", "bx", "cx", "dx", "si", "di", "bp", "es", "ds"]))

    def test_keys(self):
        keys = self.at("<Ctrl K> <", 10, 1)
        for word in ["Enter", "F1", "Ctrl", "CtrlAlt", "GreyEnter", "KeyPad5", "Escape", "Spacebar"]:
            self.assertIn(word, keys)
        self.assertNotIn("Message", keys)
        self.assertIn("Alt", self.at("<Ctrl A>", 6))  # "<Ctrl |A>": the word being written is "A"

    def test_nothing_in_comments_and_strings(self):
        self.assertEqual(self.at("every kind", 3), [])
        self.assertEqual(self.at("'block'", 3), [])

    def test_directives_after_hash(self):
        self.assertIn("include", self.at("#define", 1))


class Symbols(Session):
    def test_outline_of_the_example(self):
        uri, _ = self.open("s.s", EXAMPLE)
        symbols = self.ask("textDocument/documentSymbol", uri)
        self.assertEqual([(s["name"], s["kind"]) for s in symbols],
                         [("DEBUG", 14), ("NARROW", 14), ("WIDE", 14), ("counter", 13), ("title", 13), ("regs", 23),
                          ("Editing", 3), ("Pick", 2), ("Tips", 15), ("Main", 12), ("Twice", 12)])
        main = symbols[9]
        self.assertEqual(main["range"], range_(find(EXAMPLE, "proc Main")["line"], 0,
                                               find(EXAMPLE, "end\n\ninteger proc")["line"], 3))
        self.assertEqual([c["name"] for c in main["children"]], ["width"])
        self.assertEqual([c["name"] for c in symbols[10]["children"]], ["n", "k"])
        pick = symbols[7]
        self.assertEqual(pick["range"]["end"]["line"], find(EXAMPLE, "end\n\nhelpdef")["line"])

    def test_below_a_fatal_error_the_text_still_names_the_units(self):
        text = ("proc First()\nend\nproc Broken()\n  x = \nend\n// proc Commented()\nmenu Later()\n  'a', Up()\nend\n"
                "integer count\nproc Uses()\n  integer local\n  Later()\nend\n")
        uri, diagnostics = self.open("f.s", text)
        self.assertEqual([d["code"] for d in diagnostics], [2335])
        symbols = self.ask("textDocument/documentSymbol", uri)
        self.assertEqual([(s["name"], s["kind"]) for s in symbols],
                         [("First", 12), ("Broken", 12), ("Later", 2), ("count", 13), ("Uses", 12)])
        self.assertEqual(symbols[1]["range"]["end"]["line"], 4)  # the unit the check stopped in: to its "end"
        self.assertEqual(symbols[2]["range"]["end"]["line"], 8)
        later = find(text, "Later()\n  'a'")
        self.assertEqual(self.ask("textDocument/definition", uri, find(text, "Later()\nend\n"))["range"]["start"], later)


class Protocol(unittest.TestCase):
    """Life cycle, bad input and requests out of order, each on a server of its own."""

    def start(self):
        self.client = Client([SERVER])
        return self.client

    def tearDown(self):
        if self.client.proc.poll() is None:
            self.client.proc.kill()
            self.client.proc.wait()

    def error(self, message):
        self.assertIn("error", message, message)
        return message["error"]["code"]

    def test_requests_before_initialize_and_after_shutdown(self):
        c = self.start()
        self.assertEqual(self.error(c.call("textDocument/hover", {"textDocument": {"uri": "file:///x.s"},
                                                                  "position": position(0, 0)})), -32002)
        c.initialize()
        self.assertEqual(self.error(c.call("initialize", {"capabilities": {}})), -32600)
        self.assertIsNone(c.result("shutdown"))
        self.assertEqual(self.error(c.call("textDocument/documentSymbol", {"textDocument": {"uri": "file:///x.s"}})), -32600)
        c.notify("exit")
        self.assertEqual(c.finish(), 0)

    def test_exit_without_shutdown_and_end_of_input(self):
        c = self.start()
        c.initialize()
        c.notify("exit")
        self.assertEqual(c.finish(), 1)
        c = self.start()
        c.initialize()
        self.assertEqual(c.finish(), 1)  # the input ends: the server leaves on its own

    def test_bad_messages_are_answered_and_the_server_goes_on(self):
        c = self.start()
        body = b'{"jsonrpc": "2.0", "id": 1, "method": '
        c.send_raw(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.assertEqual(self.error(c.response(None)), -32700)
        for raw, id, code in [(b"[1, 2]", None, -32600), (b"42", None, -32600),
                              (b'{"jsonrpc": "2.0", "id": {"a": 1}, "method": "x"}', None, -32600),
                              (b'{"jsonrpc": "2.0", "id": 7}', 7, -32600), (b'\xff\xfe', None, -32700)]:
            c.send_raw(b"Content-Length: %d\r\n\r\n" % len(raw) + raw)
            self.assertEqual(self.error(c.response(id)), code, raw)
        # A header block without a length is dropped with an error; the next message still counts.
        c.send_raw(b"Content-Type: application/json\r\n\r\n")
        self.assertEqual(self.error(c.response(None)), -32700)
        c.initialize()
        self.assertEqual(self.error(c.call("workspace/symbol", {"query": ""})), -32601)
        c.notify("workspace/didChangeConfiguration", {"settings": {}})  # unknown notification: no answer
        c.notify("$/setTrace", {"value": "off"})
        self.assertEqual(self.error(c.call("textDocument/hover", {"textDocument": {"uri": 5}})), -32602)
        self.assertEqual(self.error(c.call("textDocument/hover", {"textDocument": {"uri": "file:///x.s"}})), -32602)
        self.assertEqual(self.error(c.call("textDocument/hover", [1, 2])), -32602)
        self.assertEqual(self.error(c.call("textDocument/completion", "text")), -32602)
        # A string id is echoed as it came.
        c.request("shutdown", id="the end")
        self.assertIsNone(c.response("the end")["result"])
        c.notify("exit")
        self.assertEqual(c.finish(), 0)

    def test_documents_out_of_order(self):
        c = self.start()
        c.initialize()
        uri = "file:///nowhere/never-opened.s"
        c.change(uri, 2, "x")  # a change to a document never opened is dropped
        c.notify("textDocument/didClose", {"textDocument": {"uri": uri}})
        self.assertIsNone(c.result("textDocument/hover", {"textDocument": {"uri": uri}, "position": position(0, 0)}))
        self.assertEqual(c.result("textDocument/documentSymbol", {"textDocument": {"uri": uri}}), [])
        # Positions past the end are taken at the end; a document opened twice takes the second text.
        c.open(uri, "proc Main()\nend\n")
        c.open(uri, "proc Main()\n  x = 1\nend\n", 5)
        self.assertEqual(len(c.diagnostics(uri, 5)), 1)
        self.assertIsNone(c.result("textDocument/hover", {"textDocument": {"uri": uri}, "position": position(900, 900)}))
        c.change(uri, 6, "'", range_(40, 0, 50, 3))  # a range past the end appends
        self.assertEqual([d["code"] for d in c.diagnostics(uri, 6)], [2335])
        self.assertEqual(c.close(), 0)

    def test_stale_and_cancelled_requests(self):
        c = self.start()
        c.initialize()
        uri = "file:///nowhere/stale.s"
        c.open(uri, "proc Main()\n  integer alpha\n  alpha = 1\nend\n")
        c.diagnostics(uri, 1)

        def message(method, params, id=None):
            import json
            m = {"jsonrpc": "2.0", "method": method, "params": params}
            if id is not None:
                m["id"] = id
            body = json.dumps(m).encode()
            return b"Content-Length: %d\r\n\r\n" % len(body) + body

        hover = {"textDocument": {"uri": uri}, "position": position(1, 12)}
        change = {"textDocument": {"uri": uri, "version": 2},
                  "contentChanges": [{"range": range_(1, 10, 1, 15), "text": "beta"}]}
        # A request followed by a change of its document, both already waiting: "content modified".
        c.send_raw(message("textDocument/hover", hover, 100) + message("textDocument/didChange", change))
        self.assertEqual(self.error(c.response(100)), -32801)
        # A change followed by a request: the request sees the new text.
        hover2 = {"textDocument": {"uri": uri}, "position": position(1, 11)}
        change2 = {"textDocument": {"uri": uri, "version": 3},
                   "contentChanges": [{"range": range_(1, 10, 1, 14), "text": "gamma"}]}
        c.send_raw(message("textDocument/didChange", change2) + message("textDocument/hover", hover2, 101))
        self.assertIn("integer gamma", c.response(101)["result"]["contents"]["value"])
        # A cancelled request that was still waiting is answered "request cancelled".
        c.send_raw(message("textDocument/documentSymbol", {"textDocument": {"uri": uri}}, "s1") +
                   message("textDocument/hover", hover2, 102) + message("$/cancelRequest", {"id": 102}))
        self.assertIsInstance(c.response("s1")["result"], list)
        self.assertEqual(self.error(c.response(102)), -32800)
        c.notify("$/cancelRequest", {"id": 999})  # nothing waits under that id: no answer
        self.assertEqual(c.close(), 0)

    def test_any_text_gets_diagnostics(self):
        import random
        rng = random.Random(7)
        pieces = ["proc ", "Main", "(", ")", "\n", "end", "integer ", "string s[", "]", "'", '"', "<", ">", "Ctrl ",
                  "#include ", "#if ", "#endif", "/*", "*/", "//", "$", "menu ", "keydef ", "helpdef ", "config",
                  "endconfig", "if ", "while ", "endwhile", " = ", "+", "x", "1", "0x", "_quiet_", "register r",
                  "r.", "forward proc ", "dll 'k'", "binary ['b']", "case ", "when ", "\t", "é", "\x00", "\x1a"]
        c = self.start()
        c.initialize()
        uri = "file:///nowhere/garbage.s"
        c.open(uri, "")
        c.diagnostics(uri, 1)
        for version in range(2, 60):
            text = "".join(rng.choice(pieces) for _ in range(rng.randint(0, 80)))
            c.change(uri, version, text)
            c.diagnostics(uri, version)
            line = rng.randint(0, 3)
            for method in ["textDocument/hover", "textDocument/definition", "textDocument/completion"]:
                c.result(method, {"textDocument": {"uri": uri}, "position": position(line, rng.randint(0, 30))})
            c.result("textDocument/documentSymbol", {"textDocument": {"uri": uri}})
        self.assertEqual(c.close(), 0)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SERVER = os.path.abspath(sys.argv[1])
    KV32 = os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
