/*
 * Builds the side panel where a chart's columns are assigned to axis, series, filter, grouping and
 * attribute slots, and translates what happens in a slot into signals of the view. Nothing here
 * changes the chart: a drop goes out as a request, and showPresentation writes the resulting state
 * into the slots. Axis and grouping zones sit in m_zones by shelf key, while the series and
 * attribute zones are held apart. The type provider, frame id and available columns are kept as
 * members because filters and attribute pills read them when they are rebuilt, so those should be
 * set before the presentation is shown.
 */
#include "VornTrevani/ExplorationViews/ExplorationShelvesView.h"

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ExplorationViews/ExplorationAttributePill.h"
#include "VornTrevani/ExplorationViews/ExplorationFilterShelf.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfDropZone.h"
#include "VornTrevani/ExplorationViews/ShelfPillKeyboard.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vorn {

// The layout takes the zone over as a child of this row. The left margin keeps a strip free beside
// the zone, and paintEvent draws the connector there.
SeriesNestingRow::SeriesNestingRow(ExplorationShelfDropZone* zone, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SeriesNestingRow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(indent, 0, 0, 0);
    layout->addWidget(zone);
}

void SeriesNestingRow::setShowsConnector(bool shows)
{
    // An unchanged value schedules no repaint, so updateShelves can pass the same state on each
    // refresh at no cost.
    if (m_showsConnector == shows)
        return;
    m_showsConnector = shows;
    update();
}

void SeriesNestingRow::paintEvent(QPaintEvent*)
{
    if (!m_showsConnector)
        return;
    // A line down from the axis slot and a small arrow at the series slot.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor colour = palette().color(QPalette::PlaceholderText);
    // Rounding puts the horizontal stroke and the arrow on one whole coordinate: a height of 41
    // gives 20.5, which becomes 21.
    const qreal middle = std::round(height() / 2.0);
    QPen pen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    // The stroke ends at x 18, inside the arrow head that spans 16 to 21, so its round cap is
    // covered and no gap shows between them.
    painter.drawPolyline(QPolygonF({QPointF(11, 0), QPointF(11, middle), QPointF(18, middle)}));
    QPainterPath arrow;
    arrow.moveTo(21, middle);
    arrow.lineTo(16, middle - 3);
    arrow.lineTo(16, middle + 3);
    arrow.closeSubpath();
    painter.fillPath(arrow, colour);
}

