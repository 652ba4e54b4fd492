#pragma once
// One column's distribution in a window of its own ("Distribution Chart"):
// the column's name and type large above its chart, and on the right a
// collapsible inspector with the chart's options (histograms and time
// charts) and the column's values, which follow the frame's snapshots like
// the grid's cards. A column that leaves the schema leaves the window saying
// so.
//
// The window opens at 1600 × 900 (at most the screen's room), centred, and
// shrinks no smaller than 400 × 200. The divider between chart and
// inspector is remembered per document, frame and column, except when the
// program was started with "-ApplePersistenceIgnoreState".
//
// Main thread only. The frame is held for the window's life.

#include "VornTrevani/DocumentViews/FrameWidgets.h"

#include <VornCore/Types/CastableType.h>

#include <QPointer>

#include <string>

class QAction;
class QHideEvent;
class QLabel;
class QSplitter;
class QVariantAnimation;

namespace vorn {

class DistributionChartOptionsView;
class DistributionColumnItem;

class ColumnDistributionWindow final : public DataFrameWidget {
    Q_OBJECT

public:
    ColumnDistributionWindow(DataFrame& frame, std::string column, CastableType type, QWidget* parent = nullptr);
    ~ColumnDistributionWindow() override;

    // The column's card, shown in the inspector as its values (the chart is
    // the window's body).
    [[nodiscard]] DistributionColumnItem* item() const noexcept { return m_item; }
    [[nodiscard]] QLabel* titleLabel() const noexcept { return m_title; }
    [[nodiscard]] QLabel* goneLabel() const noexcept { return m_gone; }
    [[nodiscard]] QWidget* inspector() const noexcept { return m_inspector; }
    // Only histograms and time charts have options.
    [[nodiscard]] DistributionChartOptionsView* optionsView() const noexcept { return m_options; }
    [[nodiscard]] QAction* toggleInspectorAction() const noexcept { return m_toggleInspector; }
    // Collapses or expands the inspector over a quarter of a second.
    void toggleInspector();
    [[nodiscard]] bool isInspectorCollapsed() const noexcept { return m_inspectorCollapsed; }

    static constexpr int inspectorMinimumWidth = 250;
    static constexpr int inspectorMaximumWidth = 400;

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void reload();
    [[nodiscard]] QString splitterSettingsKey() const;

    std::string m_column;
    QLabel* m_title = nullptr;
    QSplitter* m_splitter = nullptr;
    QWidget* m_inspector = nullptr;
    DistributionChartOptionsView* m_options = nullptr;
    DistributionColumnItem* m_item = nullptr;
    QLabel* m_gone = nullptr;
    QAction* m_toggleInspector = nullptr;
    QPointer<QVariantAnimation> m_inspectorAnimation;
    bool m_inspectorCollapsed = false;
    int m_inspectorMinimumWidth = inspectorMinimumWidth;
    int m_inspectorWidth = inspectorMinimumWidth;
};

} // namespace vorn
