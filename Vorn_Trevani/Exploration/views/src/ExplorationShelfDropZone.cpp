#include "VornTrevani/ExplorationViews/ExplorationShelfDropZone.h"

#include "VornTrevani/Charts/ExplorationAggregateState.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnDrag.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfPill.h"

#include <QActionGroup>
#include <QApplication>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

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
    return "";
}

QString translated(const char* text)
{
    return QCoreApplication::translate("vorn::ExplorationShelfDropZone", text);
}

QString aggregationTitle(AggregationType type)
{
    const std::string_view title = menuTitle(type);
    return QString::fromLatin1(title.data(), qsizetype(title.size()));
}

// A choice of the popups and menus: its title, its tag, whether it is chosen.
struct Choice {
    QString title;
    int tag = 0;
    bool chosen = false;
    bool separatorBefore = false;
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
        QObject::connect(action, &QAction::triggered, &menu, [chosen, tag] { chosen(tag); });
    }
}

// The small popup inside a pill: the chosen title in white and a chevron; a
// click opens the choices.
QToolButton* makePopup(const QString& objectName, const QString& accessibleName, const std::vector<Choice>& choices,
    std::function<void(int)> chosen)
{
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setAccessibleName(accessibleName);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    QFont font = button->font();
    font.setPointSizeF(9);
    font.setWeight(QFont::DemiBold);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QToolButton { color: white; background: rgba(255, 255, 255, 38); border: none; "
                                         "border-radius: 4px; padding: 1px 4px; } QToolButton::menu-indicator { image: none; }"));
    auto* menu = new QMenu(button);
    addChoices(*menu, choices, std::move(chosen));
    button->setMenu(menu);
    QString shown;
    for (const Choice& choice : choices)
        if (choice.chosen)
            shown = choice.title;
    if (shown.isEmpty() && !choices.empty())
        shown = choices.front().title;
    button->setText(shown + QStringLiteral(" \u25BE"));
    return button;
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

void ExplorationShelfDropZone::setColumnTypeProvider(std::function<std::optional<CastableType>(const std::string&)> provider)
{
    m_typeOf = std::move(provider);
}

void ExplorationShelfDropZone::setContent(Content content)
{
    if (!content.columnName) {
        content.aggregate.reset();
        content.granularity = DateGroupGranularity::none;
    }
    m_content = std::move(content);
    refresh();
}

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

QWidget* ExplorationShelfDropZone::makeAccessory()
{
    QPointer<ExplorationShelfDropZone> self(this);
    if (m_seriesZone) {
        const auto options = seriesLayoutOptions(m_content.seriesMarkKind);
        if (options.empty())
            return nullptr;
        const chart::SeriesLayout shown = shownSeriesLayout(m_content.seriesMarkKind, m_content.seriesLayout);
        std::vector<Choice> choices;
        for (size_t i = 0; i < options.size(); ++i)
            choices.push_back({translated(options[i].title.data()), int(i), options[i].layout == shown});
        return makePopup(QStringLiteral("ShelfSeriesLayoutPopup"), tr("Series layout"), choices, [self](int tag) {
            if (self)
                self->chooseSeriesLayout(tag);
        });
    }
    if (m_supportsAggregate) {
        std::vector<Choice> choices {{translated(granularityTitle(DateGroupGranularity::none)), rawChoiceTag, false}};
        bool matched = false;
        bool first = true;
        for (const AggregationType type : allowedAggregations(typeOf(*m_content.columnName))) {
            const bool chosen = m_content.aggregate == type;
            matched = matched || chosen;
            choices.push_back({aggregationTitle(type), aggregationTag(type), chosen, first});
            first = false;
        }
        // An aggregation the column does not allow shows as "Raw".
        choices.front().chosen = !matched;
        return makePopup(QStringLiteral("ShelfAggregatePopup"), tr("Aggregate"), choices, [self](int tag) {
            if (self)
                self->chooseAggregate(tag);
        });
    }
    if (m_content.supportsGranularity) {
        std::vector<Choice> choices;
        for (const DateGroupGranularity granularity : allDateGroupGranularities)
            choices.push_back({translated(granularityTitle(granularity)), rawValue(granularity),
                granularity == m_content.granularity});
        return makePopup(QStringLiteral("ShelfGranularityPopup"), tr("Granularity"), choices, [self](int tag) {
            if (self)
                self->chooseGranularity(tag);
        });
    }
    return nullptr;
}

