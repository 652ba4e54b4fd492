#pragma once
// What a chart's tab shows in the window's inspector pane: a header (for
// the chart's canvas controls), and below it either the shelves (Columns
// scope, the override) or the panel of the selected chart element
// (Structure scope). Panels are kept one per kind once made; until a kind
// has its panel, a selected element shows "No chart selected", as does no
// selection.
//
// Main thread only.

#include <ChartSpec/Chart/ChartItem.h>

#include <QPointer>
#include <QWidget>

#include <string>

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace vorn {

class ExplorationInspectorView final : public QWidget {
    Q_OBJECT

public:
    explicit ExplorationInspectorView(QWidget* parent = nullptr);

    // Where the chart's canvas controls go, above the shelves and panels.
    [[nodiscard]] QVBoxLayout* headerLayout() const noexcept { return m_header; }
    // Shown instead of the panels (the shelves); none shows the panels.
    void setOverrideWidget(QWidget* widget);
    [[nodiscard]] QWidget* overrideWidget() const { return m_override.data(); }

    // Each answers whether a panel was shown: false while no panel of the
    // kind exists (the element then shows the empty text).
    bool showItemPanel(const chart::ChartItem& item);
    bool showAxisTitlePanel(const chart::AxisItem& axis);
    bool showElementPanel(const std::string& type, const std::string& id);
    void clearPanels();

    [[nodiscard]] bool showsEmptyState() const;
    [[nodiscard]] QLabel* emptyStateLabel() const noexcept { return m_emptyLabel; }

private:
    void updateEmptyState();

    QVBoxLayout* m_header = nullptr;
    QStackedLayout* m_body = nullptr;
    QWidget* m_panelArea = nullptr;
    QLabel* m_emptyLabel = nullptr;
    QPointer<QWidget> m_override;
    bool m_hasSectionContent = false;
};

} // namespace vorn
