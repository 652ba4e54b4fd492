/*
 * Lets the user build a grouping by moving columns from a filterable list into two areas, one for
 * the grouping and one for the aggregations. The three lists hold copies of the model's entries;
 * their drags and keys call back into the dialog, which changes the model and then refills the
 * lists through refresh(). A move is judged by the list it started from, so the model is told the
 * source before it is asked whether an area takes the drop. The grouping is applied to the
 * document only when the Group button is clicked.
 */
#include "VornTrevani/TransformSheetsViews/GroupBySheet.h"

#include "SheetLayout.h"

#include "VornTrevani/ControlsViews/FilterField.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/TransformSheetsViews/GroupByList.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

// The model is loaded from m_item because item has already been moved from by then; this relies on
// m_item being initialised first.
GroupBySheet::GroupBySheet(Document& document, GroupByItem item, QWidget* parent)
    : QDialog(parent)
    , m_document(&document)
    , m_item(std::move(item))
    , m_model(loadGroupBySheet(document, m_item))
{
    setWindowTitle(tr("Group By"));
    setObjectName(QStringLiteral("GroupBySheet"));
    // Without a model the dialog gets just the notice and its Close button. No list, filter or
    // Group button is made, so refresh(), which needs the model, has no caller.
    if (!m_model) {
        showSheetUnavailable(*this, tr("Configure Grouping and Aggregations"));
        return;
    }
    // 800 to 1500 wide and 800 to 1200 high, as the areas need; never
    // taller than the screen it opens on leaves room for.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // With 768 usable pixels this gives 728, which becomes both the minimum and the opening
    // height; with 1040 it gives 1000 and the usual 800 stands.
    const int tallest = screen ? screen->availableGeometry().height() - 40 : 800;
    setMinimumSize(800, std::min(800, tallest));
    setMaximumSize(1500, 1200);
    resize(800, std::min(800, tallest));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The frame's columns above their filter field.
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    m_columns = new GroupByList(*this, GroupBySourceType::Items, std::nullopt, this);
    m_columns->setAccessibleName(tr("Columns"));
    m_columns->setAccessibleDescription(
        tr("Drag columns to the areas, or press Return to add the selected columns to Group By and Shift+Return to add them to Aggregations."));
    m_columns->setMaximumWidth(280);
    m_columns->setFrameShape(QFrame::NoFrame);
    left->addWidget(m_columns, 1);
    m_filter = new FilterField(this);
    m_filter->setFilterOptions({FilterOption {tr("Type"), {QStringLiteral("String"), QStringLiteral("Boolean"),
                                                               QStringLiteral("Integer"), QStringLiteral("Decimal"),
                                                               QStringLiteral("Time")}}});
    auto* filterRow = new QVBoxLayout;
    filterRow->setContentsMargins(4, 6, 4, 6);
    // The side is 280 wide and the row's left and right margins take 4 each, which leaves 272 for
    // the field.
    m_filter->setMaximumWidth(280 - 8);
    filterRow->addWidget(m_filter);
    left->addLayout(filterRow);
    auto* leftSide = new QWidget(this);
    leftSide->setLayout(left);
    leftSide->setFixedWidth(280);
    layout->addWidget(leftSide);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(20, 20, 20, 20);
    right->setSpacing(30);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(5);
    titles->addWidget(sheetTitle(tr("Configure Grouping and Aggregations"), this));
    titles->addWidget(sheetSubtitle(tr("Drag columns to set grouping and aggregation methods"), this));
    right->addLayout(titles);
    // Builds one area and adds it to the right side. The list starts as a child of the dialog, and
    // roundedListBox() then moves it into the box that is laid out here.
    const auto addArea = [&](const QString& title, const QString& keys, GroupBySourceType source, GroupByArea area) {
        auto* box = new QVBoxLayout;
        box->setSpacing(6);
        box->addWidget(sheetHeading(title, this));
        auto* list = new GroupByList(*this, source, area, this);
        list->setAccessibleName(title);
        list->setAccessibleDescription(keys);
        list->setEmptyText(tr("Drag columns here"));
        QWidget* rounded = roundedListBox(*list, this);
        rounded->setFixedHeight(250);
        box->addWidget(rounded);
        right->addLayout(box);
        return list;
    };
    m_groupBy = addArea(tr("Group By"),
        tr("Return moves the selected columns to Aggregations, Delete removes them, Alt+Up and Alt+Down move one."),
        GroupBySourceType::SelectedColumns, GroupByArea::groupBy);
    m_aggregations = addArea(tr("Aggregations"),
        tr("Return moves the selected columns to Group By, Delete removes them, Alt+Up and Alt+Down move one."),
        GroupBySourceType::SelectedAggregations, GroupByArea::aggregations);
    right->addStretch(1);
    m_group = addSheetButtons(*right, *this, tr("Group"));
    layout->addLayout(right, 1);
    // refresh() uses all three lists, the filter and the Group button, so it is connected and
    // first run after they have been made.
    connect(m_filter, &FilterField::filterStateChanged, this, [this] { refresh(); });
    // canGroup() is asked again at the click, and the sheet closes whether or not a grouping was
    // applied.
    connect(m_group, &QPushButton::clicked, this, [this] {
        if (m_document && m_model->canGroup())
            applyGroupBySheet(*m_document, m_item, *m_model);
        accept();
    });
    refresh();
    if (m_document)
        m_document->services().track(QStringLiteral("Group By Columns Screen"));
}

