#pragma once
// A frame's data-dictionary tab: a header with the frame's name, the
// frame's description (stored as it is typed, trimmed), and the table of its
// columns with their types, descriptions (edited in place) and states
// ("NEW", "STALE", "✓"). Column edits are steps of the page's own undo
// history, which the window's Edit menu works on while the tab is shown.
// "Generate Missing Descriptions…" in the header and "Generate
// Description…" in a column's menu ask the model (DescriptionGenerationController);
// while the document has no model for them they are disabled and say why.
// While a run of missing descriptions is under way the button reads "Cancel".
//
// Main thread only. The frame must outlive the view (its tab closes with it).

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace vorn {

class DataFrame;
class DictionaryColumnModel;
class DescriptionGenerationController;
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
    // None when the frame's document has no description model.
    [[nodiscard]] DescriptionGenerationController* generation() const noexcept { return m_generation; }
    // The column menu of a row ("Generate Description…"); the caller owns it.
    [[nodiscard]] QMenu* makeColumnMenu(int row);

    // Stores what the description editor holds now (also done a moment
    // after typing stops, and when the editor loses focus).
    void commitDescription();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFrameName();
    void showDescription();
    void makeGeneration();
    void showGenerationState();

    QPointer<DataFrame> m_frame;
    DictionaryPage* m_page = nullptr;
    DictionaryColumnModel* m_model = nullptr;
    QLabel* m_title = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QTableView* m_table = nullptr;
    QPushButton* m_generate = nullptr;
    DescriptionGenerationController* m_generation = nullptr;
    QTimer m_commitTimer;
    bool m_showing = false;
};

} // namespace vorn
