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
    "Vorn_Trevani/Platform/src/Bus.cpp": '#include <QObject>\n#include "VornCore/Frame.h"\n#include "VornSupport/Graphemes.h"\n',
    "Vorn_Trevani/Document/src/Document.cpp": '#include "VornTrevani/Platform/Bus.h"\n#include "Local.h"\n',
    "Vorn_Trevani/Tabs/src/Tabs.cpp": '#include "VornTrevani/Document/Document.h"\n#include "VornTrevani/Platform/Bus.h"\n',
    "Vorn_Trevani/Tabs/tests/TabsTests.cpp": '#include "VornTrevani/TestSupport/TestSupport.h"\n#include "VornTrevani/Charts/Chart.h"\n',
    "Vorn_Trevani/Charts/src/Chart.cpp": '#include "VornTrevani/Tabs/Tabs.h"\n',
    "Vorn_Trevani/app/src/Main.cpp": '#include "VornTrevani/Charts/Chart.h"\n#include "VornTrevani/App/Features.h"\n',
    "VornEditor/src/Editor.cpp": '#include "VornCore/Frame.h"\n#include <QString>\n#include "VornSupport/Graphemes.h"\n',
    "VornSupport/src/Graphemes.cpp": '#include "VornSupport/Graphemes.h"\n#include "VornCore/Frame.h"\n#include <QString>\n',
    "Vorn_Trevani/Tabs/views/src/TabStrip.cpp": '#include "VornTrevani/Tabs/Tabs.h"\n#include <QWidget>\n',
    "Vorn_Trevani/Window/views/src/Window.cpp": '#include "VornTrevani/TabsViews/TabStrip.h"\n',
    "Vorn_Trevani/Window/views/tests/WindowTests.cpp": '#include "VornTrevani/TestSupport/WidgetTest.h"\n',
    "build/Vorn_Trevani/generated.cpp": '#include <duckdb.h>\n',
    # The chart tab's controller, included by the files that make it and by
    # tests; its roles are given their parts.
    "Vorn_Trevani/Exploration/views/src/ExplorationPage.cpp":
        '#include "VornTrevani/ExplorationViews/ExplorationContentController.h"\n',
    "Vorn_Trevani/Exploration/views/src/ExplorationItemEdits.cpp": "",
    "Vorn_Trevani/Exploration/views/tests/ControllerTests.cpp":
        '#include "VornTrevani/ExplorationViews/ExplorationContentController.h"\n',
    # A feature's tests reach its private headers; Assets links Qt GUI (and
    # so do its tests); views include widgets.
    "Vorn_Trevani/Tabs/src/TabsPrivate.h": "",
    "Vorn_Trevani/Tabs/tests/PrivateTests.cpp": '#include "../src/TabsPrivate.h"\n',
    "Vorn_Trevani/Assets/src/Images.cpp": "#include <QImage>\n#include <QtGui/QImageReader>\n#include <QString>\n",
    "Vorn_Trevani/Assets/tests/ImagesTests.cpp": "#include <qimage.h>\n",
    "Vorn_Trevani/Tabs/views/src/Painting.cpp": "#include <QPainter>\n#include <QtWidgets/QWidget>\n",
    # The engine's folders include their own and lower folders: by module
    # path, from src/, or next to the includer.
    "CVornCore/include/CVornCore/Duck/Handles.h": '#include "CVornCore/Records/Frame.h"\n',
    "CVornCore/include/CVornCore/Records/Frame.h": "",
    "CVornCore/src/Support/Text.h": "",
    "CVornCore/src/Sql/Compiler.h": '#include "CVornCore/Duck/Handles.h"\n#include "Support/Text.h"\n',
    "CVornCore/src/Sql/Compiler.cpp": '#include "Compiler.h"\n#include "Sql/Compiler.h"\n',
    "CVornCore/src/Connectors/Postgres/Service.cpp": '#include "Sql/Compiler.h"\n#include "../Remote.h"\n',
    "CVornCore/src/Connectors/Remote.h": "",
    # The connectors' public headers sit in an include root of their own.
    "CVornCore/src/Connectors/include/CVornCore/Connectors/Catalog.h": '#include "CVornCore/Records/Frame.h"\n',
    "CVornCore/tests/Sql/CompilerTests.cpp": '#include "Connectors/Remote.h"\n',
    "VornCore/include/VornCore/Frame/FlowDataFrame.h": '#include "VornCore/Sources/AnyFlowSource.h"\n',
    "VornCore/include/VornCore/Sources/AnyFlowSource.h": "",
    "VornCore/src/Preview/PreviewEngine.cpp": '#include "VornCore/Frame/FlowDataFrame.h"\n#include "Support/Utf8.h"\n',
    "VornCore/src/Support/Utf8.h": "",
    "chart-spec/include/ChartSpec/Items/MarkStyle.h": '#include "ChartSpec/Values/Color.h"\n',
    "chart-spec/include/ChartSpec/Values/Color.h": "",
    "chart-spec/src/Items/MarkStyle.cpp": '#include "ChartSpec/Items/MarkStyle.h"\n#include "Values/Color.h"\n',
    # The connectors' headers in the core, which links their library, and in
    # a feature whose line names it.
    "VornCore/src/Sources/Postgres.cpp": '#include "CVornCore/Connectors/PostgresConnection.h"\n',
    "Vorn_Trevani/Assets/src/Remote.cpp": '#include "CVornCore/Connectors/WebRequest.h"\n',
    # Feature READMEs name what the feature and its views link ("`Tabs`"
    # covers TabsViews); a feature without a README is not asked for one.
    "Vorn_Trevani/Tabs/README.md": "# Tabs\n\nDepends on: `Document` (the\nframes), Qt Widgets.\n\nTests link `Charts`.\n",
    "Vorn_Trevani/Window/README.md": "# Window\n\nDepends on: `Tabs` (its strip; `Document`\nthrough it).\n",
}
LINKS = ("Platform:  | libs: VornCore | private:  | tests:  | test libs: \n"
         "Document: Platform | libs:  | private:  | tests:  | test libs: \n"
         "Tabs: Document | libs:  | private:  | tests: Charts | test libs: Qt6::Test\n"
         "Charts: Tabs | libs:  | private:  | tests:  | test libs: \n"
         "Assets: Document | libs:  | private: Qt6::Gui CVornConnectors | tests:  | test libs: Qt6::Gui\n"
         "TabsViews: Tabs | libs: Qt6::Widgets | private:  | tests:  | test libs: \n"
         "WindowViews: TabsViews | libs: Qt6::Widgets | private:  | tests:  | test libs: \n")

