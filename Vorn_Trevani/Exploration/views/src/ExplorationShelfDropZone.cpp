/*
 * Holds at most one column in a slot of fixed height: it takes column drags, shows the column as a
 * pill with an optional popup of choices, and reports what the user does through signals. The
 * widgets are drawn from m_content: drops, choices and setContent change it and then call refresh,
 * which keeps, rebuilds or removes the pill. Signals go out after that, so a listener finds the
 * zone already in its new state. While a column hovers, setHighlight shows where it would land,
 * and clearHighlight takes that back on leave or drop.
 */
#include "VornTrevani/ExplorationViews/ExplorationShelfDropZone.h"

#include "VornTrevani/Charts/ExplorationAggregateState.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnDrag.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfPill.h"

#include <QActionGroup>
#include <QApplication>
#include <QDragEnterEvent>
#include <QLabel>
#include <QFontMetricsF>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace vorn {

namespace {

constexpr int zoneHeight = 30;

// The granularities' titles in case order, as the popup and the menu show them.
const char* granularityTitle(DateGroupGranularity granularity)
{
    switch (granularity) {
    case DateGroupGranularity::none: return QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Raw");
    case DateGroupGranularity::year: return QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Year");
    case DateGroupGranularity::quarter: return QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Quarter");
    case DateGroupGranularity::month: return QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Month");
    case DateGroupGranularity::week: return QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Week");
    case DateGroupGranularity::day: return QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Day");
    case DateGroupGranularity::hour: return QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Hour");
    case DateGroupGranularity::minute: return QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Minute");
    case DateGroupGranularity::second: return QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Second");
    }
    // Reached only by a value outside the cases above.
    return "";
}

// Looks up at run time the titles that QT_TRANSLATE_NOOP only marks. The context must be the same
// string in both places, or the lookup finds nothing and gives back the English text.
QString translated(const char* text)
{
    return QCoreApplication::translate("vorn::ExplorationShelfDropZone", text);
}

// A choice of the popups and menus: its title, its tag, whether it is
// chosen; the popup's button shows the chosen one's short title (its title
// when it has none).
struct Choice {
    QString title;
    // What a pick hands back: an aggregation's tag, a granularity's raw value or a position among
    // the series layout options.
    int tag = 0;
    bool chosen = false;
    // Set for the first aggregation, which puts a line between "Raw" and the rest.
    bool separatorBefore = false;
    QString shortTitle;
};

// Adds the choices as checkable items of one group; each reports its tag.
void addChoices(QMenu& menu, const std::vector<Choice>& choices, const std::function<void(int)>& chosen)
{
    auto* group = new QActionGroup(&menu);
    group->setExclusive(true);
    for (const Choice& choice : choices) {
        if (choice.separatorBefore)
            menu.addSeparator();
        QAction* action = menu.addAction(choice.title);
        action->setCheckable(true);
        action->setChecked(choice.chosen);
        action->setData(choice.tag);
        group->addAction(action);
        const int tag = choice.tag;
        // The handler keeps its own copies of the callback and the tag, since the list of choices
        // may be gone when the item is picked. The triggered signal does not come from setChecked,
        // so filling a menu reports no choice.
        QObject::connect(action, &QAction::triggered, &menu, [chosen, tag] { chosen(tag); });
    }
}

// The aggregate's choices, one list for the popup and the "Aggregate" menu:
// "Raw", then the aggregations the column allows. An aggregation it does
// not allow shows as "Raw" in both.
std::vector<Choice> aggregateChoices(const std::optional<AggregationType>& aggregate, const std::optional<CastableType>& type)
{
    std::vector<Choice> choices {{translated(granularityTitle(DateGroupGranularity::none)), rawChoiceTag, false}};
    bool matched = false;
    bool first = true;
    for (const AggregationType each : allowedAggregations(type)) {
        const bool chosen = aggregate == each;
        matched = matched || chosen;
        choices.push_back({translated(aggregationMenuName(each)), aggregationTag(each), chosen, first,
            QString::fromStdString(aggregationShortTitle(each))});
        first = false;
    }
    // With no aggregate, or with one the column does not allow, nothing matched and "Raw" gets the
    // tick. Only the display falls back: the caller's aggregate is not changed.
    choices.front().chosen = !matched;
    return choices;
}

// The tag is the raw value, which chooseGranularity turns back with granularityForTag.
std::vector<Choice> granularityChoices(DateGroupGranularity granularity)
{
    std::vector<Choice> choices;
    for (const DateGroupGranularity each : allDateGroupGranularities)
        choices.push_back({translated(granularityTitle(each)), rawValue(each), each == granularity});
    return choices;
}

// The tags are positions in seriesLayoutOptions(kind), so the third option has tag 2, and
// chooseSeriesLayout has to look a tag up in the list of the same kind. The result is empty for a
// kind without options.
std::vector<Choice> seriesLayoutChoices(std::optional<chart::MarkKind> kind, chart::SeriesLayout layout)
{
    const auto options = seriesLayoutOptions(kind);
    // The tick goes by the layout shown for this kind, not directly by the stored one.
    const chart::SeriesLayout shown = shownSeriesLayout(kind, layout);
    std::vector<Choice> choices;
    for (size_t i = 0; i < options.size(); ++i)
        choices.push_back({translated(options[i].title.data()), int(i), options[i].layout == shown});
    return choices;
}

// The small popup inside a pill: the chosen title in white and a chevron; a
// click (or Space) opens the choices. As wide as its title, chevron and
// padding, measured in fractions of a point and rounded up, so that no font
// set-up cuts the title.
class PillPopupButton final : public QToolButton {
public:
    void setTitle(const QString& title)
    {
        // The title is kept without its chevron; sizeHint adds the chevron when it measures.
        m_title = title;
        setToolTip(title);
        setText(m_title + chevron());
        // The width hangs on the title, so the layout has to ask for the size hint again.
        updateGeometry();
    }
    [[nodiscard]] QSize sizeHint() const override { return {widthFor(m_title), QToolButton::sizeHint().height()}; }
    // The same as the hint, so a layout does not squeeze the button below its title's width.
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

private:
    static QString chevron() { return QStringLiteral(" \u25BE"); }
    [[nodiscard]] int widthFor(const QString& title) const
    {
        // A title and chevron 41.2 wide round up to 42, and the padding makes it 52.
        return int(std::ceil(QFontMetricsF(font()).horizontalAdvance(title + chevron()))) + padding;
    }

