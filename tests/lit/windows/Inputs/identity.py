"""Compiles the same sources with the Linux and the Windows build and compares what they do:
exit status, standard output and every file written (compiled macro files with debugger
information, map files, C exports, separate interface and settings files, burned
executables), byte for byte apart from the paths they record.

    identity.py HOST-KV32 WINDOWS-KV32 WORK-DIR SOURCE-DIRECTORY...

HOST-KV32 runs here; WINDOWS-KV32 is the command that runs kv32.exe under Wine, where this
machine's root is drive Z:. Each run gets a directory of its own for each build, whose
paths have the same length in both forms: <base>/lin and, as Windows shows it,
Z:<base>\\w. So a recorded path keeps its length, and the Windows output compares after its
paths are turned into the Linux ones (directory, then "\\" into "/" within the path).
The burn dates that the editor executable receives are the current time, so those bytes
are taken out of both. Prints one line per difference and a summary.
"""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys

SOURCE_SUFFIXES = (".s", ".si")
# A burned executable: 10 bytes, the configuration area (its template, then zeros), 10 bytes.
EDITOR = b"MZ-editor-" + b"\xff\xffPruvi\xb1\x30\x05" + bytes(3993) + b"code-after"
BURN_DATES = slice(10 + 62, 10 + 70)  # settings and interface burn dates in the area
# One stamp for every copied source, so the debugger information records the same time.
SOURCE_STAMP = 1709294400
PATH_TAIL = rb"[A-Za-z0-9_.\\ -]*"
HOME_VARIABLES = ("HOME", "USERPROFILE", "HOMEDRIVE", "HOMEPATH")


def runs_for(source):
    """(label, file name, arguments) of the runs of one source."""
    name = os.path.basename(source)
    stem, suffix = os.path.splitext(name)
    runs = [("compile", name, ["-q", "-m", "-v", name])]
    if suffix == ".si":
        runs.append(("export", name, ["-q", "-a", "-v", name]))
    else:
        # The same text as an interface source: separate files, and burned into an editor.
        runs.append(("separate", stem + ".ui", ["-q", "-m", "-sout", stem + ".ui"]))
        runs.append(("burn", stem + ".ui", ["-q", "-beditor.exe", stem + ".ui"]))
    return runs


def prepare(directory, source, name):
    os.makedirs(os.path.join(directory, "out"))
    target = os.path.join(directory, name)
    shutil.copyfile(source, target)
    os.utime(target, (SOURCE_STAMP, SOURCE_STAMP))
    with open(os.path.join(directory, "editor.exe"), "wb") as f:
        f.write(EDITOR)


def collect(directory):
    files = {}
    for root, _, names in os.walk(directory):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, directory)] = f.read()
    return files


def to_linux_paths(data, windows_dir, linux_dir):
    pattern = re.escape(windows_dir) + b"(" + PATH_TAIL + b")"
    return re.sub(pattern, lambda m: linux_dir + m.group(1).replace(b"\\", b"/"), data)


def compare(host, windows, base, source, label, name, args):
    linux_dir = os.path.join(base, "lin")
    windows_dir = os.path.join(base, "w")
    for directory in (linux_dir, windows_dir):
        prepare(directory, source, name)
    host_env = {k: v for k, v in os.environ.items() if k not in HOME_VARIABLES}
    linux = subprocess.run([host] + args, cwd=linux_dir, env=host_env, capture_output=True, timeout=300)
    win = subprocess.run(windows + args, cwd=windows_dir, capture_output=True, timeout=300)
    # Every one of these runs prints at least its "File:" line. A run under Wine that ends
    # without a byte of output did not get to start the compiler (Wine loses a process now
    # and then on a busy machine): it is started once more.
    if win.returncode != 0 and not win.stdout and not win.stderr:
        win = subprocess.run(windows + args, cwd=windows_dir, capture_output=True, timeout=300)
    linux_form = linux_dir.encode()
    windows_form = ("Z:" + windows_dir.replace("/", "\\")).encode()
    assert len(linux_form) == len(windows_form)

    problems = []
    what = "%s (%s %s)" % (os.path.relpath(source), label, " ".join(args))
    if linux.returncode != win.returncode:
        problems.append("%s: status %d on Linux, %d on Windows" % (what, linux.returncode, win.returncode))
    if linux.stdout != to_linux_paths(win.stdout, windows_form, linux_form):
        problems.append("%s: standard output differs:\n%s\n%s" % (what, linux.stdout, win.stdout))
    if win.stderr:
        problems.append("%s: Windows wrote to standard error: %r" % (what, win.stderr))
    linux_files, windows_files = collect(linux_dir), collect(windows_dir)
    if sorted(linux_files) != sorted(windows_files):
        problems.append("%s: files %s on Linux, %s on Windows" % (what, sorted(linux_files), sorted(windows_files)))
    for file, data in linux_files.items():
        other = windows_files.get(file)
        if other is None:
            continue
        other = to_linux_paths(other, windows_form, linux_form)
        if file == "editor.exe":
            data, other = bytearray(data), bytearray(other)
            data[BURN_DATES] = other[BURN_DATES] = bytes(BURN_DATES.stop - BURN_DATES.start)
        if data != other:
            at = next(i for i in range(min(len(data), len(other)) + 1)
                      if i == min(len(data), len(other)) or data[i] != other[i])
            problems.append("%s: %s differs from byte %d (%d and %d bytes)" % (what, file, at, len(data), len(other)))
    return problems


def main():
    host, windows, work = sys.argv[1], sys.argv[2].split(), sys.argv[3]
    sources = []
    for directory in sys.argv[4:]:
        for root, _, names in os.walk(directory):
            sources += [os.path.join(root, n) for n in names if n.endswith(SOURCE_SUFFIXES)]
    jobs = []
    for source in sorted(sources):
        for label, name, args in runs_for(source):
            jobs.append((source, label, name, args, os.path.join(work, "%03d" % len(jobs))))
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        results = list(pool.map(lambda j: compare(host, windows, j[4], j[0], j[1], j[2], j[3]), jobs))
    problems = [p for r in results for p in r]
    for problem in problems:
        print(problem)
    print("%d runs of %d sources compared: %s" % (len(jobs), len(sources),
                                                  "%d differences" % len(problems) if problems else "identical"))


main()
