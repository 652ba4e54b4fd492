#pragma once
// A frame's data-dictionary tab: a header with the frame's name (its button
// "Go to frame" opens the frame's tab) over "Data Dictionary", the frame's
// description (stored as it is typed, trimmed), and the table of its columns
// with their types, descriptions (one click edits one in place; an empty one
// reads "Add description…"; a small person or sparkles at its corner says
// whether the user or the model wrote it) and states ("NEW", "STALE", "✓").
// A column's menu copies its description or its name. Column edits are steps of the page's own undo
// history, which the window's Edit menu works on while the tab is shown.
// "Generate Missing Descriptions…" in the header and "Generate
// Description…" in a column's menu ask the model (DescriptionGenerationController);
// while the document has no model for them they are disabled and say why.
// While a run of missing descriptions is under way the button reads "Cancel".
// What a run could not do shows under the header: why, and what to do.
// A column's details link opens the tab with that column's row selected and
// scrolled to (DictionaryPage::revealColumn).
//
// Main thread only. The frame must outlive the view (its tab closes with it).

#include "VornTrevani/Dictionary/FrameDictionary.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLayout;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;
class QVBoxLayout;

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
    // What the model's last run could not do, why and what to do (hidden
    // when it did everything).
    [[nodiscard]] QLabel* generationProblem() const noexcept { return m_problem; }
    // None when the frame's document has no description model.
    [[nodiscard]] DescriptionGenerationController* generation() const noexcept { return m_generation; }
    [[nodiscard]] QToolButton* goToFrameButton() const noexcept { return m_goToFrame; }
    // The column menu of a row ("Copy Description", "Copy Name", "Generate
    // Description…"); the caller owns it.
    [[nodiscard]] QMenu* makeColumnMenu(int row);
    // The tool tip of a description's author icon.
    [[nodiscard]] static QString authorText(DescriptionSource source);
    // Opens (or selects) the frame's own tab.
    void goToFrame();
    // Selects the row of `column` and scrolls it to the middle (nothing for
    // a column the frame lacks); what a column's details link asks for.
    void revealColumn(const std::string& column);

    // Stores what the description editor holds now (also done a moment
    // after typing stops, and when the editor loses focus).
    void commitDescription();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The constructor's sections, in the order the page reads.
    QLayout* buildHeader();
    void buildProblem(QVBoxLayout& sections);
    void buildDescription(QVBoxLayout& sections);
    void buildColumnTable(QVBoxLayout& sections);
    void buildLayout(QLayout* header, QVBoxLayout* sections);
    void wireEditing(DataFrame& frame);
    void showFrameName();
    void showDescription();
    void makeGeneration();
    void showGenerationState();
    // The description column takes the width the other columns leave.
    void fitDescriptionColumn();

    QPointer<DataFrame> m_frame;
    DictionaryPage* m_page = nullptr;
    DictionaryColumnModel* m_model = nullptr;
    QLabel* m_title = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QTableView* m_table = nullptr;
    QToolButton* m_goToFrame = nullptr;
    QPushButton* m_generate = nullptr;
    QLabel* m_problem = nullptr;
    DescriptionGenerationController* m_generation = nullptr;
    bool m_showing = false;
};

} // namespace vorn