    static constexpr int padding = 10; // the style's 4 either side, and a little air
    QString m_title;
};

// The button comes without a parent; refresh hands it to the pill. In focus, the ring's 1px border
// replaces 1px of padding on each side (1px 4px becomes 0px 3px), so the title does not shift.
QToolButton* makePopup(const QString& objectName, const QString& accessibleName)
{
    auto* button = new PillPopupButton;
    button->setObjectName(objectName);
    button->setAccessibleName(accessibleName);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    QFont font = button->font();
    font.setPointSizeF(9);
    font.setWeight(QFont::DemiBold);
    button->setFont(font);
    // A white ring while it has the keyboard, as its title on the pill's colour.
    button->setStyleSheet(QStringLiteral("QToolButton { color: white; background: rgba(255, 255, 255, 38); border: none; "
                                         "border-radius: 4px; padding: 1px 4px; } QToolButton::menu-indicator { image: none; }"
                                         " QToolButton:focus { border: 1px solid white; padding: 0px 3px; }"));
    return button;
}

// Shows the choices in the popup, in place: the popup (and the keyboard's
// focus on it) stays. The menu is new: the one before may be telling of the
// choice that led here, and goes after it.
void fillPopup(QToolButton& button, const std::vector<Choice>& choices, std::function<void(int)> chosen)
{
    if (QMenu* before = button.menu())
        before->deleteLater();
    // The button is the menu's parent because setMenu takes no ownership.
    auto* menu = new QMenu(&button);
    button.setMenu(menu);
    addChoices(*menu, choices, chosen);
    const auto title = [](const Choice& choice) { return choice.shortTitle.isEmpty() ? choice.title : choice.shortTitle; };
    QString shown;
    for (const Choice& choice : choices)
        if (choice.chosen)
            shown = title(choice);
    // When no choice is marked the first one names the button; with no choices at all only the
    // chevron is left.
    if (shown.isEmpty() && !choices.empty())
        shown = title(choices.front());
    // The cast holds because the popups passed in come from makePopup, which builds a
    // PillPopupButton. A button made another way must not be given to this function.
    static_cast<PillPopupButton&>(button).setTitle(shown);
}

} // namespace