# (what, file, text planted at its end, what the failure line says)
PLANTED = [
    ("an upward include", "VornCore/src/Frame.cpp", '#include "VornTrevani/Document/Document.h"\n',
     "VornCore/src/Frame.cpp:3: VornCore includes Document, a higher layer"),
    ("a feature including the views", "Vorn_Trevani/Document/src/Document.cpp", '#include "VornEditor/Editor.h"\n',
     "Document includes VornEditor, a higher layer"),
    ("the Qt support library including a feature", "VornSupport/src/Graphemes.cpp",
     '#include "VornTrevani/Platform/Bus.h"\n', "VornSupport includes Platform, a higher layer"),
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
    ("a relative include into another feature", "Vorn_Trevani/Tabs/src/Tabs.cpp",
     '#include "../../Document/include/VornTrevani/Document/Document.h"\n',
     "Vorn_Trevani/Tabs/src/Tabs.cpp:3: a quoted include climbs out of Vorn_Trevani/Tabs/"),
    ("a relative include from views into the logic's sources", "Vorn_Trevani/Tabs/views/src/TabStrip.cpp",
     '#include "../../src/TabsPrivate.h"\n', "climbs out of Vorn_Trevani/Tabs/views/ to Vorn_Trevani/Tabs/src/TabsPrivate.h"),
    ("a relative include out of a module", "CVornCore/src/Sql/Compiler.cpp",
     '#include "../../../VornCore/src/Frame.cpp"\n', "climbs out of CVornCore/ to VornCore/src/Frame.cpp"),
    ("widgets in a feature's logic", "Vorn_Trevani/Document/src/Document.cpp", "#include <QWidget>\n",
     "Document is a feature's logic and includes <QWidget> of QtWidgets, which it does not link (Qt6::Widgets)"),
    ("a Qt GUI header by its module path", "Vorn_Trevani/Document/src/Document.cpp", "#include <QtGui/QPainter>\n",
     "includes <QtGui/QPainter> of QtGui, which it does not link (Qt6::Gui)"),
    ("a Qt GUI header by its lower-case name", "Vorn_Trevani/Document/src/Document.cpp", "#include <qpainter.h>\n",
     "includes <qpainter.h> of QtGui"),
    ("a Qt GUI module header", "Vorn_Trevani/Platform/src/Bus.cpp", "#include <QtGui>\n",
     "Platform is a feature's logic and includes <QtGui> of QtGui"),
    ("Qt GUI in tests that do not link it", "Vorn_Trevani/Tabs/tests/TabsTests.cpp", "#include <QImage>\n",
     "Tabs is a feature's logic and includes <QImage> of QtGui"),
    ("widgets in a feature that links only Qt GUI", "Vorn_Trevani/Assets/src/Images.cpp",
     "#include <QtWidgets/QLabel>\n", "Assets is a feature's logic and includes <QtWidgets/QLabel> of QtWidgets"),
    ("an engine folder including a higher one", "CVornCore/include/CVornCore/Records/Frame.h",
     '#include "CVornCore/Sql/Compiler.h"\n',
     "CVornCore/include/CVornCore/Records/Frame.h:1: CVornCore/Records includes CVornCore/Sql, a higher folder"),
    ("an engine folder including a higher one's private header", "CVornCore/src/Support/Text.h",
     '#include "Sql/Compiler.h"\n', "CVornCore/Support includes CVornCore/Sql, a higher folder (Sql/Compiler.h)"),
    ("a relative include into a higher engine folder", "CVornCore/src/Sql/Compiler.cpp",
     '#include "../Connectors/Remote.h"\n', "CVornCore/Sql includes CVornCore/Connectors, a higher folder"),
    ("an engine folder including a connectors' public header", "CVornCore/src/Sql/Compiler.h",
     '#include "CVornCore/Connectors/Catalog.h"\n', "CVornCore/Sql includes CVornCore/Connectors, a higher folder"),
    ("a connectors' public header including an unnamed folder",
     "CVornCore/src/Connectors/include/CVornCore/Connectors/Catalog.h", '#include "CVornCore/Gadgets/Gadget.h"\n',
     "CVornCore/Connectors includes Gadgets, a folder the order of CVornCore does not name"),
    ("a core folder including a higher one", "VornCore/include/VornCore/Sources/AnyFlowSource.h",
     '#include "VornCore/Frame/FlowDataFrame.h"\n', "VornCore/Sources includes VornCore/Frame, a higher folder"),
    ("a core folder including a higher one's private header", "VornCore/src/Support/Utf8.h",
     '#include "Preview/EngineOutcome.h"\n', "VornCore/Support includes VornCore/Preview, a higher folder"),
    ("a connectors header in a feature that does not link them", "Vorn_Trevani/Document/src/Document.cpp",
     '#include "CVornCore/Connectors/PostgresConnection.h"\n',
     "Document includes a header of the remote connectors (CVornCore/Connectors/PostgresConnection.h) but does not link CVornConnectors"),
    ("a connectors header in a module that does not link them", "VornSupport/src/Graphemes.cpp",
     '#include "CVornCore/Connectors/WebRequest.h"\n', "VornSupport includes a header of the remote connectors"),
    ("a chart specification folder including a higher one", "chart-spec/include/ChartSpec/Values/Color.h",
     '#include "ChartSpec/Items/MarkStyle.h"\n',
     "chart-spec/include/ChartSpec/Values/Color.h:1: chart-spec/Values includes chart-spec/Items, a higher folder"),
    ("a chart tab role including the tab's controller", "Vorn_Trevani/Exploration/views/src/ExplorationItemEdits.cpp",
     '#include "VornTrevani/ExplorationViews/ExplorationContentController.h"\n',
     "which only src/ChartPictureRenderer.cpp, src/ExplorationContentController.cpp, src/ExplorationPage.cpp of its folder may"),
    ("an engine folder the order does not name", "CVornCore/src/Gadgets/Gadget.cpp", '#include "Support/Text.h"\n',
     "CVornCore/Gadgets is a folder the order of CVornCore does not name"),
]


