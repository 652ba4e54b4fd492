/*
 * Builds the tab's widgets for one frame and keeps them matched to two sources: the frame's schema
 * and the pending sort and filter held in the shared inspector state. A choice in the sort menu or
 * the filter field is written only to that state, whose change signal leads back to refresh(),
 * which recomputes the displayed columns and hands them to every control. Applying turns the
 * displayed column names into a change of the frame and then clears the pending edit through
 * revert().
 */
#include "VornTrevani/InspectorViews/ColumnInfoSection.h"

#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/ControlsViews/FilterField.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Inspector/ColumnComposition.h"
#include "VornTrevani/Inspector/InspectorBodyState.h"
#include "VornTrevani/InspectorViews/ColumnInfoSectionList.h"
#include "VornTrevani/InspectorViews/FilterButtonView.h"

#include <VornCore/Preview/MaterializedFrame.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vorn {

ColumnInfoSection::ColumnInfoSection(DataFrame& frame, InspectorBodyState& state, QWidget* parent)
    : DataFrameWidget(frame, parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("ColumnInfoSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ColumnInfoScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, so with the horizontal bar off the rows are laid out
    // to fit rather than cut at the side.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ColumnInfoContent"));
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);

    contentLayout->addWidget(makeHeader(content));

    m_list = new ColumnInfoSectionList(document(), frame, content);
    auto* listHolder = new QWidget(content);
    auto* listLayout = new QVBoxLayout(listHolder);
    listLayout->setContentsMargins(10, 10, 10, 10);
    listLayout->addWidget(m_list);
    contentLayout->addWidget(listHolder);
    m_noResults = new QLabel(tr("No Filter Results"), content);
    m_noResults->setObjectName(QStringLiteral("NoFilterResults"));
    m_noResults->setAlignment(Qt::AlignCenter);
    m_noResults->setForegroundRole(QPalette::PlaceholderText);
    QFont medium = m_noResults->font();
    medium.setWeight(QFont::Medium);
    m_noResults->setFont(medium);
    m_noResults->setMinimumHeight(80);
    contentLayout->addWidget(m_noResults, 1);
    // Takes spare height below the list, whose holder has no stretch of its own, so a short list
    // stays at the top.
    contentLayout->addStretch(1);
    m_scroll->setWidget(content);
    layout->addWidget(m_scroll, 1);

    // The bar and the filter field below it belong to the outer layout, not the scrolled content,
    // so they stay in reach however long the list is.
    layout->addWidget(makeApplyBar());

    m_filterField = new FilterField(this);
    m_filterField->setFilterOptions({columnTypeFilterOption()});
    auto* filterHolder = new QWidget(this);
    auto* filterLayout = new QVBoxLayout(filterHolder);
    filterLayout->setContentsMargins(10, 0, 10, 10);
    filterLayout->addWidget(m_filterField);
    layout->addWidget(filterHolder);

    // Must come after every widget is made: connecting and refreshing both dereference the members
    // without a null check.
    connectControls(frame.id());
    refresh();
}

// "Columns", the count and the sort button.
QWidget* ColumnInfoSection::makeHeader(QWidget* content)
{
    auto* header = new QWidget(content);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(10, 8, 10, 8);
    headerLayout->setSpacing(5);
    auto* title = new QLabel(tr("Columns"), header);
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    title->setForegroundRole(QPalette::PlaceholderText);
    m_count = new QLabel(header);
    m_count->setObjectName(QStringLiteral("ColumnCount"));
    m_count->setForegroundRole(QPalette::PlaceholderText);
    // The count is the subheading's size, a step below the title.
    QFont subheadline = m_count->font();
    // pointSizeF() is -1 for a font sized in pixels; such a font, or one of 4 points or less,
    // keeps its size, since setPointSizeF needs a positive value. A 13 point font becomes 11.
    if (subheadline.pointSizeF() > 4)
        subheadline.setPointSizeF(subheadline.pointSizeF() - 2);
    m_count->setFont(subheadline);
    m_count->setAlignment(Qt::AlignBottom);
    m_sortButton = new FilterButtonView(header);
    m_sortButton->setMenuItems(sortMenuTitles());
    headerLayout->addWidget(title);
    headerLayout->addWidget(m_count);
    headerLayout->addStretch(1);
    headerLayout->addWidget(m_sortButton);
    return header;
}

// Revert and Apply for the edits made in the list.
QWidget* ColumnInfoSection::makeApplyBar()
{
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("ApplyBar"));
    auto* barLayout = new QHBoxLayout(m_bar);
    barLayout->setContentsMargins(10, 4, 10, 4);
    barLayout->setSpacing(8);
    m_revert = new AccessoryBarTextButton(tr("Revert"), m_bar);
    m_apply = new AccessoryBarTextButton(tr("Apply"), m_bar);
    barLayout->addStretch(1);
    barLayout->addWidget(m_revert);
    barLayout->addWidget(m_apply);
    return m_bar;
}