ExplorationShelfDropZone::ExplorationShelfDropZone(QString label, QWidget* parent)
    : QWidget(parent)
    , m_label(std::move(label))
{
    setAcceptDrops(true);
    setFixedHeight(zoneHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_placeholder = new QLabel(tr("Drop column here"), this);
    m_placeholder->setObjectName(QStringLiteral("ShelfZonePlaceholder"));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setForegroundRole(QPalette::PlaceholderText);
    QFont font = m_placeholder->font();
    font.setPointSizeF(11);
    m_placeholder->setFont(font);
    layout->addWidget(m_placeholder);
    // Comes last, since refresh uses m_placeholder without a null check.
    refresh();
}

QSize ExplorationShelfDropZone::sizeHint() const
{
    return {QWidget::sizeHint().width(), zoneHeight};
}

QSize ExplorationShelfDropZone::minimumSizeHint() const
{
    return {40, zoneHeight};
}

void ExplorationShelfDropZone::setSupportsAggregate(bool supports)
{
    m_supportsAggregate = supports;
    refresh();
}

void ExplorationShelfDropZone::setSeriesZone(bool series)
{
    m_seriesZone = series;
    refresh();
}

// Does not refresh: a column already shown has its type read again at the next refresh, for
// instance by setContent.
void ExplorationShelfDropZone::setColumnTypeProvider(std::function<std::optional<CastableType>(const std::string&)> provider)
{
    m_typeOf = std::move(provider);
}

// Emits no signal, so an owner can set the state from a slot of this zone without starting a loop.
// Without a column the aggregate and the granularity have no meaning and are reset, so that a
// column dropped later does not inherit them.
void ExplorationShelfDropZone::setContent(Content content)
{
    if (!content.columnName) {
        content.aggregate.reset();
        content.granularity = DateGroupGranularity::none;
    }
    m_content = std::move(content);
    refresh();
}

// Drops the column and its choices but leaves the rest of m_content, such as the mark kind and the
// supports flags, which describe the slot. It emits nothing; removeColumn adds the signal.
void ExplorationShelfDropZone::clear()
{
    m_content.columnName.reset();
    m_content.aggregate.reset();
    m_content.granularity = DateGroupGranularity::none;
    refresh();
}

std::optional<CastableType> ExplorationShelfDropZone::typeOf(const std::string& column) const
{
    return m_typeOf ? m_typeOf(column) : std::nullopt;
}

// The first match wins. A series zone whose mark kind has no layouts gets no popup and does not
// fall through to the aggregate. A slot that supports both aggregate and granularity gets the
// aggregate popup, while its context menu offers both.
ExplorationShelfDropZone::Accessory ExplorationShelfDropZone::accessoryKind() const
{
    if (m_seriesZone)
        return seriesLayoutOptions(m_content.seriesMarkKind).empty() ? Accessory::none : Accessory::seriesLayout;
    if (m_supportsAggregate)
        return Accessory::aggregate;
    if (m_content.supportsGranularity)
        return Accessory::granularity;
    return Accessory::none;
}

// Goes by m_accessory, the kind the present popup was built for, so refresh must set that before
// it calls here. Each call gives the popup a new menu and title.
void ExplorationShelfDropZone::fillAccessory()
{
    if (!m_popup || !m_content.columnName)
        return;
    QPointer<ExplorationShelfDropZone> self(this);
    switch (m_accessory) {
    case Accessory::seriesLayout:
        fillPopup(*m_popup, seriesLayoutChoices(m_content.seriesMarkKind, m_content.seriesLayout), [self](int tag) {
            if (self)
                self->chooseSeriesLayout(tag);
        });
        break;
    case Accessory::aggregate:
        fillPopup(*m_popup, aggregateChoices(m_content.aggregate, typeOf(*m_content.columnName)), [self](int tag) {
            if (self)
                self->chooseAggregate(tag);
        });
        break;
    case Accessory::granularity:
        fillPopup(*m_popup, granularityChoices(m_content.granularity), [self](int tag) {
            if (self)
                self->chooseGranularity(tag);
        });
        break;
    case Accessory::none: break;
    }
}

// Brings the widgets in line with m_content. If column, type and popup kind are unchanged, the
// pill stays and only its choices and marks are set again; otherwise a new pill is built. Picking
// "Month" for a date column keeps the pill, while dropping another column replaces it.
void ExplorationShelfDropZone::refresh()
{
    if (!m_content.columnName) {
        if (m_pill) {
            // Hidden at once but deleted later: this call can come from the pill's own
            // deleteRequested signal, by way of removeColumn and clear, and the pill must outlive
            // its signal. The popup sits in the pill, so its pointer is dropped too.
            m_pill->hide();
            m_pill->deleteLater();
            m_pill = nullptr;
            m_popup = nullptr;
        }
        m_placeholder->show();
        update();
        return;
    }
    m_placeholder->hide();
    const std::string column = *m_content.columnName;
    const std::optional<CastableType> type = typeOf(column);
    const Accessory accessory = accessoryKind();
    // The same column with the same kind of popup keeps its pill: a choice
    // made from the keyboard leaves the keyboard where it was.
    const bool same = m_pill && m_pill->columnName() == QString::fromStdString(column) && m_pill->columnType() == type
        && m_accessory == accessory;
    if (!same) {
        // Read before the old pill is hidden, because hiding a focused widget moves the focus
        // elsewhere.
        QWidget* focused = QApplication::focusWidget();
        const bool popupHadFocus = m_popup && focused == m_popup;
        const bool pillHadFocus = m_pill && (focused == m_pill || m_pill->isAncestorOf(focused));
        if (m_pill) {
            m_pill->hide();
            m_pill->deleteLater();
            // Left null when the new pill has no accessory, which makes fillAccessory return
            // instead of filling the old button.
            m_popup = nullptr;
        }
        m_pill = new ExplorationShelfPill(QString::fromStdString(column), type, this);
        m_accessory = accessory;
        if (accessory != Accessory::none) {
            const auto names = [&]() -> std::pair<QString, QString> {
                switch (accessory) {
                case Accessory::seriesLayout: return {QStringLiteral("ShelfSeriesLayoutPopup"), tr("Series layout")};
                case Accessory::aggregate: return {QStringLiteral("ShelfAggregatePopup"), tr("Aggregate")};
                // Only granularity gets here, as none is ruled out above.
                default: return {QStringLiteral("ShelfGranularityPopup"), tr("Granularity")};
                }
            }();
            m_popup = makePopup(names.first, names.second);
            m_pill->addAccessory(m_popup);
        }
        // These callbacks hold a plain this, as the pill is a child of the zone and is destroyed
        // with it.
        m_pill->setContextMenuProvider([this](QWidget* parent) { return makeContextMenu(parent); });
        m_pill->setDragPayload([this] { return pillPayload(); });
        connect(m_pill, &ExplorationShelfPill::doubleClicked, this, &ExplorationShelfDropZone::commitSuggestion);
        connect(m_pill, &ExplorationShelfPill::deleteRequested, this, &ExplorationShelfDropZone::removeColumn);
        layout()->addWidget(m_pill);
        m_pill->show();
        // The focus returns to the matching part. If the popup had it and the new pill has no
        // popup, the pill itself takes it, so the keyboard stays in this slot.
        if (popupHadFocus && m_popup)
            m_popup->setFocus(Qt::OtherFocusReason);
        else if (pillHadFocus || popupHadFocus)
            m_pill->setFocus(Qt::OtherFocusReason);
    }
    // Filled before the refit, because the title set here decides how wide the popup is.
    fillAccessory();
    m_pill->refitAccessories();
    m_pill->setSuggested(m_content.isSuggested);
    m_pill->setMissing(m_content.isMissing);
    update();
}

QMimeData* ExplorationShelfDropZone::pillPayload() const
{
    if (!m_content.columnName)
        return nullptr;
    // The slot keeps its column; dropped elsewhere it is placed there too.
    return makeColumnDragData({*m_content.columnName}, m_frameId);
}

// Builds a new menu for each request from the present m_content, or returns null for an empty
// slot. A missing column gets the replacement entries first, in both kinds of zone. A series zone
// then returns early with its own entries, so the suggestion, aggregate and granularity parts are
// for the other slots.
QMenu* ExplorationShelfDropZone::makeContextMenu(QWidget* parent)
{
    if (!m_content.columnName)
        return nullptr;
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("ShelfZoneMenu"));
    // The caller picks the menu's parent, so nothing here ties the menu's life to the zone's. If
    // the zone goes first, self turns null and a pick does nothing.
    QPointer<ExplorationShelfDropZone> self(this);
    if (m_content.isMissing)
        addReplacementMenu(*menu, m_availableColumns, this, [self](const std::string& column) {
            if (self)
                self->replaceColumn(column);
        });
    if (m_seriesZone) {
        if (const auto choices = seriesLayoutChoices(m_content.seriesMarkKind, m_content.seriesLayout); !choices.empty()) {
            addChoices(*menu, choices, [self](int tag) {
                if (self)
                    self->chooseSeriesLayout(tag);
            });
            menu->addSeparator();
        }
        menu->addAction(tr("Reveal in Columns List"), this, &ExplorationShelfDropZone::revealColumn);
        menu->addSeparator();
        menu->addAction(tr("Remove"), this, &ExplorationShelfDropZone::removeColumn);
        return menu;
    }
    if (m_content.isSuggested) {
        menu->addAction(tr("Make Permanent"), this, &ExplorationShelfDropZone::commitSuggestion);
        menu->addSeparator();
    }
    if (m_supportsAggregate) {
        QMenu* aggregate = menu->addMenu(tr("Aggregate"));
        aggregate->setObjectName(QStringLiteral("ShelfZoneAggregateMenu"));
        addChoices(*aggregate, aggregateChoices(m_content.aggregate, typeOf(*m_content.columnName)), [self](int tag) {
            if (self)
                self->chooseAggregate(tag);
        });
    }
    if (m_content.supportsGranularity) {
        QMenu* granularity = menu->addMenu(tr("Granularity"));
        granularity->setObjectName(QStringLiteral("ShelfZoneGranularityMenu"));
        addChoices(*granularity, granularityChoices(m_content.granularity), [self](int tag) {
            if (self)
                self->chooseGranularity(tag);
        });
    }
    // Keeps the menu from opening with a separator. For a suggested column without submenus two
    // separators meet here, which QMenu by default shows as one.
    if (!menu->isEmpty())
        menu->addSeparator();
    menu->addAction(tr("Reveal in Columns List"), this, &ExplorationShelfDropZone::revealColumn);
    menu->addSeparator();
    menu->addAction(tr("Remove"), this, &ExplorationShelfDropZone::removeColumn);
    return menu;
}

