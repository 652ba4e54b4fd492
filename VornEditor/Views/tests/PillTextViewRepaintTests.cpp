// What a keystroke repaints: only the edited line and what an edit really
// moves or recolours, and, after those partial repaints, the window reads
// pixel for pixel as the same window painted whole (pills, colours,
// underlines, bands, badges, carets and selections all where they belong).

#include "EditorTestHost.h"

#include "VornEditor/Views/PillTextStorage.h"

#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QTextBlock>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace vorn::editor {
namespace {

using test::EditorTestHost;
using test::drainEvents;

// The areas of the text view's viewport that paint events exposed.
class ExposedArea : public QObject {
public:
    explicit ExposedArea(QWidget& viewport)
        : m_viewport(viewport)
    {
        m_viewport.installEventFilter(this);
    }
    ~ExposedArea() override { m_viewport.removeEventFilter(this); }
    ExposedArea(const ExposedArea&) = delete;
    ExposedArea& operator=(const ExposedArea&) = delete;

    QRegion region;
    int paints = 0;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_viewport && event->type() == QEvent::Paint) {
            region += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }

private:
    QWidget& m_viewport;
};

// A query of many lines with frame pills and diagnostics, the caret steady
// (no blinking: a caret half-way through a blink would differ between two
// grabs).
struct RepaintHost : EditorTestHost {
    RepaintHost()
    {
        QApplication::setCursorFlashTime(0);
        editor->setFrameNameLookup({{QStringLiteral("F1"), QStringLiteral("Flights")}});
        QString text;
        for (int line = 0; line < 40; ++line)
            text += line % 4 == 0 ? QStringLiteral("SELECT carrier FROM frame_reference('F1') WHERE n > %1\n").arg(line)
                                  : QStringLiteral("  AND delay > %1 AND origin = 'O''Hare'\n").arg(line);
        setText(text);
        const QString raw = editor->rawText();
        std::vector<VornEditorDiagnostic> diagnostics;
        qsizetype from = 0;
        for (int i = 0; i < 6; ++i) {
            const qsizetype at = raw.indexOf(QStringLiteral("delay"), from);
            diagnostics.push_back({{at, 5}, i % 2 == 0 ? DiagnosticSeverity::error : DiagnosticSeverity::warning,
                QStringLiteral("Referenced column \"delay\" not found"), std::nullopt});
            from = at + 200;
        }
        editor->updateDiagnostics(std::move(diagnostics));
        window->activateWindow();
        view().setFocus();
        drainEvents();
    }
    ~RepaintHost() { QApplication::setCursorFlashTime(1000); }
    RepaintHost(const RepaintHost&) = delete;
    RepaintHost& operator=(const RepaintHost&) = delete;