void ExplorationShelfDropZone::refresh()
{
    if (m_pill) {
        m_pill->hide();
        m_pill->deleteLater();
        m_pill = nullptr;
        m_popup = nullptr;
    }
    if (!m_content.columnName) {
        m_placeholder->show();
        update();
        return;
    }
    m_placeholder->hide();
    const std::string column = *m_content.columnName;
    m_pill = new ExplorationShelfPill(QString::fromStdString(column), typeOf(column), this);
    if (QWidget* accessory = makeAccessory()) {
        m_popup = qobject_cast<QToolButton*>(accessory);
        m_pill->addAccessory(accessory);
    }
    m_pill->setSuggested(m_content.isSuggested);
    m_pill->setMissing(m_content.isMissing);
    m_pill->setContextMenuProvider([this](QWidget* parent) { return makeContextMenu(parent); });
    m_pill->setDragPayload([this] { return pillPayload(); });
    connect(m_pill, &ExplorationShelfPill::doubleClicked, this, &ExplorationShelfDropZone::commitSuggestion);
    connect(m_pill, &ExplorationShelfPill::deleteRequested, this, &ExplorationShelfDropZone::removeColumn);
    layout()->addWidget(m_pill);
    m_pill->show();
    update();
}

QMimeData* ExplorationShelfDropZone::pillPayload() const
{
    if (!m_content.columnName)
        return nullptr;
    // The slot keeps its column; dropped elsewhere it is placed there too.
    return makeColumnDragData({*m_content.columnName}, m_frameId);
}

QMenu* ExplorationShelfDropZone::makeContextMenu(QWidget* parent)
{
    if (!m_content.columnName)
        return nullptr;
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("ShelfZoneMenu"));
    QPointer<ExplorationShelfDropZone> self(this);
    if (m_content.isMissing) {
        QMenu* replace = menu->addMenu(tr("Replace With"));
        for (const QString& name : m_availableColumns)
            replace->addAction(name, this, [self, name] {
                if (self)
                    self->replaceColumn(name.toStdString());
            });
        menu->addSeparator();
    }
    if (m_seriesZone) {
        const auto options = seriesLayoutOptions(m_content.seriesMarkKind);
        const chart::SeriesLayout shown = shownSeriesLayout(m_content.seriesMarkKind, m_content.seriesLayout);
        if (!options.empty()) {
            std::vector<Choice> choices;
            for (size_t i = 0; i < options.size(); ++i)
                choices.push_back({translated(options[i].title.data()), int(i), options[i].layout == shown});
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
        std::vector<Choice> choices {{translated(granularityTitle(DateGroupGranularity::none)), rawChoiceTag,
            !m_content.aggregate}};
        bool first = true;
        for (const AggregationType type : allowedAggregations(typeOf(*m_content.columnName))) {
            choices.push_back({aggregationTitle(type), aggregationTag(type), m_content.aggregate == type, first});
            first = false;
        }
        addChoices(*aggregate, choices, [self](int tag) {
            if (self)
                self->chooseAggregate(tag);
        });
    }
    if (m_content.supportsGranularity) {
        QMenu* granularity = menu->addMenu(tr("Granularity"));
        granularity->setObjectName(QStringLiteral("ShelfZoneGranularityMenu"));
        std::vector<Choice> choices;
        for (const DateGroupGranularity each : allDateGroupGranularities)
            choices.push_back({translated(granularityTitle(each)), rawValue(each), each == m_content.granularity});
        addChoices(*granularity, choices, [self](int tag) {
            if (self)
                self->chooseGranularity(tag);
        });
    }
    if (!menu->isEmpty())
        menu->addSeparator();
    menu->addAction(tr("Reveal in Columns List"), this, &ExplorationShelfDropZone::revealColumn);
    menu->addSeparator();
    menu->addAction(tr("Remove"), this, &ExplorationShelfDropZone::removeColumn);
    return menu;
}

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
    if (m_content.columnName)
        emit granularityChanged(m_content.granularity, *m_content.columnName);
}

