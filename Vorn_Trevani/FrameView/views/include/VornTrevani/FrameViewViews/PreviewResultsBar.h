#pragma once
// The bar the frame's footer shows in place of its row counts while the
// frame previews other rows than its own (filter results or a query's): a
// title with the result's size, and Clear, Apply and View results.
//
// For filter results it acts on the frame: Apply turns the filters into a
// filter step (one undo), Clear empties them. For query results it posts
// "clearQueryPreview" or "applyQueryPreview" with its frame as the object,
// and only that frame's query editor acts.
//
// Main thread only. The frame must outlive the bar.

#include "VornTrevani/DocumentViews/FrameWidgets.h"

#include <string>

class QLabel;
class QPushButton;

namespace vorn {

class FrameControllerFollower;

// "Filter results: 12 rows", "Query results: 1,234,567 rows, 3 columns"
// (the locale's grouping), without the counts while there is no shape;
// empty for the frame's own rows.
[[nodiscard]] QString previewResultsTitle(const DataFrame& frame, const QLocale& locale);

// What the bar's Apply and Clear do to `frame`, also for the keys their
// tooltips name (Ctrl+Shift+Return, Ctrl+K), which the frame's table takes:
// a grid keeps Tab to itself, so the keyboard never reaches the buttons.
// False, doing nothing, while the frame shows its own rows or its
// distributions (where the bar offers neither).
bool applyPreviewResults(DataFrame& frame);
bool clearPreviewResults(DataFrame& frame);

class PreviewResultsBar : public DataFrameWidget {
    Q_OBJECT

public:
    explicit PreviewResultsBar(DataFrame& frame, QWidget* parent = nullptr);

    [[nodiscard]] QLabel* title() const noexcept { return m_title; }
    [[nodiscard]] QPushButton* clearButton() const noexcept { return m_clear; }
    [[nodiscard]] QPushButton* applyButton() const noexcept { return m_apply; }
    [[nodiscard]] QPushButton* viewResultsButton() const noexcept { return m_viewResults; }

    void refresh();
    void apply();
    void clear();
    void viewResults();

private:
    QLabel* m_title = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_viewResults = nullptr;
    FrameControllerFollower* m_follower = nullptr;
};

} // namespace vorn
