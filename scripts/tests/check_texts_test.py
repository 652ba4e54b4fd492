#!/usr/bin/env python3
"""The translatable-texts check (scripts/check-texts) run over a small planted
tree: the clean tree passes, and each kind of untranslatable text planted
into it fails the check with a line naming the file and what is wrong.

    check_texts_test.py LUPDATE"""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "check-texts")
LUPDATE = sys.argv.pop(1) if len(sys.argv) > 1 else "lupdate"

HEADER = """#pragma once
#include <QWidget>
namespace vorn {
class Panel : public QWidget {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);
};
} // namespace vorn
"""

ENGLISH = "translations/vorn-trevani_en.ts"
ENGLISH_FORMS = """<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>vorn::Panel</name>
    <message numerus="yes">
        <source>%n rows hidden</source>
        <translation>
            <numerusform>%n row hidden</numerusform>
            <numerusform>%n rows hidden</numerusform>
        </translation>
    </message>
</context>
</TS>
"""

# A view whose texts all go through tr(), one of them counted (with its
# English forms), a logic file that translates in a
# named context, and tests and identifiers that are no user texts.
CLEAN_TREE = {
    "Vorn_Trevani/Panel/views/include/VornTrevani/PanelViews/Panel.h": HEADER,
    "Vorn_Trevani/Panel/views/src/Panel.cpp": """#include "VornTrevani/PanelViews/Panel.h"
#include <QLabel>
namespace vorn {
namespace {
struct PanelTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::PanelTexts)
};
const char* const titles[] = {QT_TRANSLATE_NOOP("vorn::Panel", "Rows")};
} // namespace
Panel::Panel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelIdentifier"));
    auto* label = new QLabel(tr("Jump to Row"), this);
    label->setToolTip(PanelTexts::tr("Row Number"));
    label->setAccessibleName(QCoreApplication::translate("vorn::Panel", titles[0]));
    setWindowTitle(tr("%1 rows").arg(3));
    setStatusTip(tr("%n rows hidden", nullptr, 4));
}
} // namespace vorn
""",
    # The English singular and plural of the counted text.
    ENGLISH: ENGLISH_FORMS,
    "Vorn_Trevani/Panel/src/Alerts.cpp": """#include <QCoreApplication>
namespace vorn {
QString message() { return QCoreApplication::translate("vorn::Alerts", "The file could not be moved."); }
}
""",
    "Vorn_Trevani/Panel/views/tests/PanelTests.cpp": 'void f() { label->setText(QStringLiteral("Any test text")); }\n',
    # An alert helper called with translated texts; a model whose cells are
    # values and symbol names; tables of raw names and of identifiers.
    "Vorn_Trevani/Panel/src/PanelAlerts.cpp": """#include <QCoreApplication>
namespace vorn {
void warn(Document& document, const QString& title, const QString& message)
{
    NotificationCenter::shared().post(NotificationNames::showAlert(), &document,
        {{NotificationKeys::title(), title}, {NotificationKeys::message(), message}});
}
void refuse(Document& document)
{
    warn(document, QCoreApplication::translate("vorn::PanelAlerts", "Cannot perform join"),
        QCoreApplication::translate("vorn::PanelAlerts", "Joins from different sources is not supported yet."));
}
QVariant RowsModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DecorationRole)
        return QStringLiteral("folder.fill");
    return QStringLiteral("NULL");
}
constexpr const char* kinds[] = {"Amazon Web Services", "Google"};
const std::array<QString, 2> catalogs = {QStringLiteral("qtbase"), QStringLiteral("vorn-trevani")};
} // namespace vorn
""",
    # A translating helper given marked literals, its neighbouring header's
    # helper that hands a text on to it, and another file's text() that reads
    # keys and translates nothing.
    "Vorn_Trevani/Panel/src/JoinTitles.h": """#pragma once
#include <QCoreApplication>
namespace vorn {
inline QString translated(const char* text) { return QCoreApplication::translate("JoinTitles", text); }
inline QString stepName(int kind, const char* name) { return kind ? translated(name) : QString(); }
} // namespace vorn
""",
    "Vorn_Trevani/Panel/src/JoinTitles.cpp": """#include "JoinTitles.h"
namespace vorn {
QString innerTitle() { return translated(QT_TRANSLATE_NOOP("JoinTitles", "Inner Join")); }
QString leftStep() { return stepName(1, QT_TRANSLATE_NOOP("JoinTitles", "Join Left")); }
} // namespace vorn
""",
    "Vorn_Trevani/Panel/src/Keys.cpp": """namespace vorn {
QString text(const QJsonObject& object, const char* key) { return object.value(QLatin1String(key)).toString(); }
QString host(const QJsonObject& object) { return text(object, "host"); }
} // namespace vorn
""",
    # A function of its own that shares an alert helper's name and arity,
    # its label a log's, not a user's.
    "Vorn_Trevani/Panel/src/PanelRuns.cpp": """namespace vorn {
bool PanelRuns::warn(int level, const std::string& label, bool loud) { return log(level, label, loud); }
void PanelRuns::run(const std::string& name) { warn(1, "Discovery for " + name, true); }
} // namespace vorn
""",
}

