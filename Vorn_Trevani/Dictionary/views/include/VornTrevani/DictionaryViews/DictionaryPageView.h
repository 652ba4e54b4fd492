#pragma once
// A frame's data-dictionary tab: a header with the frame's name, the
// frame's description (stored as it is typed, trimmed), and the table of its
// columns with their types, descriptions (edited in place) and states
// ("NEW", "STALE", "✓"). Column edits are steps of the page's own undo
// history, which the window's Edit menu works on while the tab is shown.
// "Generate Descriptions" comes with the assistant and is disabled.
//
// Main thread only. The frame must outlive the view (its tab closes with it).

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace vorn {

class DataFrame;
class DictionaryColumnModel;
class DictionaryPage;

class DictionaryPageView final : public QWidget {
    Q_OBJECT

public:
    explicit DictionaryPageView(DataFrame& frame, QWidget* parent = nullptr);
    ~DictionaryPageView() override;

    [[nodiscard]] DictionaryPage* page() const noexcept { return m_page; }
    [[nodiscard]] QPlainTextEdit* descriptionEditor() const noexcept { return m_description; }
    [[nodiscard]] QTableView* columnTable() const noexcept { return m_table; }
    [[nodiscard]] QPushButton* generateButton() const noexcept { return m_generate; }

    // Stores what the description editor holds now (also done a moment
    // after typing stops, and when the editor loses focus).
    void commitDescription();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFrameName();
    void showDescription();

    QPointer<DataFrame> m_frame;
    DictionaryPage* m_page = nullptr;
    DictionaryColumnModel* m_model = nullptr;
    QLabel* m_title = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QTableView* m_table = nullptr;
    QPushButton* m_generate = nullptr;
    QTimer m_commitTimer;
    bool m_showing = false;
};

} // namespace vorn
