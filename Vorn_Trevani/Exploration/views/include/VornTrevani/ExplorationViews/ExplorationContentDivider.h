#pragma once
// The bar between a chart and its bottom query pane: at its right end a
// switch shows or hides the pane (through "toggleCollapsibleView" for the
// pane's id, which it also follows); while a query's preview waits to be
// applied, its left part names the result with "Clear" and "Apply".
//
// Main thread only.

#include "VornTrevani/ControlsViews/CollapsibleSplitView.h"

#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <cstddef>
#include <cstdint>

class QPushButton;

namespace vorn {

class AccessoryBarSwitchButton;
class ElidedLabel;

class ExplorationContentDivider final : public QWidget {
    Q_OBJECT

public:
    static constexpr int padding = 8;
    // The bar between the chart and its bottom pane, also the split's divider size.
    static constexpr int barHeight = 28;

    ExplorationContentDivider(QString splitId, bool paneShown, QWidget* parent = nullptr);

    [[nodiscard]] const QString& splitId() const noexcept { return m_splitId; }
    [[nodiscard]] AccessoryBarSwitchButton* toggleButton() const noexcept { return m_toggle; }
    // The strip of a preview: made on first use, then re-titled.
    void showPreviewResults(const QString& title);
    // Titled with the preview's size: "Query results: 1,204 rows, 3 columns".
    void showPreviewResults(int64_t rowCount, size_t columnCount);
    // Asks every view of this split to show or hide the bottom pane (the
    // toggle's own request).
    void requestPaneShown(bool shown);
    void hidePreviewResults();
    [[nodiscard]] QWidget* previewResults() const noexcept { return m_previewStrip; }
    [[nodiscard]] ElidedLabel* previewTitleLabel() const noexcept { return m_previewTitle; }
    [[nodiscard]] QPushButton* applyButton() const noexcept { return m_apply; }
    [[nodiscard]] QPushButton* clearButton() const noexcept { return m_clear; }

signals:
    void applyPreviewRequested();
    void clearPreviewRequested();

private:
    void handleToggle(const QVariantMap& userInfo);

    QString m_splitId;
    AccessoryBarSwitchButton* m_toggle = nullptr;
    QWidget* m_previewStrip = nullptr;
    ElidedLabel* m_previewTitle = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_clear = nullptr;
};

inline constexpr int explorationBottomPaneMinimumChartHeight = 100;
// The chart's bottom pane under this bar: closed at first, opening to 0.3 of
// the height; the chart keeps at least 100 and the open pane at least 80.
[[nodiscard]] CollapsibleSplitViewOptions explorationBottomPaneOptions(const QString& paneId);

} // namespace vorn
