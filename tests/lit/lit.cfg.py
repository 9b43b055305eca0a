# End-to-end tests: ZEL sources and shell scripts carrying their own RUN and CHECK lines.
import os
import sys

# The Windows build's suite (tests/windows) runs the same tests against the .exe files
# under Wine; its site configuration names the Wine loader.
windows = getattr(config, "kv32_wine", None) is not None

# The test format lives beside this file; importing it must leave no byte-code cache here.
sys.dont_write_bytecode = True
sys.path.insert(0, config.kv32_test_src)
import native_paths

config.name = "kv32-windows" if windows else "kv32"
# Each test's script runs under time-limit.sh, which ends every process the test started once
# the limit is reached, so a test that hangs or starts processes without end fails on its own
# instead of stopping the suite. The first command of the script hands the script to it.
# Default limit in seconds: lit's --param time_limit=N; a test may ask for more with
# "TIME-LIMIT: N". The slowest tests take a few seconds under the sanitizers.
time_limit = int(lit_config.params.get("time_limit", "60"))
limiter = os.path.join(config.kv32_test_src, "time-limit.sh")
config.test_format = native_paths.ShTest(
    windows,
    execute_external=True,
    preamble_commands=['[ -n "$KV32_TIME_LIMITED" ] || exec bash "%s" %d "%%s" "$0"' % (limiter, time_limit)])
config.suffixes = [".s", ".si", ".ui", ".test"]
config.excludes = ["Inputs", "lit.cfg.py", "lit.site.cfg.py.in", "native_paths.py"]
config.test_source_root = config.kv32_test_src
config.test_exec_root = config.kv32_test_out

commands = config.kv32_wine_commands if windows else config.kv32_bin_dir
path = os.pathsep.join([commands, config.llvm_tools_dir, config.environment.get("PATH", os.environ["PATH"])])
config.environment["PATH"] = path
# Helper scripts under Inputs/ are imported by tests: keep the source tree free of caches.
config.environment["PYTHONDONTWRITEBYTECODE"] = "1"
for var in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "HOME", "TMPDIR"):
    if var in os.environ:
        config.environment[var] = os.environ[var]

if windows:
    # Each executable runs under Wine through a command of tests/windows/bin in the build
    # tree, which hands over absolute paths of this machine as Windows shows them. Tests that
    # hold on one kind of system only say REQUIRES: posix or REQUIRES: windows.
    for var in ("WINEDLLOVERRIDES", "WINELOADER"):
        if var in os.environ:
            config.environment[var] = os.environ[var]
    config.environment["WINEPREFIX"] = config.kv32_wine_prefix
    config.environment["WINEDEBUG"] = "-all"
    config.environment["KV32_WINE"] = config.kv32_wine
    # Wine reads the names of this machine's files in the locale's character set: UTF-8.
    # The ANSI code page of the programs under Wine is then 1252.
    config.environment["LC_ALL"] = "C.UTF-8"
    # Wine on a busy machine now and then loses a process or its server connection: a
    # failed test runs once more before it counts as failed.
    config.test_retry_attempts = 1
    config.available_features.add("windows")
    # Built beside the Linux executables: both builds' outputs are compared.
    host_kv32 = os.path.join(config.kv32_host_bin_dir, "kv32") if config.kv32_host_bin_dir else ""
    if host_kv32 and os.path.exists(host_kv32):
        config.substitutions.append(("%{host-kv32}", host_kv32))
        config.available_features.add("host-build")
else:
    config.available_features.add("posix")

# %kv32doc before %kv32, whose name begins it.
config.substitutions.append(("%kv32doc", os.path.join(commands, "kv32doc")))
config.substitutions.append(("%kv32", os.path.join(commands, "kv32")))
# %macdump is the raw view that the tests of compiled bytes read: every part of the file as
# stored and the code disassembled from its first byte, one instruction a line. %listing is
# macdump's default view for people: code found from the entry points, labels, names, data
# shown as data and source lines.
config.substitutions.append(("%macdump", os.path.join(commands, "macdump") + " --raw"))
config.substitutions.append(("%listing", os.path.join(commands, "macdump")))
config.substitutions.append(("%macrun", os.path.join(commands, "macrun")))
config.substitutions.append(("%docs", os.path.join(os.path.dirname(config.kv32_test_src), "..", "docs")))
# The build tree and the cmake that made it, for the test of cmake --install.
config.substitutions.append(("%builddir", config.kv32_bin_dir))
config.substitutions.append(("%cmake", config.cmake_command))
config.substitutions.append(("%inputs", os.path.join(config.kv32_test_src, "Inputs")))

import shutil
if shutil.which("script"):
    config.available_features.add("script")
