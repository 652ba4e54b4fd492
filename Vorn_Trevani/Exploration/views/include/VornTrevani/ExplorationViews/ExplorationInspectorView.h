#pragma once
// What a chart's tab shows in the window's inspector pane: a header (for
// the chart's canvas controls) over a hairline, and below it either the shelves (Columns
// scope, the override) or the panel of the selected chart element
// (Structure scope). Panels are made on a kind's first selection and kept
// one per kind, each handed the panel delegate before every refresh; a kind
// without a panel shows "No chart selected", as does no selection.
//
// Main thread only.

#include <ChartSpec/Chart/ChartItem.h>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QFrame;
class QLabel;
class QStackedLayout;
class QScrollArea;
class QVBoxLayout;

namespace vorn::panels {
class InspectorPanel;
class InspectorPanelDelegate;
} // namespace vorn::panels

namespace vorn {

class ExplorationInspectorView final : public QWidget {
    Q_OBJECT

public:
    explicit ExplorationInspectorView(QWidget* parent = nullptr);
    ~ExplorationInspectorView() override;

    // The page the panels edit; held weakly.
    void setPanelDelegate(panels::InspectorPanelDelegate* delegate);
    // The panel shown now, if any.
    [[nodiscard]] panels::InspectorPanel* currentPanel() const;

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

    // While a query preview covers the chart, the header and the panels are
    // covered too ("Panel disabled while preview is active"): they edit the
    // chart, and the preview is not yet the chart's data. The shelves lie
    // above the lock (they build the chart the preview may become), which
    // then covers only the header.
    void setPreviewLocked(bool locked);
    [[nodiscard]] bool isPreviewLocked() const;
    [[nodiscard]] QWidget* previewLock() const noexcept { return m_previewLock; }
    // The hairline under the header.
    [[nodiscard]] QFrame* headerSeparator() const noexcept { return m_separator; }

    [[nodiscard]] bool showsEmptyState() const;
    [[nodiscard]] QLabel* emptyStateLabel() const noexcept { return m_emptyLabel; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct HostedPanel {
        panels::InspectorPanel* panel = nullptr;
        QWidget* sections = nullptr;
    };

    void updateEmptyState();
    void placePreviewLock();
    // The panel kept under the key, made (and its sections stacked) on first use.
    HostedPanel* hostedPanel(int key, const std::function<std::unique_ptr<panels::InspectorPanel>()>& make);
    void showPanel(HostedPanel& hosted, const chart::ChartItem& item);
    // The panel's sections shown, every other panel's hidden.
    void reveal(HostedPanel& hosted);

    QVBoxLayout* m_header = nullptr;
    QWidget* m_previewLock = nullptr;
    QFrame* m_separator = nullptr;
    QWidget* m_bodyArea = nullptr;
    QStackedLayout* m_body = nullptr;
    QWidget* m_panelArea = nullptr;
    QLabel* m_emptyLabel = nullptr;
    QPointer<QWidget> m_override;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_sectionStack = nullptr;
    QPointer<panels::InspectorPanelDelegate> m_delegate;
    std::map<int, HostedPanel> m_panels;
    QPointer<panels::InspectorPanel> m_current;
    bool m_hasSectionContent = false;
};

} // namespace vorn