// The new value is stored and shown before the signal. A listener may answer with setContent, and
// anything written after the emit would overwrite its answer.
void ExplorationShelfDropZone::chooseAggregate(int tag)
{
    m_content.aggregate = aggregationForTag(tag);
    refresh();
    emit aggregateChanged(m_content.aggregate);
}

void ExplorationShelfDropZone::chooseGranularity(int tag)
{
    m_content.granularity = granularityForTag(tag);
    refresh();
    // The column can have been cleared while the menu was open; there is then none to report.
    if (m_content.columnName)
        emit granularityChanged(m_content.granularity, *m_content.columnName);
}

void ExplorationShelfDropZone::chooseSeriesLayout(int tag)
{
    const auto options = seriesLayoutOptions(m_content.seriesMarkKind);
    // The options are read anew, and the mark kind may have changed since the menu was built: tag
    // 2 is out of range once the kind has two options.
    if (tag < 0 || tag >= int(options.size()))
        return;
    const chart::SeriesLayout layout = options[size_t(tag)].layout;
    // Compared with the stored layout, not the shown one. Where the two differ, picking the entry
    // already ticked still stores and reports it.
    if (layout == m_content.seriesLayout)
        return;
    m_content.seriesLayout = layout;
    refresh();
    emit seriesLayoutChanged(layout);
}

