"""A small Language Server Protocol client for the tests and the benchmark: starts a server,
frames JSON-RPC messages with Content-Length headers, and waits for answers and
notifications with a time limit. Standard library only."""

import json
import os
import queue
import subprocess
import threading
import time


class ServerGone(Exception):
    pass


class Client:
    def __init__(self, command, cwd=None, env=None):
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, cwd=cwd, env=env)
        self.inbox = queue.Queue()
        self.pending = []  # messages taken from the inbox but not yet asked for
        self.next_id = 0
        self.stderr = b""
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.err_reader = threading.Thread(target=self._read_stderr, daemon=True)
        self.err_reader.start()

    # ---- Wire ------------------------------------------------------------------------------

    def _read(self):
        out = self.proc.stdout
        try:
            while True:
                headers = {}
                while True:
                    line = out.readline()
                    if not line:
                        self.inbox.put(None)
                        return
                    line = line.rstrip(b"\r\n")
                    if not line:
                        break
                    name, _, value = line.partition(b":")
                    headers[name.strip().lower()] = value.strip()
                length = int(headers[b"content-length"])
                body = out.read(length)
                self.inbox.put(json.loads(body))
        except Exception as e:  # a malformed message from the server fails the test that waits
            self.inbox.put({"client-error": repr(e)})

    def _read_stderr(self):
        self.stderr = self.proc.stderr.read()

    def send_raw(self, data):
        try:
            self.proc.stdin.write(data)
            self.proc.stdin.flush()
        except (BrokenPipeError, ValueError):
            raise ServerGone()

    def send(self, message):
        body = json.dumps(message).encode("utf-8")
        self.send_raw(b"Content-Length: %d\r\n\r\n" % len(body) + body)

    def request(self, method, params=None, id=None):
        """Sends a request and returns its id."""
        if id is None:
            self.next_id += 1
            id = self.next_id
        message = {"jsonrpc": "2.0", "id": id, "method": method}
        if params is not None:
            message["params"] = params
        self.send(message)
        return id

    def notify(self, method, params=None):
        message = {"jsonrpc": "2.0", "method": method}
        if params is not None:
            message["params"] = params
        self.send(message)

    # ---- Waiting -------------------------------------------------------------------------------

    def wait_for(self, match, timeout=10.0):
        """The first message (earlier unclaimed ones first) for which match(message) holds."""
        for i, m in enumerate(self.pending):
            if match(m):
                return self.pending.pop(i)
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("no matching message within %.1f s" % timeout)
            try:
                m = self.inbox.get(timeout=left)
            except queue.Empty:
                continue
            if m is None:
                raise ServerGone()
            if "client-error" in m:
                raise AssertionError("bad message from the server: " + m["client-error"])
            if match(m):
                return m
            self.pending.append(m)

    def response(self, id, timeout=10.0):
        return self.wait_for(lambda m: "method" not in m and m.get("id") == id, timeout)

    def call(self, method, params=None, timeout=10.0):
        """Sends a request and returns its whole response message."""
        return self.response(self.request(method, params), timeout)

    def result(self, method, params=None, timeout=10.0):
        m = self.call(method, params, timeout)
        if "error" in m:
            raise AssertionError("%s failed: %r" % (method, m["error"]))
        return m["result"]

    def diagnostics(self, uri, version=None, timeout=10.0):
        def match(m):
            if m.get("method") != "textDocument/publishDiagnostics":
                return False
            p = m["params"]
            return p["uri"] == uri and (version is None or p.get("version") == version)
        return self.wait_for(match, timeout)["params"]["diagnostics"]

    # ---- Sessions ------------------------------------------------------------------------------

    def initialize(self, capabilities=None, options=None):
        params = {"processId": os.getpid(), "rootUri": None,
                  "capabilities": capabilities if capabilities is not None else {
                      "textDocument": {"hover": {"contentFormat": ["markdown", "plaintext"]},
                                       "documentSymbol": {"hierarchicalDocumentSymbolSupport": True}}}}
        if options is not None:
            params["initializationOptions"] = options
        result = self.result("initialize", params)
        self.notify("initialized", {})
        return result

    def open(self, uri, text, version=1):
        self.notify("textDocument/didOpen",
                    {"textDocument": {"uri": uri, "languageId": "zel", "version": version, "text": text}})

    def change(self, uri, version, text, range=None):
        change = {"text": text}
        if range is not None:
            change["range"] = range
        self.notify("textDocument/didChange",
                    {"textDocument": {"uri": uri, "version": version}, "contentChanges": [change]})

    def close(self, timeout=10.0):
        """Shuts the server down properly and returns its exit status."""
        try:
            self.result("shutdown", timeout=timeout)
            self.notify("exit")
        except ServerGone:
            pass
        return self.finish(timeout)

    def finish(self, timeout=10.0):
        try:
            self.proc.stdin.close()
        except Exception:
            pass
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise


def position(line, character):
    return {"line": line, "character": character}


def range_(l1, c1, l2, c2):
    return {"start": position(l1, c1), "end": position(l2, c2)}


def file_uri(path):
    from urllib.parse import quote
    return "file://" + quote(os.path.abspath(path))