// Zones are created first, then handed to sections in the order in which they appear from top to
// bottom. Zones are made without a parent, so each one has to end up in a layout or be given a
// parent by hand.
ExplorationShelvesView::ExplorationShelvesView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExplorationShelves"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ExplorationShelvesScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes to the shelves' controls, and the area scrolls to the one it
    // reaches: the area is no stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The document follows the width of the viewport, which is why the horizontal scroll bar can
    // be turned off: content is squeezed to fit and grows downwards.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* document = new QWidget;
    document->setObjectName(QStringLiteral("ExplorationShelvesDocument"));
    m_sections = new QVBoxLayout(document);
    m_sections->setContentsMargins(0, 0, 0, 0);
    m_sections->setSpacing(0);
    scroll->setWidget(document);

    const std::pair<ExplorationShelfKey, const char*> axes[] = {{ExplorationShelfKey::bottom, "X-1"},
        {ExplorationShelfKey::top, "X-2"}, {ExplorationShelfKey::left, "Y-1"}, {ExplorationShelfKey::right, "Y-2"}};
    for (const auto& [shelf, label] : axes) {
        const bool horizontal = isHorizontalShelf(shelf);
        auto* zone = makeZone(QString::fromLatin1(label), horizontal ? tr("X Axis") : tr("Y Axis"));
        // fromLatin1 receives a bare pointer here, so the text behind rawValue has to end in a
        // null character.
        zone->setObjectName(QStringLiteral("ShelfDropZone.%1").arg(QString::fromLatin1(rawValue(shelf).data())));
        zone->setSupportsAggregate(true);
        // Handlers find their shelf through this map when a signal fires, so a zone missing from
        // it would have its column and aggregate changes dropped.
        m_zones[shelf] = zone;
        wireShelfZone(zone);
    }
    m_zones[ExplorationShelfKey::group] = makeZone(QStringLiteral("Grouping"), tr("Grouping"));
    m_zones[ExplorationShelfKey::group]->setObjectName(QStringLiteral("ShelfDropZone.group"));
    wireShelfZone(m_zones[ExplorationShelfKey::group]);

    m_seriesZone = makeZone(QStringLiteral("Series"), tr("Series"));
    m_seriesZone->setObjectName(QStringLiteral("ShelfDropZone.series"));
    m_seriesZone->setSeriesZone(true);
    // The series zone belongs to no shelf key, so it stays out of m_zones and is wired by itself.
    // The setters below reach it with a separate call for the same reason.
    connect(m_seriesZone, &ExplorationShelfDropZone::seriesColumnChanged, this, &ExplorationShelvesView::seriesColumnRequested);
    connect(m_seriesZone, &ExplorationShelfDropZone::seriesLayoutChanged, this, &ExplorationShelvesView::seriesLayoutRequested);
    connect(m_seriesZone, &ExplorationShelfDropZone::revealColumnRequested, this, &ExplorationShelvesView::revealColumnRequested);
    connect(m_seriesZone, &ExplorationShelfDropZone::replaceColumnRequested, this, &ExplorationShelvesView::replaceColumnRequested);
    m_seriesRow = new SeriesNestingRow(m_seriesZone);
    // The row is in no layout yet and would open as a window of its own if shown. It stays hidden
    // until placeSeriesRow puts it under an axis slot.
    m_seriesRow->hide();

    // The top and right slots are kept in step but not shown.
    m_xAxisStack = addSection(tr("X Axis"), {m_zones[ExplorationShelfKey::bottom]});
    m_yAxisStack = addSection(tr("Y Axis"), {m_zones[ExplorationShelfKey::left]});
    // These two zones enter no section, so the view is made their parent to own them. They remain
    // in m_zones and go on receiving content, types and columns.
    m_zones[ExplorationShelfKey::top]->setParent(this);
    m_zones[ExplorationShelfKey::top]->hide();
    m_zones[ExplorationShelfKey::right]->setParent(this);
    m_zones[ExplorationShelfKey::right]->hide();

    m_filterShelf = new ExplorationFilterShelf;
    addSection(tr("Filters"), {m_filterShelf});
    addSection(tr("Grouping"), {m_zones[ExplorationShelfKey::group]});

    auto* attributes = new QWidget;
    // Pills get a layout of their own above the drop zone. updateAttributes can then empty and
    // refill it without touching the zone, and new pills still land above it.
    m_attributes = new QVBoxLayout;
    m_attributes->setContentsMargins(0, 0, 0, 0);
    m_attributes->setSpacing(6);
    auto* attributesLayout = new QVBoxLayout(attributes);
    attributesLayout->setContentsMargins(0, 0, 0, 0);
    attributesLayout->setSpacing(6);
    attributesLayout->addLayout(m_attributes);
    m_attributeZone = makeZone(QStringLiteral("Attribute"), tr("Attributes"));
    m_attributeZone->setObjectName(QStringLiteral("ShelfDropZone.attribute"));
    attributesLayout->addWidget(m_attributeZone);
    // The zone stays empty: the column goes to the channel choice.
    connect(m_attributeZone, &ExplorationShelfDropZone::columnChanged, this, [this](const std::optional<std::string>& column) {
        // Clearing comes before the signal, so a receiver finds the zone already empty. A change
        // without a column stops here and emits nothing.
        m_attributeZone->clear();
        if (column)
            emit attributeDropped(*column, m_attributeZone);
    });
    addSection(tr("Attributes"), {attributes});
    // The stretch takes the height left over when the panel is taller than its sections and holds
    // them at the top. It has to be added last, since addSection appends behind whatever is there.
    m_sections->addStretch(1);

    // The filter shelf creates its own drop zone, so makeZone and wireShelfZone are not used for
    // it. Reveal requests are taken from that zone, replacements from the shelf itself.
    connect(m_filterShelf->dropZone(), &ExplorationShelfDropZone::revealColumnRequested, this,
        &ExplorationShelvesView::revealColumnRequested);
    connect(m_filterShelf, &ExplorationFilterShelf::replaceRequested, this, &ExplorationShelvesView::replaceColumnRequested);
}

