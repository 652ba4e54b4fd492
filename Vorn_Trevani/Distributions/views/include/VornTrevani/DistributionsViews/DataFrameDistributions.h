#pragma once
// The distributions of one frame: a horizontal strip of cards, one per
// column of the frame's schema in its order, each with the column's chart
// and value table (DistributionColumnItem). Follows the distribution
// changes its frame's controller announces; without a schema or value
// counts yet it says they are being computed.
//
// Only the cards in view, plus one card's width either side, hold a chart
// view (a web page of the chart pool); the others give theirs back as the
// strip scrolls. While the view exists it answers the frame's
// visibleDistributionColumns (the pipeline computes the listed columns
// first).
//
// Main thread only. The frame (owned by the document) must outlive the view.

#include "VornTrevani/DocumentViews/FrameWidgets.h"

#include <VornCore/Types/CastableType.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QHBoxLayout;
class QLabel;
class QScrollArea;

namespace vorn {

class DistributionColumnItem;
class NotificationCenter;

class DataFrameDistributions : public DataFrameWidget {
    Q_OBJECT

public:
    // A card's width.
    static constexpr int itemWidth = 300;

    explicit DataFrameDistributions(DataFrame& frame, QWidget* parent = nullptr);

    // What opens a column in its own window: the application sets it (its
    // window registry brings an open one forward). Without one the cards
    // offer no such button.
    using ColumnWindowOpener = std::function<void(DataFrame& frame, const std::string& column)>;
    static void setColumnWindowOpener(ColumnWindowOpener opener);
    ~DataFrameDistributions() override;

    // Reads the frame's schema, value counts and charts again.
    void reload();
    [[nodiscard]] const std::vector<DistributionColumnItem*>& items() const noexcept { return m_items; }
    [[nodiscard]] DistributionColumnItem* item(const std::string& column) const;
    [[nodiscard]] QScrollArea* scrollArea() const noexcept { return m_scroll; }
    [[nodiscard]] QLabel* placeholder() const noexcept { return m_placeholder; }
    // The columns whose cards are in view, in strip order.
    [[nodiscard]] std::vector<std::string> visibleColumns() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildItems(const std::vector<std::pair<std::string, CastableType>>& columns);
    // Attaches chart views to the cards in view and the margin, detaches the rest.
    void updateAttachments();

    NotificationCenter& m_center;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_strip = nullptr;
    QHBoxLayout* m_stripLayout = nullptr;
    QLabel* m_placeholder = nullptr;
    std::vector<DistributionColumnItem*> m_items;
};

} // namespace vorn
