#!/usr/bin/env python3
"""scripts/pch-object: the one unit of a target that makes a shared
precompiled header becomes the header's object file. The compiler gets the
header as its input with the unit's code options, and neither the options
that only read or make a header nor the include folders; the dependency file
names the unit and the header, so that the compiler cache hashes the header's
checksum; a command without a header fails with a clear message."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "pch-object")

# Stands in for the compiler: writes its arguments, one a line, to the object.
# It runs on this interpreter, without the site packages (it needs neither a
# launcher's search for an interpreter nor their start-up).
PYTHON = [sys.executable, "-S"]
RECORDER = "#!" + " ".join(PYTHON) + """
import sys
args = sys.argv[1:]
with open(args[args.index("-o") + 1], "w") as f:
    f.write("\\n".join(args) + "\\n")
sys.exit(int(__import__("os").environ.get("FAKE_STATUS", "0")))
"""

UNIT_COMMAND = [
    "-DQT_CORE_LIB", "-I/src", "-I", "/build", "-isystem", "/usr/include/qt6", "-O0", "-g1", "-fPIC",
    "-fsanitize=address,undefined", "-fvisibility=hidden", "-include", "/src/cmake/testmain/ZqTestPaths.h",
    "-Xclang", "-fno-pch-timestamp", "-fpch-instantiate-templates", "-fpch-codegen", "-std=c++20",
    "-Winvalid-pch", "-Xclang", "-include-pch", "-Xclang", "/build/T_pch.dir/cmake_pch.hxx.pch",
    "-MD", "-MT", "T_pch.dir/zq_pch.cpp.o", "-MF", "T_pch.dir/zq_pch.cpp.o.d",
    "-o", "T_pch.dir/zq_pch.cpp.o", "-c", "/build/zq_pch.cpp",
]


class PchObject(unittest.TestCase):
    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.dir = tmp.name
        os.makedirs(os.path.join(self.dir, "T_pch.dir"))
        self.compiler = os.path.join(self.dir, "fake-clang++")
        with open(self.compiler, "w") as f:
            f.write(RECORDER)
        os.chmod(self.compiler, 0o755)

    def run_script(self, args, status=0):
        env = dict(os.environ, ZQ_PCH_OBJECT_COMPILER=self.compiler, FAKE_STATUS=str(status))
        return subprocess.run([*PYTHON, SCRIPT, *args], cwd=self.dir, env=env, capture_output=True,
                              text=True)

    def read(self, name):
        with open(os.path.join(self.dir, name)) as f:
            return f.read()

    def test_the_header_is_compiled_with_the_units_code_options(self):
        result = self.run_script(UNIT_COMMAND)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read("T_pch.dir/zq_pch.cpp.o").split("\n")[:-1], [
            "-DQT_CORE_LIB", "-O0", "-g1", "-fPIC", "-fsanitize=address,undefined", "-fvisibility=hidden",
            "-std=c++20", "-c", "/build/T_pch.dir/cmake_pch.hxx.pch", "-o", "T_pch.dir/zq_pch.cpp.o",
        ])
        self.assertEqual(self.read("T_pch.dir/zq_pch.cpp.o.d"),
                         "T_pch.dir/zq_pch.cpp.o: /build/zq_pch.cpp /build/T_pch.dir/cmake_pch.hxx.pch\n")

    def test_a_failed_compile_writes_no_dependency_file(self):
        result = self.run_script(UNIT_COMMAND, status=3)
        self.assertEqual(result.returncode, 3)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "T_pch.dir/zq_pch.cpp.o.d")))

    def test_commands_it_cannot_rewrite_fail_with_a_message(self):
        pch = UNIT_COMMAND.index("-include-pch") - 1
        out = UNIT_COMMAND.index("-o")
        cases = [
            ("no header", UNIT_COMMAND[:pch] + UNIT_COMMAND[pch + 4:]),
            ("no object", UNIT_COMMAND[:out] + UNIT_COMMAND[out + 2:]),
            ("an option without its value", UNIT_COMMAND + ["-MF"]),
        ]
        for what, args in cases:
            with self.subTest(what):
                result = self.run_script(args)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("pch-object:", result.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.dir, "T_pch.dir/zq_pch.cpp.o")))

    def test_without_a_compiler_it_fails(self):
        env = {k: v for k, v in os.environ.items() if k != "ZQ_PCH_OBJECT_COMPILER"}
        result = subprocess.run([*PYTHON, SCRIPT, *UNIT_COMMAND], cwd=self.dir, env=env,
                                capture_output=True, text=True)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("ZQ_PCH_OBJECT_COMPILER", result.stderr)


if __name__ == "__main__":
    unittest.main()
