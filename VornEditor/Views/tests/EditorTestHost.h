#pragma once
// A host of one editor for the widget tests: the editor in a shown window,
// what the editor told its host (every content change, each validation
// request, the three key requests), and typing through the keyboard as a
// person does.

#include "VornEditor/Views/AutocompletePanel.h"
#include "VornEditor/Views/PillTextStorage.h"
#include "VornEditor/Views/PillTextView.h"
#include "VornEditor/Views/VornEditorView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace vorn::editor::test {

// Runs the event loop until `done` holds or `milliseconds` pass.
inline bool processEventsUntil(const std::function<bool()>& done, int milliseconds = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

inline void drainEvents()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

class EditorTestHost {
public:
    explicit EditorTestHost(const QString& text = {}, VornEditorLanguage language = VornEditorLanguage::exampleVornSQL())
        : window(std::make_unique<QWidget>())
    {
        window->resize(640, 480);
        editor = new VornEditorView(text, VornEditorTheme::lightTheme(), std::move(language), window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(editor);
        QObject::connect(editor, &VornEditorView::contentChanged, [this](const QString& raw) { changes.append(raw); });
        QObject::connect(editor, &VornEditorView::validationRequested, [this](const QString& raw) { validations.append(raw); });
        QObject::connect(editor, &VornEditorView::clearResultsRequested, [this] { ++clears; });
        QObject::connect(editor, &VornEditorView::queryExecutionRequested, [this] { ++runs; });
        QObject::connect(editor, &VornEditorView::queryApplyRequested, [this] { ++applies; });
        // Dates read at a fixed moment in a fixed zone: Monday 10 March 2025,
        // 09:00 in Madrid.
        const QTimeZone madrid("Europe/Madrid");
        editor->setDateContext(GregorianCalendar(madrid), [madrid] { return QDateTime(QDate(2025, 3, 10), QTime(9, 0), madrid); });
        window->show();
        editor->textView()->setFocus();
        drainEvents();
    }

    [[nodiscard]] PillTextView& view() const { return *editor->textView(); }
    [[nodiscard]] QString text() const { return view().pillTextStorage().text(); }
    [[nodiscard]] QString raw() const { return editor->rawText(); }
    [[nodiscard]] bool panelVisible() const { return editor->isCompletionPanelVisible(); }
    [[nodiscard]] AutocompletePanelView& list() const { return *editor->autocompletePanel()->autocompleteView(); }

    // The text replaced at once (setText waits a turn of the loop).
    void setText(const QString& text)
    {
        editor->setText(text);
        drainEvents();
    }
    void placeCaret(qsizetype position)
    {
        QTextCursor cursor = view().textCursor();
        cursor.setPosition(int(position));
        view().setTextCursor(cursor);
    }
    void select(qsizetype start, qsizetype end)
    {
        QTextCursor cursor = view().textCursor();
        cursor.setPosition(int(start));
        cursor.setPosition(int(end), QTextCursor::KeepAnchor);
        view().setTextCursor(cursor);
    }
    void type(const QString& text) { QTest::keyClicks(&view(), text); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(&view(), key, modifiers); }

    std::unique_ptr<QWidget> window;
    VornEditorView* editor = nullptr;
    QStringList changes;
    QStringList validations;
    int clears = 0;
    int runs = 0;
    int applies = 0;
};

} // namespace vorn::editor::test