// Also reached by a double click on the pill, which does nothing for a column that is not
// suggested. The zone only asks: the suggested mark stays until the owner sets new content.
void ExplorationShelfDropZone::commitSuggestion()
{
    if (m_content.isSuggested)
        emit commitSuggestionRequested();
}

void ExplorationShelfDropZone::revealColumn()
{
    if (m_content.columnName)
        emit revealColumnRequested(*m_content.columnName);
}

void ExplorationShelfDropZone::replaceColumn(const std::string& newName)
{
    if (!m_content.columnName)
        return;
    // Copied before the name is overwritten, as the signal needs both names.
    const std::string old = *m_content.columnName;
    m_content.columnName = newName;
    refresh();
    emit replaceColumnRequested(old, newName);
}

// An empty value in the signal means that the slot has no column now. Which signal goes out
// depends on the kind of zone, as in dropColumn.
void ExplorationShelfDropZone::removeColumn()
{
    clear();
    if (m_seriesZone)
        emit seriesColumnChanged(std::nullopt);
    else
        emit columnChanged(std::nullopt);
}

// A series zone decides by the column's type alone and does not ask m_accepts. Elsewhere, a
// missing check or a check without an answer counts as yes.
bool ExplorationShelfDropZone::accepts(const std::string& column) const
{
    if (m_seriesZone)
        return isSeriesEligible(typeOf(column));
    if (m_accepts)
        return m_accepts(column).value_or(true);
    return true;
}

