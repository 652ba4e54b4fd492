#!/usr/bin/env python3
"""The function-length check (scripts/check-function-length) over a small
planted tree: each function is measured from its name to its closing brace
whatever braces its comments, literals, lambdas and member initializers hold;
a production function over the limit fails the check with its file, line and
name; tests, and functions waiting for their file's split, do not."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "check-function-length")


def body(lines):
    return "".join(f"    step{n}();\n" for n in range(lines))


# Each source holds one function (its name, first line and length) among code that a careless
# brace counter would misread.
MEASURED = {
    "constructor with braced member initializers": (
        "Vorn_Trevani/Shell/views/src/Pane.cpp",
        "Pane::Pane(QWidget* parent)\n    : QWidget(parent)\n    , m_rows{1, 2}\n    , m_name(QStringLiteral(\"{\"))\n{\n"
        + body(4) + "}\n", "Pane::Pane", 1, 10),
    "braces in comments and literals": (
        "VornCore/src/Text.cpp",
        "namespace vorn {\n// a stray { in a comment\nstd::string quoted()\n{\n    /* } */\n    const char* s = \"}}\";\n"
        "    const char c = '{';\n    const char16_t d = u'}';\n    auto raw = R\"x(\n}\n)x\";\n    return 1'000'000;\n}\n}\n",
        "quoted", 3, 11),
    "lambdas are part of their function": (
        "Vorn_Trevani/Canvas/src/Wire.cpp",
        "void wire()\n{\n    connect(a, b, [] {\n        go();\n    });\n    auto f = [](int) { return 1; };\n}\n", "wire", 1, 7),
    "member function inside a class in a header": (
        "VornCharts/include/VornCharts/Box.h",
        "#pragma once\nQ_DECLARE_LOGGING_CATEGORY(lcBox)\nnamespace vorn {\nclass Box : public QObject {\n    Q_OBJECT\n"
        "public:\n    int width() const\n    {\n        return m_width;\n    }\nprivate:\n    int m_width{3};\n};\n}\n",
        "width", 7, 4),
    "a table is not a function": (
        "CVornCore/src/Names.cpp",
        "static const std::array<int, 3> table = {\n    1,\n    2,\n    3,\n};\nenum class Kind : int {\n    a,\n};\n"
        "int Names::first() const noexcept\n{\n    return table[0];\n}\n", "Names::first", 9, 4),
    "operator and template": (
        "chart-spec/src/Ops.cpp",
        "template <typename T>\nbool Holder<T>::operator==(const Holder<T>& other) const\n{\n    return true;\n}\n",
        "Holder<T>::operator==", 2, 4),
}


def plant(root, tree):
    for relative, text in tree.items():
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as file:
            file.write(text)


def run(root, *arguments):
    return subprocess.run([sys.executable, SCRIPT, "--root", root, *arguments], capture_output=True, text=True)


class CheckFunctionLengthTest(unittest.TestCase):
    def test_each_function_is_measured_from_its_name_to_its_closing_brace(self):
        for case, (relative, text, name, first, lines) in MEASURED.items():
            with self.subTest(case), tempfile.TemporaryDirectory() as root:
                plant(root, {relative: text})
                result = run(root, "--list", "0")
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                listed = [line.split() for line in result.stdout.splitlines()[:-1]]
                self.assertIn([str(lines), f"{relative}:{first}:", name], listed,
                              result.stdout)

    def test_a_long_production_function_fails_with_its_file_line_and_name(self):
        with tempfile.TemporaryDirectory() as root:
            plant(root, {"Vorn_Trevani/Profile/views/src/Page.cpp": "\nPage::Page()\n{\n" + body(148) + "}\n",
                         "Vorn_Trevani/Profile/views/src/Short.cpp": "void Short::fits()\n{\n" + body(147) + "}\n"})
            result = run(root)
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertEqual(result.stdout.splitlines(), [
                "Vorn_Trevani/Profile/views/src/Page.cpp:2: Page::Page is 151 lines long (limit 150): "
                "split it into named sections"])

    def test_tests_and_test_support_are_not_counted(self):
        with tempfile.TemporaryDirectory() as root:
            long_function = "void many()\n{\n" + body(300) + "}\n"
            plant(root, {"Vorn_Trevani/Profile/tests/PageTests.cpp": long_function,
                         "Vorn_Trevani/TestSupport/src/Support.cpp": long_function,
                         "Vorn_Trevani/ChartExport/views/webengine-tests/Web.cpp": long_function,
                         "bench/Bench.cpp": long_function})
            result = run(root)
            self.assertEqual(result.returncode, 0, result.stdout)
            self.assertEqual(result.stdout, "")

    def test_the_list_counts_what_is_over_each_length(self):
        with tempfile.TemporaryDirectory() as root:
            plant(root, {"VornCore/src/A.cpp": "void a()\n{\n" + body(200) + "}\nvoid b()\n{\n" + body(90) + "}\n"
                         "void c()\n{\n" + body(10) + "}\n"})
            result = run(root, "--list", "80")
            self.assertEqual(result.returncode, 0, result.stdout)
            self.assertEqual(result.stdout.splitlines(), [
                "  203  VornCore/src/A.cpp:1: a", "   93  VornCore/src/A.cpp:204: b",
                "2 production functions over 80 lines, 1 over 150"])


if __name__ == "__main__":
    unittest.main()