// The accessible name is passed apart from the label, because a label such as "X-1" says little
// when read aloud; that zone is announced as "X Axis". The caller has to give the returned zone a
// parent.
ExplorationShelfDropZone* ExplorationShelvesView::makeZone(const QString& label, const QString& accessibleName)
{
    auto* zone = new ExplorationShelfDropZone(label);
    zone->setAccessibleName(accessibleName);
    return zone;
}

// Wraps the widgets in a titled section that can't be collapsed and appends it to the panel. The
// widgets become children of the section's body. The returned stack belongs to that body, so
// callers may insert into it but must not delete it.
QVBoxLayout* ExplorationShelvesView::addSection(const QString& title, const std::vector<QWidget*>& content)
{
    auto* section = new inspector::CollapsibleSectionView(title, true);
    section->setAllowsCollapsing(false);
    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    // The section already sets its content in from its edges: the slots
    // line up with its title and keep the inspector's width for their pills.
    stack->setContentsMargins(0, 0, 0, 10);
    stack->setSpacing(6);
    for (QWidget* widget : content)
        stack->addWidget(widget);
    section->setContentView(body);
    m_sections->addWidget(section);
    return stack;
}

// Zones report changes without saying which shelf they are. The handlers add the shelf key for
// column, aggregate and commit signals; the others are forwarded unchanged, as their requests name
// no shelf.
void ExplorationShelvesView::wireShelfZone(ExplorationShelfDropZone* zone)
{
    // The lookup runs when a signal arrives, not while connecting, and captures the zone pointer
    // by value, as the parameter is gone by then.
    auto shelfOf = [this, zone] { return shelfKey(zone); };
    connect(zone, &ExplorationShelfDropZone::columnChanged, this, [this, shelfOf](const std::optional<std::string>& column) {
        if (const auto shelf = shelfOf())
            emit columnChangeRequested(*shelf, column);
    });
    connect(zone, &ExplorationShelfDropZone::aggregateChanged, this,
        [this, shelfOf](const std::optional<AggregationType>& aggregate) {
            if (const auto shelf = shelfOf())
                emit aggregateRequested(*shelf, aggregate);
        });
    connect(zone, &ExplorationShelfDropZone::granularityChanged, this, &ExplorationShelvesView::granularityRequested);
    // A series dropped on the lower half of an axis slot.
    connect(zone, &ExplorationShelfDropZone::seriesColumnChanged, this, &ExplorationShelvesView::seriesColumnRequested);
    connect(zone, &ExplorationShelfDropZone::commitSuggestionRequested, this, [this, shelfOf] {
        if (const auto shelf = shelfOf())
            emit makePermanentRequested(*shelf);
    });
    connect(zone, &ExplorationShelfDropZone::revealColumnRequested, this, &ExplorationShelvesView::revealColumnRequested);
    connect(zone, &ExplorationShelfDropZone::replaceColumnRequested, this, &ExplorationShelvesView::replaceColumnRequested);
}

// Reverse lookup by pointer, a plain scan since the map holds just a few zones. The filter's drop
// zone isn't in the map and is tested after it. The series and attribute zones give nullopt.
std::optional<ExplorationShelfKey> ExplorationShelvesView::shelfKey(const ExplorationShelfDropZone* zone) const
{
    for (const auto& [shelf, candidate] : m_zones)
        if (candidate == zone)
            return shelf;
    if (zone == m_filterShelf->dropZone())
        return ExplorationShelfKey::filter;
    return std::nullopt;
}

// Gives nullptr for a key without a slot in m_zones, and the caller has to check. That includes
// the filter key, even though shelfKey can return it.
ExplorationShelfDropZone* ExplorationShelvesView::zone(ExplorationShelfKey shelf) const
{
    const auto found = m_zones.find(shelf);
    return found == m_zones.end() ? nullptr : found->second;
}