    // The window as the screen shows it (the backing store, with only what
    // was repainted since brought up to date).
    [[nodiscard]] QImage shown() const
    {
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The window painted whole, afresh, from the current state.
    [[nodiscard]] QImage paintedWhole() const
    {
        return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    [[nodiscard]] int positionIn(int block, const QString& after) const
    {
        const QTextBlock line = view().document()->findBlockByNumber(block);
        return line.position() + int(line.text().indexOf(after)) + int(after.size());
    }
    // A line's band in viewport coordinates.
    [[nodiscard]] QRect lineRect(int block) const
    {
        const QTextBlock line = view().document()->findBlockByNumber(block);
        return view().rangeRects({line.position(), 1}).front().toAlignedRect();
    }
};

struct EditCase {
    const char* name;
    std::function<void(RepaintHost&)> edit;
};

void PrintTo(const EditCase& row, std::ostream* out)
{
    *out << row.name;
}

class RepaintAfterEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(RepaintAfterEdit, TheScreenReadsAsTheWholeWindowPaintedAgain)
{
    RepaintHost host;
    ASSERT_TRUE(host.view().hasFocus()) << "carets are drawn";
    const QImage before = host.shown();
    ASSERT_FALSE(before.isNull());
    ASSERT_NE(before, QImage(before.size(), before.format())) << "the platform shows its backing store";
    GetParam().edit(host);
    drainEvents();
    const QImage incremental = host.shown();
    const QImage whole = host.paintedWhole();
    ASSERT_EQ(incremental.size(), whole.size());
    EXPECT_TRUE(incremental == whole) << "a stale area is left after the edit";
}

INSTANTIATE_TEST_SUITE_P(Cases, RepaintAfterEdit,
    ::testing::Values(
        EditCase {"ADigitInALineWithAnUnderline", [](RepaintHost& h) {
            h.placeCaret(h.positionIn(1, QStringLiteral("delay > ")));
            h.type(QStringLiteral("7"));
        }},
        EditCase {"TypingRightAfterAPill", [](RepaintHost& h) {
            h.placeCaret(h.positionIn(4, QStringLiteral("FROM ")) + 1);
            h.type(QStringLiteral(" x"));
        }},
        EditCase {"BackspaceBeforeAPill", [](RepaintHost& h) {
            h.placeCaret(h.positionIn(4, QStringLiteral("FROM ")));
            h.press(Qt::Key_Backspace);
        }},
        EditCase {"AQuoteRecolouringTheLinesBelow", [](RepaintHost& h) {
            h.placeCaret(h.positionIn(2, QStringLiteral("AND ")));
            h.type(QStringLiteral("'"));
        }},
        EditCase {"ReturnSplittingALine", [](RepaintHost& h) {
            h.placeCaret(h.positionIn(3, QStringLiteral("AND ")));
            h.press(Qt::Key_Return);
        }},
        EditCase {"BackspaceJoiningTwoLines", [](RepaintHost& h) {
            h.placeCaret(h.view().document()->findBlockByNumber(5).position());
            h.press(Qt::Key_Backspace);
        }},
        EditCase {"TheCaretMovedByArrowsAndASelectionDropped", [](RepaintHost& h) {
            h.placeCaret(h.positionIn(1, QStringLiteral("delay")));
            h.press(Qt::Key_Right);
            h.press(Qt::Key_Down);
            h.press(Qt::Key_Right, Qt::ShiftModifier);
            h.press(Qt::Key_Right, Qt::ShiftModifier);
            drainEvents();
            h.press(Qt::Key_Up);
        }},
        // Undo merges the removal of both indents into one change that ends
        // at the second line's start: plain lines, whose colours do not
        // change, show whether that line was laid out and painted again.
        EditCase {"UndoOfAnIndentOfTwoPlainLines", [](RepaintHost& h) {
            h.setText(QStringLiteral("alpha,\nbeta,\ngamma,\n"));
            drainEvents();
            h.placeCaret(0);
            h.press(Qt::Key_Down, Qt::ShiftModifier);
            h.press(Qt::Key_End, Qt::ShiftModifier);
            h.press(Qt::Key_Tab);
            drainEvents();
            EXPECT_TRUE(h.editor->rawText().startsWith(QStringLiteral("\talpha,\n\tbeta,"))) << h.editor->rawText().toStdString();
            h.press(Qt::Key_Z, Qt::ControlModifier);
            drainEvents();
            EXPECT_TRUE(h.editor->rawText().startsWith(QStringLiteral("alpha,\nbeta,"))) << h.editor->rawText().toStdString();
        }},
        EditCase {"APillSelectedThenLeft", [](RepaintHost& h) {
            h.placeCaret(h.positionIn(8, QStringLiteral("FROM ")));
            h.press(Qt::Key_Right);
            drainEvents();
            h.press(Qt::Key_Right);
        }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PillTextViewRepaint, AKeystrokeRepaintsItsLineAndALineBreakWhatItMoves)
{
    RepaintHost host;
    QWidget& viewport = *host.view().viewport();
    host.placeCaret(host.positionIn(1, QStringLiteral("delay > ")));
    drainEvents();
    const QRect edited = host.lineRect(1);
    {
        const ExposedArea exposed(viewport);
        host.type(QStringLiteral("7"));
        drainEvents();
        ASSERT_GT(exposed.paints, 0);
        EXPECT_LE(exposed.paints, 1) << "one paint per keystroke";
        const QRect bounds = exposed.region.boundingRect();
        EXPECT_GE(bounds.top(), edited.top() - 2);
        EXPECT_LE(bounds.bottom(), edited.bottom() + 2) << "only the edited line";
    }
    {
        const ExposedArea exposed(viewport);
        host.press(Qt::Key_Backspace);
        drainEvents();
        EXPECT_LE(exposed.region.boundingRect().height(), edited.height() + 4);
    }
    {
        // A new line moves every line below it.
        const ExposedArea exposed(viewport);
        host.press(Qt::Key_Return);
        drainEvents();
        EXPECT_GE(exposed.region.boundingRect().bottom(), viewport.height() - 1);
    }
}

} // namespace
} // namespace vorn::editor