// The point is in the zone's own coordinates. With a height of 30, y = 16 is an insertion and y =
// 15 is not.
bool ExplorationShelfDropZone::targetsSeriesInsertion(const std::string& column, QPoint point) const
{
    // The lower half of an occupied axis slot, for a column that can split.
    return m_content.allowsSeriesInsertion && !m_seriesZone && m_content.columnName
        && isSeriesEligible(typeOf(column)) && point.y() > height() / 2;
}

// Returns whether the column was taken. Insertion is tried before replacement, so a column that
// can split, dropped on the lower half of a missing one, becomes the series where the slot allows
// it; on the upper half it replaces the missing column.
bool ExplorationShelfDropZone::dropColumn(const std::string& column, QPoint point)
{
    const bool insertion = targetsSeriesInsertion(column, point);
    clearHighlight();
    if (m_seriesZone && !isSeriesEligible(typeOf(column))) {
        QApplication::beep();
        return false;
    }
    if (insertion) {
        // The slot keeps its own column, so m_content is not touched; the signal asks for the
        // series.
        emit seriesColumnChanged(column);
        return true;
    }
    // A different column dropped on a missing one replaces it everywhere.
    if (m_content.isMissing && m_content.columnName && *m_content.columnName != column) {
        replaceColumn(column);
        return true;
    }
    // Aggregate and granularity stay as they were for the column before. If the new column's type
    // does not allow the aggregate, the popup shows "Raw".
    m_content.columnName = column;
    refresh();
    if (m_seriesZone)
        emit seriesColumnChanged(column);
    else
        emit columnChanged(column);
    return true;
}

void ExplorationShelfDropZone::dragEnterEvent(QDragEnterEvent* event)
{
    const auto column = draggedColumnName(*event->mimeData());
    if (!column || !accepts(*column)) {
        event->ignore();
        return;
    }
    // Copy leaves the column where it was dragged from. Plain accept keeps this action, whereas
    // acceptProposedAction would put the proposed one back.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    setHighlight(targetsSeriesInsertion(*column, event->position().toPoint()));
}

