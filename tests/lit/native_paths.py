# The suite's test format: lit's shell tests, with substitutions for paths as the compiler
# under test writes them. The Windows build writes "\" and sees the test directory through
# Wine's drive Z:, so a test that checks a printed path names the directory and the
# separator through these instead of writing "/":
#   %{t:native}  the test's temporary path %t as the compiler shows it
#                (/x/Output/a.test.tmp, or Z:\x\Output\a.test.tmp under Wine)
#   %{dirsep}    the separator the compiler writes ("/", or "\")
# Both expand to one shell word (backslashes escaped), to be used unquoted or inside double
# quotes, typically as FileCheck -DDIR=%{t:native} -DS=%{dirsep}.
import lit.TestRunner
import lit.formats


def wine_path(path):
    # Wine shows the machine's root directory as drive Z:.
    return "Z:" + path.replace("/", "\\")


def substitution(key, text):
    # Shell word: each backslash escaped; re.sub replacement: each backslash escaped again.
    return (key, text.replace("\\", "\\\\").replace("\\", "\\\\"))


class ShTest(lit.formats.ShTest):
    def __init__(self, windows, **options):
        super().__init__(**options)
        self.windows = windows

    def execute(self, test, lit_config):
        _, tmp_base = lit.TestRunner.getTempPaths(test)
        tmp = tmp_base + ".tmp"
        paths = [
            substitution("%{t:native}", wine_path(tmp) if self.windows else tmp),
            substitution("%{dirsep}", "\\" if self.windows else "/"),
        ]
        return lit.TestRunner.executeShTest(test, lit_config, self.execute_external,
                                            self.extra_substitutions + paths, self.preamble_commands)