void ExplorationShelvesView::setColumnTypeProvider(std::function<std::optional<CastableType>(const std::string&)> provider)
{
    // The argument is moved from here, so the calls below have to use the member. Filters and
    // attribute pills read that member when they are next rebuilt; pills already on show keep the
    // type they were built with.
    m_typeOf = std::move(provider);
    for (const auto& [shelf, zone] : m_zones)
        zone->setColumnTypeProvider(m_typeOf);
    m_seriesZone->setColumnTypeProvider(m_typeOf);
    m_attributeZone->setColumnTypeProvider(m_typeOf);
    m_filterShelf->dropZone()->setColumnTypeProvider(m_typeOf);
}

void ExplorationShelvesView::setDatasetFrameId(const std::optional<Uuid>& frameId)
{
    // Kept for the filter entries and attribute pills, which receive it at their next update. The
    // shelf and series zones get it at once.
    m_frameId = frameId;
    for (const auto& [shelf, zone] : m_zones)
        zone->setDatasetFrameId(frameId);
    m_seriesZone->setDatasetFrameId(frameId);
}

void ExplorationShelvesView::setAttributeAcceptance(std::function<std::optional<bool>(const std::string&)> accepts)
{
    // The rule goes to the attribute zone alone and no copy stays in the view, so a later call
    // replaces it there.
    m_attributeZone->setAcceptance(std::move(accepts));
}

void ExplorationShelvesView::setAvailableSourceColumns(QStringList columns)
{
    m_availableColumns = columns;
    for (const auto& [shelf, zone] : m_zones)
        zone->setAvailableColumns(columns);
    // The list is moved out in the last call; the loop above still needs it whole.
    m_seriesZone->setAvailableColumns(std::move(columns));
}

void ExplorationShelvesView::showPresentation(const ShelvesPresentation& presentation)
{
    QStringList available;
    for (const std::string& column : presentation.availableColumns)
        available.append(QString::fromStdString(column));
    // Columns go first: updateFilters and updateAttributes both read m_availableColumns and would
    // otherwise offer the previous list as replacements.
    setAvailableSourceColumns(std::move(available));
    updateShelves(presentation.shelves);
    updateFilters(presentation.filters, presentation.missing);
    updateAttributes(presentation.attributes, presentation.missing);
}

// Each slot gets a freshly built Content, so a field not set here falls back to its default and
// nothing lingers from the previous state. An axis missing from the display is not touched and
// keeps what it showed.
void ExplorationShelvesView::updateShelves(const ShelvesDisplay& display)
{
    for (const auto& [shelf, slot] : display.axes) {
        ExplorationShelfDropZone* zone = this->zone(shelf);
        // The display may name a shelf that has no slot in this panel; it is skipped.
        if (!zone)
            continue;
        ExplorationShelfDropZone::Content content;
        content.columnName = slot.column;
        content.aggregate = slot.aggregate;
        content.isSuggested = slot.isSuggested;
        content.isMissing = slot.isMissing;
        // An empty seriesInsertionShelf equals no shelf, so then no axis accepts a series. If it
        // holds bottom, the bottom slot gets true and the left one false.
        content.allowsSeriesInsertion = display.seriesInsertionShelf == shelf;
        zone->setContent(content);
    }
    ExplorationShelfDropZone::Content group;
    group.columnName = display.group.column;
    group.supportsGranularity = display.group.supportsGranularity;
    group.granularity = display.group.granularity;
    group.isSuggested = display.group.isSuggested;
    group.isMissing = display.group.isMissing;
    // The constructor filled this entry, so operator[] finds the zone and does not insert a null
    // one.
    m_zones[ExplorationShelfKey::group]->setContent(group);

    ExplorationShelfDropZone::Content series;
    series.columnName = display.seriesColumn;
    series.seriesLayout = display.seriesLayout;
    series.seriesMarkKind = display.markKind;
    series.isMissing = display.seriesMissing;
    m_seriesZone->setContent(series);
    placeSeriesRow(display);
}