void ExplorationShelfDropZone::dragMoveEvent(QDragMoveEvent* event)
{
    const auto column = draggedColumnName(*event->mimeData());
    if (!column || !accepts(*column)) {
        // The highlight of an earlier move would otherwise stay while the drag is refused.
        clearHighlight();
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Worked out again at each move, because crossing the middle of the slot switches between
    // placing the column and inserting a series.
    setHighlight(targetsSeriesInsertion(*column, event->position().toPoint()));
}

void ExplorationShelfDropZone::dragLeaveEvent(QDragLeaveEvent* event)
{
    clearHighlight();
    QWidget::dragLeaveEvent(event);
}

void ExplorationShelfDropZone::dropEvent(QDropEvent* event)
{
    const auto column = draggedColumnName(*event->mimeData());
    if (!column) {
        // Qt sends no leave event after a drop, so each way out of a drop has to clear the
        // highlight; dropColumn does it for the other path.
        clearHighlight();
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    if (dropColumn(*column, event->position().toPoint()))
        event->accept();
    else
        event->ignore();
}

// Shows one of two marks: the line under the slot for a series insertion, or the highlight on the
// slot itself. Turning one on turns the other off, so a drag can move between the halves without
// clearHighlight in between.
void ExplorationShelfDropZone::setHighlight(bool seriesInsert)
{
    m_seriesInsert = seriesInsert;
    m_targeted = true;
    if (seriesInsert) {
        if (!m_insertIndicator && parentWidget()) {
            // Made at the first insertion and then reused. It is a child of the zone's parent
            // because it lies below the zone's rectangle, where a child of the zone would be
            // clipped. A zone without a parent has no indicator, hence the null check further
            // down.
            m_insertIndicator = new QWidget(parentWidget());
            m_insertIndicator->setObjectName(QStringLiteral("ShelfSeriesInsertIndicator"));
            m_insertIndicator->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_insertIndicator->setAutoFillBackground(true);
            QPalette accent = m_insertIndicator->palette();
            accent.setColor(QPalette::Window, palette().color(QPalette::Highlight));
            m_insertIndicator->setPalette(accent);
        }
        placeInsertIndicator();
        if (m_insertIndicator) {
            m_insertIndicator->show();
            m_insertIndicator->raise();
        }
    } else if (m_insertIndicator) {
        m_insertIndicator->hide();
    }
    // An occupied slot is marked on its pill; an empty one gets its border from paintEvent through
    // m_targeted.
    if (m_pill)
        m_pill->setDragHighlighted(!seriesInsert);
    update();
}

// May be called when nothing is highlighted.
void ExplorationShelfDropZone::clearHighlight()
{
    m_seriesInsert = false;
    m_targeted = false;
    if (m_insertIndicator)
        m_insertIndicator->hide();
    if (m_pill)
        m_pill->setDragHighlighted(false);
    update();
}

// Works in the parent's coordinates. A zone at (10, 40), 200 wide and 30 high, puts the line at
// (28, 73) with a width of 174, which ends 8 short of the zone's right edge. Below a width of 26
// the line's width is held at 0.
void ExplorationShelfDropZone::placeInsertIndicator()
{
    // A line just under the slot, where the series row will appear.
    if (m_insertIndicator)
        m_insertIndicator->setGeometry(x() + 18, y() + height() + 3, std::max(0, width() - 26), 2);
}

// The indicator is the zone's sibling and does not move along by itself.
void ExplorationShelfDropZone::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    placeInsertIndicator();
}

void ExplorationShelfDropZone::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeInsertIndicator();
}

void ExplorationShelfDropZone::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 2 wide border is centred on this rectangle's edge, so the inset of 1 keeps its outer
    // half inside the widget.
    const QRectF bounds = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (!m_content.columnName) {
        // An empty slot: a faint fill, no outline but the accent border while
        // a column hovers it.
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(0.1f);
        painter.setBrush(fill);
        painter.setPen(m_targeted ? QPen(palette().color(QPalette::Highlight), 2) : QPen(Qt::NoPen));
        painter.drawRoundedRect(bounds, 6, 6);
    }
}

} // namespace vorn