# The Qt include folders of this machine (CMake passes the ones it found).
QT_INCLUDE = os.environ.get("VORN_QT_INCLUDE", "/usr/include/x86_64-linux-gnu/qt6")


def run(root, links, qt_include=QT_INCLUDE):
    return subprocess.run([sys.executable, SCRIPT, "--root", root, "--links", links, "--qt-include", qt_include],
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

    def test_a_cycle_of_links_fails_even_where_each_include_is_linked(self):
        # Document reaches Tabs through a link back up: each include is
        # declared, and only the cycle is refused, named once with its path.
        root, links = self.make_tree(("Vorn_Trevani/Document/src/Document.cpp", '#include "VornTrevani/Tabs/Tabs.h"\n'))
        with open(links, "w", encoding="utf-8") as stream:
            stream.write(LINKS.replace("Document: Platform |", "Document: Platform Charts |"))
        result = run(root, links)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertEqual(result.stdout.splitlines(),
                         ["feature-links.txt: the declared links form a cycle: Charts -> Tabs -> Document -> Charts"])

    def test_a_readme_disagreeing_with_the_links_fails(self):
        cases = [
            ("a linked feature left out", "Vorn_Trevani/Tabs/README.md", "# Tabs\n\nDepends on: Qt only.\n",
             "Vorn_Trevani/Tabs/README.md:3: \"Depends on\" leaves out Document, which Tabs links"),
            ("a feature named that is not linked", "Vorn_Trevani/Window/README.md",
             "# Window\n\nDepends on: `Tabs`,\n`Charts`.\n",
             "Vorn_Trevani/Window/README.md:3: \"Depends on\" names Charts, which Window does not link"),
            ("only the paragraph counts", "Vorn_Trevani/Window/README.md",
             "# Window\n\nDepends on: nothing.\n\n`Tabs` draws its strip.\n", "leaves out Tabs, which Window links"),
            ("no paragraph", "Vorn_Trevani/Window/README.md", "# Window\n\nDraws `Tabs`.\n",
             "Vorn_Trevani/Window/README.md: has no \"Depends on\" paragraph"),
        ]
        for what, path, text, expected in cases:
            with self.subTest(what):
                root, links = self.make_tree()
                with open(os.path.join(root, path), "w", encoding="utf-8") as stream:
                    stream.write(text)
                result = run(root, links)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertEqual(len(result.stdout.splitlines()), 1, result.stdout)
                self.assertIn(expected, result.stdout)

    def test_missing_links_are_a_bad_invocation(self):
        root, _ = self.make_tree()
        result = run(root, os.path.join(root, "no-such-file.txt"))
        self.assertEqual(result.returncode, 2)
        self.assertIn("cannot read the feature links", result.stderr)

    def test_missing_qt_headers_are_a_bad_invocation(self):
        root, links = self.make_tree()
        result = run(root, links, os.path.join(root, "no-qt"))
        self.assertEqual(result.returncode, 2)
        self.assertIn("cannot list Qt's headers", result.stderr)


if __name__ == "__main__":
    unittest.main()
