"""Compiles (and runs) the examples of a Markdown page.

    examples.py PAGE KV32 MACRUN WORKDIR

Fenced blocks tell what to do:
    ```zel              a macro source: compiled with kv32; it must compile with status 0
    ```zel file=NAME    a file the following examples include: written as NAME, not compiled
    ```output           what macrun prints running the example before it (status 0)
A failure names the example by its line in the page and ends with status 1.
"""
import os
import subprocess
import sys

page, kv32, macrun, workdir = (os.path.abspath(a) for a in sys.argv[1:5])
os.makedirs(workdir, exist_ok=True)


def fail(line, message):
    sys.exit("%s:%d: %s" % (os.path.basename(page), line, message))


blocks = []  # (line of the fence, info, text)
lines = open(page, encoding="utf-8").read().split("\n")
i = 0
while i < len(lines):
    if lines[i].startswith("```") and lines[i][3:].strip():
        info, start, body = lines[i][3:].strip(), i + 1, []
        i += 1
        while i < len(lines) and not lines[i].startswith("```"):
            body.append(lines[i])
            i += 1
        blocks.append((start, info, "\n".join(body) + "\n"))
    i += 1

compiled = None  # the last compiled example: (line, path of its .mac)
for number, (line, info, text) in enumerate(blocks):
    words = info.split()
    if words[0] == "zel" and len(words) > 1 and words[1].startswith("file="):
        with open(os.path.join(workdir, words[1][5:]), "w") as f:
            f.write(text)
    elif words[0] == "zel":
        name = "example%d" % number
        with open(os.path.join(workdir, name + ".s"), "w") as f:
            f.write(text)
        done = subprocess.run([kv32, "-q", name + ".s"], cwd=workdir, capture_output=True, text=True)
        if done.returncode != 0:
            fail(line, "does not compile cleanly (status %d):\n%s" % (done.returncode, done.stdout))
        compiled = (line, os.path.join(workdir, name + ".mac"))
    elif words[0] == "output":
        if compiled is None:
            fail(line, "output without an example before it")
        done = subprocess.run([macrun, compiled[1]], capture_output=True, text=True)
        if done.returncode != 0 or done.stdout != text:
            fail(compiled[0], "runs with status %d and prints:\n%s%s\ninstead of:\n%s"
                 % (done.returncode, done.stdout, done.stderr, text))
print("examples: every one compiled; outputs: every one as shown")