PANEL = "Vorn_Trevani/Panel/views/src/Panel.cpp"
# (what, file, text planted at the end of the constructor, what the failure line says)
PLANTED = [
    ("a label made with a bare text", PANEL, 'auto* bare = new QLabel(QStringLiteral("No Recent Projects"), this);',
     "a control made with a text is not translated"),
    ("a tool tip given as a bare text", PANEL, 'setToolTip(QStringLiteral("Row Display Settings"));',
     "a text handed to a control is not translated"),
    ("a menu entry given as a plain literal", PANEL, 'menu->addAction("Copy values");',
     "a text handed to a control is not translated"),
    ("an alert's button", "Vorn_Trevani/Panel/src/Alerts.cpp",
     'void ask() { alert.buttons = {QCoreApplication::translate("vorn::Alerts", "Revert"), QStringLiteral("Cancel")}; }',
     "an alert's button is not translated"),
    ("a text marked outside any class", "Vorn_Trevani/Panel/src/Alerts.cpp",
     'namespace vorn { const char* const errors = QT_TR_NOOP("Errors"); }', "lupdate"),
    ("a text passed to an alert helper over two lines", "Vorn_Trevani/Panel/src/PanelAlerts.cpp",
     'namespace vorn { void refuseUnion(Document& document) { warn(document,\n'
     '    QCoreApplication::translate("vorn::PanelAlerts", "Cannot perform union"),\n'
     '    QStringLiteral("Unions from different sources is not supported yet.")); } }',
     "PanelAlerts.cpp:24: a text passed to the alert helper warn() is not translated"),
    ("a text passed to a helper that hands it on to an alert helper", "Vorn_Trevani/Panel/src/PanelAlerts.cpp",
     'namespace vorn { void refuseAll(Document& document, const QString& why) { warn(document, why, why); }\n'
     'void f(Document& document) { refuseAll(document, QStringLiteral("Nothing to merge")); } }',
     "a text passed to the alert helper refuseAll() is not translated"),
    ("a text passed to a helper that fills an alert", "Vorn_Trevani/Panel/src/PanelAlerts.cpp",
     'namespace vorn { int ask(const QString& message, const QStringList& buttons) { Alert alert;\n'
     '    alert.message = message; alert.buttons = buttons; return run(alert); }\n'
     'void g() { ask(QCoreApplication::translate("vorn::PanelAlerts", "Remove?"), {QStringLiteral("Remove")}); } }',
     "a text passed to the alert helper ask() is not translated: {QStringLiteral(\"Remove\")}"),
    ("a model's header text", "Vorn_Trevani/Panel/src/PanelAlerts.cpp",
     'QVariant RowsModel::headerData(int section, Qt::Orientation, int) const\n'
     '{\n    return section == 0 ? QStringLiteral("Column name") : QVariant(); }',
     "a text an item model returns is not translated: \"Column name\""),
    ("a model's cell text", "Vorn_Trevani/Panel/src/PanelAlerts.cpp",
     'QVariant OtherModel::data(const QModelIndex&, int) const { return "Not computed yet"; }',
     "a text an item model returns is not translated"),
    ("a table of display texts", "Vorn_Trevani/Panel/src/PanelAlerts.cpp",
     'const QString legends[] = {\n    QStringLiteral("Rows"),\n    QStringLiteral("Connect and access data")};',
     "PanelAlerts.cpp:24: a text held in a table is not translated: \"Connect and access data\""),
    ("a bare literal given to a translating helper", "Vorn_Trevani/Panel/src/JoinTitles.cpp",
     'namespace vorn { QString outerTitle() { return translated("Outer Join"); } }',
     "JoinTitles.cpp:6: a text passed to the translating helper translated() is not marked for translators: \"Outer Join\""),
    ("a bare literal given to a helper that hands it to a translating one", "Vorn_Trevani/Panel/src/JoinTitles.cpp",
     'namespace vorn { QString rightStep() { return stepName(2, "Join Right"); } }',
     "a text passed to the translating helper stepName() is not marked for translators"),
    ("a table of texts a function returns", "Vorn_Trevani/Panel/src/PanelAlerts.cpp",
     'std::array<Item, 1> items() { return {{{1, QStringLiteral("Google")}}}; }',
     "a text held in a table is not translated: \"Google\""),
    ("a literal given to a translating helper marked under another context", "Vorn_Trevani/Panel/src/JoinTitles.cpp",
     'namespace vorn { QString outerTitle() { return translated(QT_TRANSLATE_NOOP("vorn::Panel", "Outer Join")); } }',
     "JoinTitles.cpp:6: a text passed to the translating helper translated() is not among the texts gathered under "
     "\"JoinTitles\""),
    ("a table marked under a context nothing translates in", "Vorn_Trevani/Panel/src/Alerts.cpp",
     'namespace vorn { const char* const names[] = {QT_TRANSLATE_NOOP("Panel", "Columns")};\n'
     'QString first() { return QCoreApplication::translate("vorn::Panel", names[0]); } }',
     "Alerts.cpp:5: a text is marked under \"Panel\", a context nothing translates in"),
    ("a text translated in a context held in a variable", "Vorn_Trevani/Panel/src/Alerts.cpp",
     'namespace vorn { QString color() { const char* context = "vorn::Alerts";\n'
     '    return QCoreApplication::translate(context, "Color"); } }',
     "Alerts.cpp:6: a text translated in a context lupdate cannot read"),
    ("a translated constant written bare", "Vorn_Trevani/Panel/src/Alerts.cpp",
     'namespace vorn { constexpr const char* movedText = "The file was moved.";\n'
     'QString moved() { return QCoreApplication::translate("vorn::Alerts", movedText); } }',
     "Alerts.cpp:6: a translated constant is not marked for translators where it is written"),
    ("a counted text without English forms", PANEL, 'setToolTip(tr("%n columns", nullptr, 2));',
     "Panel.cpp:17: the counted text \"%n columns\" has no English singular and plural in " + ENGLISH),
]

