#!/usr/bin/env python3
"""The standard-output check (scripts/check-stdout) over a small planted tree:
the clean tree passes, and each way of printing planted into production code
fails the check with a line naming the file and the line."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "check-stdout")

CLEAN_TREE = {
    "Vorn_Trevani/Shell/src/Launch.cpp": (
        'qCInfo(lcShell) << "started";\n'
        'const QString text = QString::asprintf("%d rows", rows);\n'
        'std::snprintf(buffer, sizeof buffer, "%d", n);\n'
        'std::fprintf(stderr, "vorn: cannot start: %s\\n", why);\n'
        '// std::cout << "a comment is not code";\n'),
    "Vorn_Trevani/Shell/tests/LaunchTests.cpp": 'std::cout << "tests may print";\n',
    "Vorn_Trevani/TestSupport/src/Main.cpp": 'std::printf("so may test support");\n',
    "VornFileProvider/fuse/main.cpp": 'std::printf("%s\\n", answer);\n',
    "CVornCore/src/Preview/Frame.cpp": "void Frame::ToBox() const { ToBox(std::cout, 10, 10); }\n",
}

PLANTED = {
    "cout": ("Vorn_Trevani/Shell/src/Launch.cpp", 'std::cout << "x" << std::endl;\n'),
    "printf": ("VornCore/src/Frame.cpp", 'printf("x\\n");\n'),
    "std printf": ("VornCharts/src/View.cpp", 'std::printf("x\\n");\n'),
    "qDebug": ("VornEditor/src/Editor.cpp", 'qDebug() << "x";\n'),
    "fwrite to stdout": ("Vorn_Trevani/Intelligence/views/src/Card.cpp", "std::fwrite(data, 1, size, stdout);\n"),
    "fputs to stdout": ("MountMenuAgent/src/Agent.cpp", 'fputs("x", stdout);\n'),
    "puts": ("model-runner/src/Runner.cpp", 'puts("x");\n'),
}


def plant(root, tree):
    for relative, text in tree.items():
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "a", encoding="utf-8") as file:
            file.write(text)


def run(root):
    return subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)


class CheckStdoutTest(unittest.TestCase):
    def test_the_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as root:
            plant(root, CLEAN_TREE)
            result = run(root)
            self.assertEqual(result.returncode, 0, result.stdout)

    def test_each_planted_write_fails_with_its_file_and_line(self):
        for name, (relative, text) in PLANTED.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                plant(root, CLEAN_TREE)
                plant(root, {relative: text})
                result = run(root)
                self.assertEqual(result.returncode, 1, result.stdout)
                line = 6 if relative in CLEAN_TREE else 1
                self.assertIn(f"{relative}:{line}:", result.stdout)


if __name__ == "__main__":
    unittest.main()