// The lambdas capture the frame's id by value, so they do not depend on the reference passed in.
void ColumnInfoSection::connectControls(const Uuid& frameId)
{
    // The new order is worked out from the chosen title together with the order now in force, so
    // the current order is read at the time of the click.
    connect(m_sortButton, &FilterButtonView::optionSelected, this, [this, frameId](const QString& chosen) {
        m_state.setSortOrder(frameId, sortOrderChosen(chosen, m_state.sortOrder(frameId)));
    });
    connect(m_filterField, &FilterField::filterStateChanged, this,
        [this, frameId](const FilterState& filter) { m_state.setFilterState(frameId, filter); });
    connect(m_revert, &QPushButton::clicked, this, &ColumnInfoSection::revert);
    connect(m_apply, &QPushButton::clicked, this, &ColumnInfoSection::applyChanges);
    // The list does not scroll itself, so the row's centre is mapped into the scrolled content.
    // The vertical margin is a full row height around that centre: for a 33 point row, the whole
    // row and about half a row on either side come into view.
    connect(m_list, &ColumnInfoSectionList::currentRowMoved, this, [this](const QRect& rect) {
        const QPoint inContent = m_list->viewport()->mapTo(m_scroll->widget(), rect.center());
        m_scroll->ensureVisible(inContent.x(), inContent.y(), 0, rect.height());
    });
    // The state serves several frames; a change to another frame's pending edit is ignored here.
    connect(&m_state, &InspectorBodyState::compositionChanged, this, [this, frameId](const Uuid& changed) {
        if (changed == frameId)
            refresh();
    });
    if (FrameController* controller = this->controller())
        connect(controller, &FrameController::stateChanged, this, [this](FrameChanges changes) {
            // Only a change of schema or preview can alter the rows, so other announcements do not
            // rebuild the list.
            if (changes & (FrameChange::schema | FrameChange::preview))
                refresh();
        });
}

// Returns a copy, empty while the frame has no schema yet.
std::vector<SchemaItem> ColumnInfoSection::schemaColumns() const
{
    const auto& schema = dataFrame().state()->schema;
    return schema ? schema->columns : std::vector<SchemaItem>();
}

// The vorn:: prefix is needed because this method hides the free function of the same name.
std::vector<SchemaItem> ColumnInfoSection::displayedColumns() const
{
    const Uuid& frameId = dataFrame().id();
    return vorn::displayedColumns(schemaColumns(), m_state.sortOrder(frameId), m_state.filterState(frameId));
}

void ColumnInfoSection::refresh()
{
    const Uuid& frameId = dataFrame().id();
    const ColumnSortOrder order = m_state.sortOrder(frameId);
    const FilterState filter = m_state.filterState(frameId);
    // Read in place: the state's schema is shared and never changed.
    const std::shared_ptr<const Schema> state = dataFrame().state()->schema;
    // Gives the reference below something lasting to bind to when there is no schema, so neither
    // case copies the columns.
    static const std::vector<SchemaItem> noColumns;
    const std::vector<SchemaItem>& schema = state ? state->columns : noColumns;
    std::vector<SchemaItem> shown = vorn::displayedColumns(schema, order, filter);
    const bool active = isDisplayActive(order, filter);

    m_count->setText(tr("(%1)").arg(qlonglong(schema.size())));
    m_sortButton->setSelectedOption(sortOrderTitle(order));
    m_filterField->setFilterState(filter);
    // The list stays while there is nothing to filter; it gives way to the
    // note only when the filter hides every column.
    const bool noResults = !schema.empty() && shown.empty();
    // shown is moved from here, so noResults has to be worked out before this call. The list also
    // gets the unsorted, unfiltered schema, which is null while the frame has none.
    m_list->setColumns(std::move(shown), state, active);
    // The parent is the holder the layout put the list in; hiding it removes the 10 point margins
    // along with the list.
    m_list->parentWidget()->setVisible(!noResults);
    m_noResults->setVisible(noResults);
    m_bar->setVisible(active);
}

// Touches only the state; the controls follow through its compositionChanged signal.
void ColumnInfoSection::revert()
{
    const Uuid& frameId = dataFrame().id();
    m_state.setSortOrder(frameId, ColumnSortOrder::none);
    m_state.setFilterState(frameId, FilterState());
}

// Names are taken in displayed order, so the step carries both the sort and the filter. With
// columns a, b and c, where the filter hides b and the sort puts c first, the names are c, a.
void ColumnInfoSection::applyChanges()
{
    std::vector<std::string> names;
    for (const SchemaItem& column : displayedColumns())
        names.push_back(column.name);
    if (applyComposition(dataFrame(), names, &document().undoManager()) == ApplyOutcome::nothingDisplayed) {
        // A step that keeps no column is one the engine refuses: the pending
        // edit stays for the user to change.
        if (document().services().beep)
            document().services().beep();
        else
            QApplication::beep();
        return;
    }
    // Reached for every outcome but nothingDisplayed. The sort and filter are dropped so they are
    // not laid over the frame's new columns a second time.
    revert();
}

} // namespace vorn