# (what, the English file's text replaced (None: the file removed), by what,
# what the failure line says)
ENGLISH_PLANTED = [
    ("forms left unfinished", "<translation>", '<translation type="unfinished">',
     "Panel.cpp:18: the English singular and plural of the counted text \"%n rows hidden\" are not written"),
    ("an empty singular", "<numerusform>%n row hidden</numerusform>", "<numerusform></numerusform>",
     "the English singular and plural of the counted text \"%n rows hidden\" are not written"),
    ("one form only", "<numerusform>%n row hidden</numerusform>", "",
     "the English singular and plural of the counted text \"%n rows hidden\" are not written"),
    ("a plural without the count", "<numerusform>%n rows hidden</numerusform>",
     "<numerusform>Some rows hidden</numerusform>", "the English plural of \"%n rows hidden\" does not show the count"),
    ("a form with a placeholder the text lacks", "<numerusform>%n rows hidden</numerusform>",
     "<numerusform>%n rows hidden in %1</numerusform>",
     "an English form of \"%n rows hidden\" does not keep its placeholders: \"%n rows hidden in %1\""),
    ("a text no source counts", "</context>",
     "<message numerus=\"yes\"><source>%n charts</source><translation><numerusform>%n chart</numerusform>"
     "<numerusform>%n charts</numerusform></translation></message></context>",
     ENGLISH + ": \"%n charts\" (vorn::Panel) is no counted text of the sources"),
    ("another language's rules", 'language="en"', 'language="de"', "its language is \"de\", not \"en\""),
    ("no English file", None, None, "the counted text \"%n rows hidden\" has no English singular and plural: "
     + ENGLISH + " is missing"),
]