void ExplorationShelfDropZone::chooseSeriesLayout(int tag)
{
    const auto options = seriesLayoutOptions(m_content.seriesMarkKind);
    if (tag < 0 || tag >= int(options.size()))
        return;
    const chart::SeriesLayout layout = options[size_t(tag)].layout;
    if (layout == m_content.seriesLayout)
        return;
    m_content.seriesLayout = layout;
    refresh();
    emit seriesLayoutChanged(layout);
}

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
    const std::string old = *m_content.columnName;
    m_content.columnName = newName;
    refresh();
    emit replaceColumnRequested(old, newName);
}

void ExplorationShelfDropZone::removeColumn()
{
    clear();
    if (m_seriesZone)
        emit seriesColumnChanged(std::nullopt);
    else
        emit columnChanged(std::nullopt);
}

bool ExplorationShelfDropZone::accepts(const std::string& column) const
{
    if (m_seriesZone)
        return isSeriesEligible(typeOf(column));
    if (m_accepts)
        return m_accepts(column).value_or(true);
    return true;
}

bool ExplorationShelfDropZone::targetsSeriesInsertion(const std::string& column, QPoint point) const
{
    // The lower half of an occupied axis slot, for a column that can split.
    return m_content.allowsSeriesInsertion && !m_seriesZone && m_content.columnName
        && isSeriesEligible(typeOf(column)) && point.y() > height() / 2;
}

bool ExplorationShelfDropZone::dropColumn(const std::string& column, QPoint point)
{
    const bool insertion = targetsSeriesInsertion(column, point);
    clearHighlight();
    if (m_seriesZone && !isSeriesEligible(typeOf(column))) {
        QApplication::beep();
        return false;
    }
    if (insertion) {
        emit seriesColumnChanged(column);
        return true;
    }
    // A different column dropped on a missing one replaces it everywhere.
    if (m_content.isMissing && m_content.columnName && *m_content.columnName != column) {
        replaceColumn(column);
        return true;
    }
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
    event->setDropAction(Qt::CopyAction);
    event->accept();
    setHighlight(targetsSeriesInsertion(*column, event->position().toPoint()));
}

void ExplorationShelfDropZone::dragMoveEvent(QDragMoveEvent* event)
{
    const auto column = draggedColumnName(*event->mimeData());
    if (!column || !accepts(*column)) {
        clearHighlight();
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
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

void ExplorationShelfDropZone::setHighlight(bool seriesInsert)
{
    m_seriesInsert = seriesInsert;
    m_targeted = true;
    if (seriesInsert) {
        if (!m_insertIndicator && parentWidget()) {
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
    if (m_pill)
        m_pill->setDragHighlighted(!seriesInsert);
    update();
}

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

void ExplorationShelfDropZone::placeInsertIndicator()
{
    // A line just under the slot, where the series row will appear.
    if (m_insertIndicator)
        m_insertIndicator->setGeometry(x() + 18, y() + height() + 3, std::max(0, width() - 26), 2);
}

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
    const QRectF bounds = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (!m_content.columnName) {
        // An empty slot: a faint box, an accent border while a column hovers it.
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(0.06f);
        painter.setBrush(fill);
        QPen pen = m_targeted ? QPen(palette().color(QPalette::Highlight), 2) : QPen(palette().color(QPalette::Mid), 1, Qt::DashLine);
        painter.setPen(pen);
        painter.drawRoundedRect(bounds, 6, 6);
    }
}

} // namespace vorn