// Moves the one series row under the axis that the series belongs to, or hides it when there is no
// series column or no shelf to nest it under.
void ExplorationShelvesView::placeSeriesRow(const ShelvesDisplay& display)
{
    m_seriesRow->setShowsConnector(display.seriesColumn.has_value());
    // The row is taken out of both stacks before it is placed again, so the insert position below
    // is worked out from a stack without it. Leaving a layout doesn't hide a widget, hence the
    // explicit hide further down.
    if (m_xAxisStack->indexOf(m_seriesRow) >= 0)
        m_xAxisStack->removeWidget(m_seriesRow);
    if (m_yAxisStack->indexOf(m_seriesRow) >= 0)
        m_yAxisStack->removeWidget(m_seriesRow);
    if (!display.seriesColumn || !display.seriesInsertionShelf) {
        m_seriesRow->hide();
        return;
    }
    const ExplorationShelfKey shelf = *display.seriesInsertionShelf;
    // The right and centre shelves have no visible slot of their own, so their series goes under
    // the left one. The remaining shelves, top among them, use the X stack.
    const bool vertical = shelf == ExplorationShelfKey::left || shelf == ExplorationShelfKey::right
        || shelf == ExplorationShelfKey::verticalCenter;
    QVBoxLayout* stack = vertical ? m_yAxisStack : m_xAxisStack;
    // Right after the axis slot.
    stack->insertWidget(std::min(1, stack->count()), m_seriesRow);
    // The row was hidden explicitly, and a layout does not show such a widget by itself.
    m_seriesRow->show();
}

// Type provider, frame id and replacement columns come from the members, so a change to one of
// them reaches the filter entries with the next call.
void ExplorationShelvesView::updateFilters(const std::vector<FilterShelfEntry>& entries, const std::set<std::string>& missing)
{
    m_filterShelf->setEntries(entries, m_frameId, m_typeOf, missing, m_availableColumns);
}

// Replaces all pills instead of comparing old with new. The old ones leave the layout at once but
// are deleted later from the event loop, because the rebuild may have been started by a signal
// from one of them.
void ExplorationShelvesView::updateAttributes(const std::vector<ExplorationEncodingAttribute>& attributes,
    const std::set<std::string>& missing)
{
    // A pill with the keyboard hands it to its successor (Delete on it goes on working).
    const auto attributeOf = [](const ExplorationAttributePill& pill) { return pill.attribute(); };
    // Has to be read before the loop, since hiding a pill takes the keyboard focus away from it.
    const auto hadKeyboard = pillWithKeyboard(attributePills(), attributeOf);
    for (ExplorationAttributePill* pill : attributePills()) {
        // attributePills reads the layout, so a pill removed here no longer counts when the focus
        // is given back below. The loop itself runs over a separate list and is not disturbed.
        m_attributes->removeWidget(pill);
        pill->hide();
        pill->deleteLater();
    }
    for (const ExplorationEncodingAttribute& attribute : attributes) {
        // Calling an empty std::function throws, so without a provider the pill is built with no
        // type.
        auto* pill = new ExplorationAttributePill(attribute, m_typeOf ? m_typeOf(attribute.columnName) : std::nullopt,
            m_frameId, missing.contains(attribute.columnName), this);
        pill->setReplacementColumns(m_availableColumns);
        m_attributes->addWidget(pill);
        connect(pill, &ExplorationAttributePill::removeRequested, this, &ExplorationShelvesView::removeAttributeRequested);
        connect(pill, &ExplorationAttributePill::revealRequested, this, &ExplorationShelvesView::revealColumnRequested);
        connect(pill, &ExplorationAttributePill::replaceRequested, this, &ExplorationShelvesView::replaceColumnRequested);
    }
    // Runs after the new pills are in the layout, because the successor is chosen from among them.
    giveKeyboardBack(attributePills(), attributeOf, hadKeyboard);
}

// Lists the pills in layout order, which is the order of the attributes. Layout items without a
// widget, or with another kind of widget, fail the cast and are skipped.
std::vector<ExplorationAttributePill*> ExplorationShelvesView::attributePills() const
{
    std::vector<ExplorationAttributePill*> out;
    for (int i = 0; m_attributes && i < m_attributes->count(); ++i)
        if (auto* pill = qobject_cast<ExplorationAttributePill*>(m_attributes->itemAt(i)->widget()))
            out.push_back(pill);
    return out;
}

} // namespace vorn