def run(root, *options):
    return subprocess.run([sys.executable, SCRIPT, "--root", root, "--lupdate", LUPDATE, *options], capture_output=True,
                          text=True, timeout=300)


class CheckTextsTest(unittest.TestCase):
    def make_tree(self, plant=None, english=None):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        files = dict(CLEAN_TREE)
        if english:
            before, after = english
            if before is None:
                del files[ENGLISH]
            else:
                self.assertIn(before, files[ENGLISH])
                files[ENGLISH] = files[ENGLISH].replace(before, after, 1)
        if plant:
            path, text = plant
            text = text.replace("\\\\n", "\\n")
            if path == PANEL:
                files[path] = files[path].replace('    setWindowTitle(', "    " + text + "\\n    setWindowTitle(")
            else:
                files[path] = files[path] + text + "\\n"
        for path, text in files.items():
            full = os.path.join(folder.name, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as stream:
                stream.write(text)
        return folder.name

    def test_the_clean_tree_passes(self):
        result = run(self.make_tree())
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout, "")

    def test_each_planted_text_fails_with_its_reason(self):
        for what, path, text, expected in PLANTED:
            with self.subTest(what):
                result = run(self.make_tree((path, text)))
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn(expected, result.stdout)
                self.assertIn(os.path.basename(path) if expected != "lupdate" else "Alerts.cpp", result.stdout)

    def test_each_fault_of_the_english_forms_fails_with_its_reason(self):
        for what, before, after, expected in ENGLISH_PLANTED:
            with self.subTest(what):
                result = run(self.make_tree(english=(before, after)))
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn(expected, result.stdout)

    def test_updating_the_english_forms_adds_a_new_counted_text_and_keeps_the_written_ones(self):
        root = self.make_tree((PANEL, 'setToolTip(tr("%n columns", nullptr, 2));'))
        with open(os.path.join(root, ENGLISH), "a", encoding="utf-8"):
            pass
        result = run(root, "--update-english")
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn("the English singular and plural of the counted text \"%n columns\" are not written",
                      result.stdout)
        self.assertNotIn("%n rows hidden", result.stdout)
        with open(os.path.join(root, ENGLISH), encoding="utf-8") as stream:
            updated = stream.read()
        self.assertIn("<numerusform>%n row hidden</numerusform>", updated)
        self.assertIn("<source>%n columns</source>", updated)
        self.assertNotIn("<source>%1 rows</source>", updated)

        # Its forms written, the check passes; the text gone, update drops it.
        with open(os.path.join(root, ENGLISH), "w", encoding="utf-8") as stream:
            stream.write(updated.replace(
                '<translation type="unfinished">\n            <numerusform></numerusform>\n'
                '            <numerusform></numerusform>',
                "<translation>\n            <numerusform>%n column</numerusform>\n"
                "            <numerusform>%n columns</numerusform>"))
        result = run(root)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        panel = os.path.join(root, PANEL)
        with open(panel, encoding="utf-8") as stream:
            source = stream.read()
        with open(panel, "w", encoding="utf-8") as stream:
            stream.write(source.replace('setToolTip(tr("%n columns", nullptr, 2));', ""))
        result = run(root, "--update-english")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        with open(os.path.join(root, ENGLISH), encoding="utf-8") as stream:
            self.assertNotIn("%n columns", stream.read())


if __name__ == "__main__":
    unittest.main()
