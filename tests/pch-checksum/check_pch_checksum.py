#!/usr/bin/env python3
"""scripts/pch-checksum: two checkouts of one commit get one checksum for
their precompiled header; any change to what the header was made from
changes it."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "pch-checksum")


def make_checkout(root, header_text=b"#include <vector>\n", spaced_text=b"int x;\n"):
    """A build folder with a made header's dependency file naming a file of
    the checkout, one with a space in its name, and a file outside it."""
    build = os.path.join(root, "build", "ci")
    pch_dir = os.path.join(build, "T.dir")
    os.makedirs(pch_dir)
    header = os.path.join(pch_dir, "cmake_pch.hxx")
    with open(header, "wb") as f:
        f.write(header_text)
    spaced = os.path.join(root, "with space.h")
    with open(spaced, "wb") as f:
        f.write(spaced_text)
    depfile = os.path.join(pch_dir, "cmake_pch.hxx.pch.d")
    with open(depfile, "w") as f:
        f.write("T.dir/cmake_pch.hxx.pch: T.dir/cmake_pch.hxx.cxx \\\n"
                f"  {header} \\\n  {spaced.replace(' ', chr(92) + ' ')} /usr/include/stdio.h\n")
    with open(os.path.join(pch_dir, "cmake_pch.hxx.cxx"), "w") as f:
        f.write("/* empty */\n")
    return build


def run_checksum(root, build, extra=(), basedir=True):
    args = ["clang++", f"-I{root}/src", "-O0", *extra, "-Xclang", "-emit-pch", "-MF",
            "T.dir/cmake_pch.hxx.pch.d", "-o", "T.dir/cmake_pch.hxx.pch", "-c", "T.dir/cmake_pch.hxx.cxx"]
    env = dict(os.environ)
    env.pop("CCACHE_BASEDIR", None)
    if basedir:
        env["CCACHE_BASEDIR"] = root
    # This interpreter, without the site packages: the script needs none.
    result = subprocess.run([sys.executable, "-S", SCRIPT, *args], cwd=build, env=env, capture_output=True, text=True)
    if result.returncode != 0:
        return None, result.stderr
    with open(os.path.join(build, "T.dir", "cmake_pch.hxx.pch.sum")) as f:
        return f.read(), result.stderr


class PchChecksum(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)

    def checkout(self, name, **kw):
        root = os.path.join(self.tmp.name, name)
        return root, make_checkout(root, **kw)

    def test_two_checkouts_get_one_checksum(self):
        a_root, a_build = self.checkout("a")
        b_root, b_build = self.checkout("second-checkout")
        a_sum, _ = run_checksum(a_root, a_build)
        b_sum, _ = run_checksum(b_root, b_build)
        self.assertRegex(a_sum, r"^[0-9a-f]{64}\n$")
        self.assertEqual(a_sum, b_sum)
        self.assertEqual(os.listdir(os.path.join(a_build, "T.dir")).count("cmake_pch.hxx.pch.sum"), 1)

    def test_what_the_header_was_made_from_changes_the_checksum(self):
        base_root, base_build = self.checkout("base")
        base_sum, _ = run_checksum(base_root, base_build)
        cases = [
            ("header text", dict(header_text=b"#include <map>\n"), ()),
            ("a header with a space in its name", dict(spaced_text=b"int y;\n"), ()),
            ("an option", {}, ("-O1",)),
        ]
        for i, (what, files, options) in enumerate(cases):
            with self.subTest(what):
                root, build = self.checkout(f"c{i}", **files)
                changed, _ = run_checksum(root, build, options)
                self.assertIsNotNone(changed)
                self.assertNotEqual(changed, base_sum)

    def test_without_a_base_folder_checkouts_differ(self):
        a_root, a_build = self.checkout("a")
        b_root, b_build = self.checkout("b")
        self.assertNotEqual(run_checksum(a_root, a_build, basedir=False)[0],
                            run_checksum(b_root, b_build, basedir=False)[0])

    def test_a_missing_dependency_fails_without_a_checksum(self):
        root, build = self.checkout("a")
        os.remove(os.path.join(root, "with space.h"))
        result, _ = run_checksum(root, build)
        self.assertIsNone(result)
        self.assertFalse(os.path.exists(os.path.join(build, "T.dir", "cmake_pch.hxx.pch.sum")))


if __name__ == "__main__":
    unittest.main()