GroupBySheet::~GroupBySheet() = default;

// setEntries() makes the rows anew, so selections and pickers do not survive this call. The lists'
// key handling puts the current row back afterwards with keepCurrentRow().
void GroupBySheet::refresh()
{
    const std::vector<GroupByTransferableItem> shown = m_model->filteredItems(m_filter->filterState());
    m_columns->setEntries(shown);
    m_columns->setEmptyText(m_model->items().empty() ? tr("No Columns to Show") : tr("No Filter Results"));
    // Read before setEntries() replaces the entries. Going from 3 to 4 rows glides to the end,
    // where 4 is above 3 and differs from it; reordering 5 rows leaves the count at 5 and starts
    // no glide.
    const int scrollBefore = int(m_groupBy->entries().size());
    m_groupBy->setEntries(m_model->selectedColumns());
    if (m_groupBy->count() > 3 && m_groupBy->count() != scrollBefore)
        scrollToEndAnimated(*m_groupBy);
    m_aggregations->setEntries(m_model->selectedAggregations());
    m_group->setEnabled(m_model->canGroup());
}

void GroupBySheet::dragStarted(GroupBySourceType source)
{
    m_model->beginDrag(source);
}

void GroupBySheet::dragEnded()
{
    m_model->endDrag();
}

// The lists ask this when a drag enters, on its moves and once more at the drop, so the answer
// depends on dragStarted() having named the source.
bool GroupBySheet::acceptsDrop(GroupByArea area) const
{
    return m_model && m_model->acceptsDrop(area);
}

void GroupBySheet::dropped(GroupByArea area, const std::vector<GroupByTransferableItem>& items)
{
    // The drop was checked against the drag's source when it was accepted;
    // by this later turn the drag has ended.
    if (area == GroupByArea::groupBy)
        m_model->dropOnGroupBy(items);
    else
        m_model->dropOnAggregations(items);
    refresh();
}

void GroupBySheet::transfer(GroupBySourceType source, GroupByArea area, const std::vector<GroupByTransferableItem>& items)
{
    // The same rules as a drop: the move starts from its list and lands.
    m_model->beginDrag(source);
    // When the area refuses, no drop follows, so the drag begun above is ended here, as
    // dragEnded() does for one made with the pointer.
    if (m_model->acceptsDrop(area))
        dropped(area, items);
    else
        m_model->endDrag();
}

void GroupBySheet::deleteSelected(GroupByArea area, const std::set<std::string>& ids)
{
    m_model->remove(area, ids);
    refresh();
}

// Both positions are row indexes in the area. A row dropped below the last one arrives with `to`
// equal to the number of entries: the first of three gives from 0, to 3.
void GroupBySheet::movedWithin(GroupByArea area, size_t from, size_t to)
{
    m_model->move(area, from, to);
    refresh();
}

// Called from a picker's own signal. The picker already shows the choice, and a refresh() here
// would replace it while its signal is still being handled.
void GroupBySheet::setAggregation(const std::string& id, AggregationType aggregation)
{
    m_model->setAggregation(id, aggregation);
}

} // namespace vorn
