#pragma once
// The floating window a preview table opens a column's filter panel in: a
// tool window over the document window, 320 × 420 to start with (never
// smaller than 320 × 120), its top-left corner where the user clicked. At
// most one is open per table: opening another column's closes the first.
// While it is open `columnIndex` and `columnName` name its column; closing
// it by any path clears them and calls `onClose` (the table redraws its
// filter buttons). Escape closes it, and so does the owner (the table) being
// hidden or going: the panel belongs to its tab. Its frame opens inside the
// screen's available area.
//
// Main thread only. The frame must outlive the controller's open panel; the
// table closes it when it goes.

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace vorn {

class DataFrame;
class FilterPanelMainView;

class FilterPanelController : public QObject {
    Q_OBJECT

public:
    static constexpr int defaultWidth = 320;
    static constexpr int defaultHeight = 420;
    static constexpr int minimumHeight = 120;

    explicit FilterPanelController(QObject* parent = nullptr);
    ~FilterPanelController() override;

    // Opens the panel of `columnName` (display column `columnIndex`) with its
    // top-left corner at `screenPoint` (moved so the whole panel stays on the
    // screen that holds the point), over `owner`'s window; `onRuleChanged`
    // follows each Apply and Clear.
    void show(DataFrame& frame, int64_t columnIndex, const std::string& columnName, QPoint screenPoint, QWidget* owner,
        std::function<void()> onRuleChanged = {});
    void close();

    // The top-left corner of a panel of `panel` size anchored at `anchor`,
    // moved inside `available` (a panel larger than it keeps its top-left).
    [[nodiscard]] static QPoint panelOrigin(QPoint anchor, QSize panel, const QRect& available);

    [[nodiscard]] std::optional<int64_t> columnIndex() const noexcept { return m_columnIndex; }
    [[nodiscard]] std::optional<std::string> columnName() const noexcept { return m_columnName; }
    [[nodiscard]] QWidget* filterPanel() const noexcept { return m_window; }
    [[nodiscard]] FilterPanelMainView* mainView() const;

    std::function<void()> onClose;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void windowClosed();

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_owner;
    QPointer<FilterPanelMainView> m_mainView;
    std::optional<int64_t> m_columnIndex;
    std::optional<std::string> m_columnName;
};

} // namespace vorn
