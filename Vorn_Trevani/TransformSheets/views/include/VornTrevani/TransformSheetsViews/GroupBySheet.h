#pragma once
// The group-by sheet: the frame's columns on the left under a filter field,
// and on the right the "Group By" and "Aggregations" areas that take the
// columns dragged onto them (each aggregation with its own picker). Entries
// are dragged between the areas, reordered inside one and deleted with
// Delete; every drag has its key (GroupByList), as each list's accessible
// description says. "Group" (both areas filled) makes the step; "Cancel" closes. The
// rules are GroupBySheetModel's; an area takes a drop only while a drag of
// this sheet is in progress, so a drag from elsewhere finds no target here.
//
// Main thread only; the document must outlive the sheet.

#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/TransformSheets/GroupBySheetModel.h"

#include <QDialog>
#include <QPointer>

#include <optional>

class QPushButton;

namespace vorn {

class Document;
class FilterField;
class GroupByList;

class GroupBySheet : public QDialog {
    Q_OBJECT

public:
    GroupBySheet(Document& document, GroupByItem item, QWidget* parent = nullptr);
    ~GroupBySheet() override;

    [[nodiscard]] const std::optional<GroupBySheetModel>& model() const noexcept { return m_model; }
    // The lists: the frame's columns, "Group By", "Aggregations".
    [[nodiscard]] GroupByList* columnList() const noexcept { return m_columns; }
    [[nodiscard]] GroupByList* groupByList() const noexcept { return m_groupBy; }
    [[nodiscard]] GroupByList* aggregationList() const noexcept { return m_aggregations; }
    [[nodiscard]] FilterField* filterField() const noexcept { return m_filter; }
    [[nodiscard]] QPushButton* groupButton() const noexcept { return m_group; }

    // What the lists tell the sheet (public for them).
    void dragStarted(GroupBySourceType source);
    void dragEnded();
    void dropped(GroupByArea area, const std::vector<GroupByTransferableItem>& items);
    // The keyboard's drag and drop: `items` of the `source` list taken to
    // `area` under the rules of a drop there.
    void transfer(GroupBySourceType source, GroupByArea area, const std::vector<GroupByTransferableItem>& items);
    void deleteSelected(GroupByArea area, const std::set<std::string>& ids);
    void movedWithin(GroupByArea area, size_t from, size_t to);
    void setAggregation(const std::string& id, AggregationType aggregation);
    [[nodiscard]] bool acceptsDrop(GroupByArea area) const;

private:
    void refresh();

    QPointer<Document> m_document;
    GroupByItem m_item;
    std::optional<GroupBySheetModel> m_model;
    FilterField* m_filter = nullptr;
    GroupByList* m_columns = nullptr;
    GroupByList* m_groupBy = nullptr;
    GroupByList* m_aggregations = nullptr;
    QPushButton* m_group = nullptr;
};

} // namespace vorn
