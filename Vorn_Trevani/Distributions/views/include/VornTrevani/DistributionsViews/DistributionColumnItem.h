#pragma once
// One card of a frame's distributions: the column's name (double-click to
// rename; a right click on name or type opens the column's menu) and type,
// its chart, and the table of its values and counts,
// whose menu keeps only, excludes or converts to NULL the selected values
// — each one undoable step of the frame.
//
// Main thread only. The frame is held for the card's life.

#include <VornTrevani/Document/DataFrame.h>
#include <VornTrevani/Document/FrameState.h>

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>

#include <QFrame>
#include <QPoint>

class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class QToolButton;

namespace vorn {

class DistributionColumnChart;
class DistributionValueTableModel;
class NotificationCenter;
class Popover;

class DistributionColumnItem final : public QFrame {
    Q_OBJECT

public:
    DistributionColumnItem(DataFramePtr frame, std::string column, CastableType type, NotificationCenter& center,
        QWidget* parent = nullptr);
    ~DistributionColumnItem() override;

    [[nodiscard]] const std::string& column() const noexcept { return m_column; }
    [[nodiscard]] const CastableType& type() const noexcept { return m_type; }
    void setReader(std::shared_ptr<DistributionReader> reader);
    void setChartData(const DistributionChartDataPtr& data, bool isLoading);
    // Takes the column's reader and chart from a snapshot of the frame.
    void update(const FrameState& state);
    // Offers the open-in-window button (hidden where the card is the window).
    void setOpenInWindowAvailable(bool available);

    [[nodiscard]] DistributionColumnChart* chart() const noexcept { return m_chart; }
    [[nodiscard]] QTableView* valueTable() const noexcept { return m_table; }
    [[nodiscard]] DistributionValueTableModel* valueModel() const noexcept { return m_valueModel; }
    [[nodiscard]] QLabel* nameLabel() const noexcept { return m_name; }
    [[nodiscard]] QLabel* footerLabel() const noexcept { return m_footer; }
    [[nodiscard]] QToolButton* openInWindowButton() const noexcept { return m_openInWindow; }
    // The chart's options: a popover from the footer, torn off into a window
    // titled "<column> chart options".
    [[nodiscard]] Popover* optionsPopover() const noexcept { return m_options; }
    [[nodiscard]] QToolButton* optionsButton() const;

    // The value table's context menu for its selection (none without one);
    // popped up at `global` when given.
    QMenu* openValueMenu(std::optional<QPoint> global = std::nullopt);
    // The column's menu (casts, cleans, sorts, deletes, renames…), opened by
    // a right click on the card's header; popped up at `global` when given.
    // None while the frame is in no document or its schema lacks the column.
    QMenu* openColumnMenu(std::optional<QPoint> global = std::nullopt);
    // Starts renaming the column in place.
    void beginRename();
    [[nodiscard]] QLineEdit* renameField() const noexcept { return m_renameField; }

signals:
    void menuShown(QMenu* menu);
    void openInWindowRequested(const std::string& column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] std::vector<OptionalDatabaseValue> selectedValues() const;
    void updateFooter();
    void endRename(bool commit);
    // Drags the card (its column, or the frame's selected columns with it).
    void startDrag();

    DataFramePtr m_frame;
    std::string m_column;
    CastableType m_type;
    QLabel* m_name = nullptr;
    QLabel* m_typeLabel = nullptr;
    QLineEdit* m_renameField = nullptr;
    DistributionColumnChart* m_chart = nullptr;
    QTableView* m_table = nullptr;
    DistributionValueTableModel* m_valueModel = nullptr;
    QLabel* m_footer = nullptr;
    QToolButton* m_openInWindow = nullptr;
    Popover* m_options = nullptr;
    std::optional<QPoint> m_dragFrom;
    // The values selected before the table emptied for a recompute.
    std::vector<OptionalDatabaseValue> m_pendingSelection;
};

} // namespace vorn
