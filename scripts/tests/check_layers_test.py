#!/usr/bin/env python3
"""The include check (scripts/check-layers) run over a small planted tree: the
clean tree passes, and each kind of violation planted into it fails the check
with a line naming the file, the line and what is wrong."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "check-layers")

# A tree that keeps every rule: the engine includes DuckDB, each layer
# includes the ones below, features include what they link (Tabs reaches
# Platform through Document), tests include the test support, app everything.
CLEAN_TREE = {
    "CVornCore/src/Engine.cpp": '#include <duckdb.h>\n#include "CVornCore/Engine.h"\n',
    "VornCore/src/Frame.cpp": '#include "CVornCore/Engine.h"\n#include <string>\n',
    "Vorn_Trevani/Platform/src/Bus.cpp": '#include <QObject>\n#include "VornCore/Frame.h"\n',
    "Vorn_Trevani/Document/src/Document.cpp": '#include "VornTrevani/Platform/Bus.h"\n#include "Local.h"\n',
    "Vorn_Trevani/Tabs/src/Tabs.cpp": '#include "VornTrevani/Document/Document.h"\n#include "VornTrevani/Platform/Bus.h"\n',
    "Vorn_Trevani/Tabs/tests/TabsTests.cpp": '#include "VornTrevani/TestSupport/TestSupport.h"\n#include "VornTrevani/Charts/Chart.h"\n',
    "Vorn_Trevani/Charts/src/Chart.cpp": '#include "VornTrevani/Tabs/Tabs.h"\n',
    "Vorn_Trevani/app/src/Main.cpp": '#include "VornTrevani/Charts/Chart.h"\n#include "VornTrevani/App/Features.h"\n',
    "VornEditor/src/Editor.cpp": '#include "VornCore/Frame.h"\n#include <QString>\n',
    "Vorn_Trevani/Tabs/views/src/TabStrip.cpp": '#include "VornTrevani/Tabs/Tabs.h"\n#include <QWidget>\n',
    "Vorn_Trevani/Window/views/src/Window.cpp": '#include "VornTrevani/TabsViews/TabStrip.h"\n',
    "Vorn_Trevani/Window/views/tests/WindowTests.cpp": '#include "VornTrevani/TestSupport/WidgetTest.h"\n',
    "build/Vorn_Trevani/generated.cpp": '#include <duckdb.h>\n',
}
LINKS = ("Platform:  | tests: \nDocument: Platform | tests: \nTabs: Document | tests: Charts\nCharts: Tabs | tests: \n"
         "TabsViews: Tabs | tests: \nWindowViews: TabsViews | tests: \n")

# (what, file, text planted at its end, what the failure line says)
PLANTED = [
    ("an upward include", "VornCore/src/Frame.cpp", '#include "VornTrevani/Document/Document.h"\n',
     "VornCore/src/Frame.cpp:3: VornCore includes Document, a higher layer"),
    ("a feature including the views", "Vorn_Trevani/Document/src/Document.cpp", '#include "VornEditor/Editor.h"\n',
     "Document includes VornEditor, a higher layer"),
    ("duckdb.h outside the engine", "Vorn_Trevani/Document/src/Document.cpp", "#include <duckdb.h>\n",
     "Vorn_Trevani/Document/src/Document.cpp:3: includes duckdb.h outside CVornCore/"),
    ("Qt in the core", "VornCore/src/Frame.cpp", "#include <QtCore/QString>\n",
     "VornCore is core code and includes the Qt header <QtCore/QString>"),
    ("a feature it does not link", "Vorn_Trevani/Document/src/Document.cpp", '#include "VornTrevani/Tabs/Tabs.h"\n',
     "Document includes Tabs, which it does not link"),
    ("production code reaching what only its tests link", "Vorn_Trevani/Tabs/src/Tabs.cpp",
     '#include "VornTrevani/Charts/Chart.h"\n', "Tabs includes Charts, which it does not link"),
    ("the test support outside tests", "Vorn_Trevani/Tabs/src/Tabs.cpp",
     '#include "VornTrevani/TestSupport/TestSupport.h"\n', "includes the test support"),
    ("a feature's logic including views", "Vorn_Trevani/Tabs/src/Tabs.cpp",
     '#include "VornTrevani/TabsViews/TabStrip.h"\n', "Tabs includes TabsViews, a higher layer"),
    ("views including views they do not link", "Vorn_Trevani/Tabs/views/src/TabStrip.cpp",
     '#include "VornTrevani/WindowViews/Window.h"\n', "TabsViews includes WindowViews, which it does not link"),
    ("a feature the build does not declare", "Vorn_Trevani/Orphan/src/Orphan.cpp",
     '#include "VornTrevani/Document/Document.h"\n', "Orphan is not a declared feature"),
]


def run(root, links):
    return subprocess.run([sys.executable, SCRIPT, "--root", root, "--links", links],
                          capture_output=True, text=True, check=False)


class CheckLayers(unittest.TestCase):
    def make_tree(self, plant=None):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        files = dict(CLEAN_TREE)
        if plant:
            path, text = plant
            files[path] = files.get(path, "") + text
        for path, text in files.items():
            full = os.path.join(folder.name, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as stream:
                stream.write(text)
        links = os.path.join(folder.name, "feature-links.txt")
        with open(links, "w", encoding="utf-8") as stream:
            stream.write(LINKS)
        return folder.name, links

    def test_the_clean_tree_passes(self):
        result = run(*self.make_tree())
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("every one within its layer", result.stdout)

    def test_each_planted_violation_fails_with_its_reason(self):
        for what, path, text, expected in PLANTED:
            with self.subTest(what):
                result = run(*self.make_tree((path, text)))
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                lines = result.stdout.splitlines()
                self.assertEqual(len(lines), 1, result.stdout)
                self.assertIn(expected, lines[0])

    def test_missing_links_are_a_bad_invocation(self):
        root, _ = self.make_tree()
        result = run(root, os.path.join(root, "no-such-file.txt"))
        self.assertEqual(result.returncode, 2)
        self.assertIn("cannot read the feature links", result.stderr)


if __name__ == "__main__":
    unittest.main()
