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
config.test_format = native_paths.ShTest(windows, execute_external=True)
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
    for tool in ("kv32", "macdump", "macrun"):
        config.substitutions.append(("%" + tool, os.path.join(config.kv32_wine_commands, tool)))
    config.available_features.add("windows")
    # Built beside the Linux executables: both builds' outputs are compared.
    host_kv32 = os.path.join(config.kv32_host_bin_dir, "kv32") if config.kv32_host_bin_dir else ""
    if host_kv32 and os.path.exists(host_kv32):
        config.substitutions.append(("%{host-kv32}", host_kv32))
        config.available_features.add("host-build")
else:
    config.substitutions.append(("%kv32", os.path.join(config.kv32_bin_dir, "kv32")))
    config.substitutions.append(("%macdump", os.path.join(config.kv32_bin_dir, "macdump")))
    config.substitutions.append(("%macrun", os.path.join(config.kv32_bin_dir, "macrun")))
    config.available_features.add("posix")
config.substitutions.append(("%inputs", os.path.join(config.kv32_test_src, "Inputs")))

import shutil
if shutil.which("script"):
    config.available_features.add("script")
