/*
 * Shows a data frame's profile as one scrolling page: the overview and correlation tiles, then a
 * grid of column cards under a header that stays in view. A ProfileTabModel supplies the results
 * and runs the cases; its signals call the update methods, which read the model again and refill
 * the widgets, while buttons and dialogs call back into it. The build methods run once, in the
 * constructor, before the signals are wired. The type and search filters live in the view and are
 * applied in updateCards, and updateAttachment tells the grid which part of it is on screen.
 */
#include "VornTrevani/ProfileViews/ProfilePageView.h"

#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/ProfileViews/ColumnTypeDonut.h"
#include "VornTrevani/ProfileViews/ProfileCardGrid.h"
#include "VornTrevani/ProfileViews/ProfileCaseSheets.h"
#include "VornTrevani/ProfileViews/ProfileColumnCard.h"
#include "VornTrevani/ProfileViews/ProfileCorrelationView.h"
#include "VornTrevani/ProfileViews/ProfilePill.h"
#include "VornTrevani/ProfileViews/ProfileStatsTable.h"
#include "VornTrevani/ProfileViews/ProfileTileSection.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Controls/NumberDisplayFormatting.h"
#include "VornTrevani/Profile/ProfileController.h"
#include "VornTrevani/Profile/ProfileTabModel.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The column indexes of the alerts tree. The column count, header labels and section widths in
// buildAlertsPane follow this order, so a change here has to be carried there.
enum AlertColumn { BadgeColumn, NameColumn, DescriptionColumn, ActionColumn };
// Keeps the column's name as data beside the text of its cell, so a jump does not depend on what
// the cell displays.
constexpr int columnNameRole = Qt::UserRole + 1;
// The pinned column header's height and the gap a jump leaves above a card.
constexpr int columnsHeaderHeight = 72;
constexpr int jumpMargin = 8;
// Shared by the overview and the correlations, which stand side by side and so end on the same
// line.
constexpr int tileHeight = 380;

constexpr int alertRowHeight = 34;
// Centred in a badge cell 140 wide and 34 high, the pill leaves 10 at the sides and 7 above and
// below.
constexpr QSize alertPillSize{120, 20};

// Alert rows 34 high, the alert's title drawn as a pill in its severity's
// colour (the item's foreground).
class AlertRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The width stays the style's own; just the height is replaced. The tree uses uniform row
    // heights, so one answer serves for the whole list.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(alertRowHeight);
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() != BadgeColumn) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The option passed in is const and has no text yet, so a copy is filled from the index.
        // With its text cleared, the style draws the row's background alone and the title is not
        // painted a second time under the pill.
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear();
        // A view may leave the option's widget null; the application's style then draws the cell.
        const QWidget* widget = option.widget;
        (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
        QRectF pill(QPointF(0, 0), QSizeF(alertPillSize));
        pill.moveCenter(QRectF(option.rect).center());
        paintProfilePill(*painter, pill, index.data(Qt::DisplayRole).toString(),
            index.data(Qt::ForegroundRole).value<QBrush>().color(), option.font, 6);
    }
};

ProfileTileSection* tile(const QString& title, QWidget* parent)
{
    auto* section = new ProfileTileSection(title, ProfileTileSection::Frame::roundedTile, parent);
    section->setFixedHeight(tileHeight);
    return section;
}

} // namespace

// The model is built from m_frame, not from the parameter, which has been moved from by then, so
// m_frame must be declared before m_model in the class. In the body the order matters too:
// buildHeader makes the outer layout that buildScroll adds to, and wireModel needs the scroll bar
// that buildScroll creates.
ProfilePageView::ProfilePageView(std::shared_ptr<DataFrame> frame, ProfileController& controller, QWidget* parent)
    : QWidget(parent)
    , m_frame(std::move(frame))
    , m_model(new ProfileTabModel(m_frame, controller, this))
{
    setObjectName(QStringLiteral("ProfilePage"));
    buildHeader();

    // Made without a parent; buildScroll hands it to the scroll area, which then owns it.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ProfilePageContent"));
    auto* page = new QVBoxLayout(content);
    page->setContentsMargins(16, 16, 16, 16);
    page->setSpacing(16);
    ProfileTileSection* overview = buildOverview(content);
    ProfileTileSection* correlations = buildCorrelations(content);
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(16);
    // Equal stretch factors give both tiles half of the width.
    tiles->addWidget(overview, 1);
    tiles->addWidget(correlations, 1);
    page->addLayout(tiles);

    // Creates the header and its placeholder, but just the placeholder goes into the layout. The
    // header is positioned by pinColumnsHeader.
    buildColumnsHeader(content);
    page->addWidget(m_columnsAnchor);
    buildCardGrid(*page, content);
    buildScroll(content);
    wireModel();
    // The first fill, from what the model holds now; later ones come through its signals. It has
    // to wait for the build methods, because the updates write straight to the widgets without
    // checking that they exist.
    updateHeader();
    updateSummary();
    updateAlerts();
    updateCorrelations();
    updateCards();
}

// Both panes go into the same layout and the mode control shows one at a time: index 0 is the
// summary, index 1 the alerts. updateAlerts later puts the alert count into the title of index 1.
ProfileTileSection* ProfilePageView::buildOverview(QWidget* content)
{
    // The overview: its summary, or its alerts.
    ProfileTileSection* overview = tile(tr("Overview"), content);
    auto* overviewLayout = new QVBoxLayout(overview->contentView());
    overviewLayout->setContentsMargins(0, 6, 0, 0);
    overviewLayout->setSpacing(6);
    m_overviewMode = new ScopeSegmentedControl({tr("Overview"), tr("Alerts")}, overview);
    m_overviewMode->setAccessibleName(tr("Overview or alerts"));
    // The panes are read when the signal arrives, not now. They are made further down, so no
    // segment may be selected before both build calls have run.
    connect(m_overviewMode, &ScopeSegmentedControl::indexSelected, this, [this](int index) {
        m_summary->setVisible(index != 1);
        m_alertsPane->setVisible(index == 1);
    });
    overviewLayout->addWidget(m_overviewMode, 0, Qt::AlignHCenter);
    auto* modeLine = new QFrame(overview);
    modeLine->setFrameShape(QFrame::HLine);
    modeLine->setFrameShadow(QFrame::Plain);
    modeLine->setForegroundRole(QPalette::Mid);
    overviewLayout->addWidget(modeLine);
    overviewLayout->addSpacing(2);

    buildSummary(overview, *overviewLayout);
    buildAlertsPane(overview, *overviewLayout);
    return overview;
}

// Puts the donut of column types on the left and the row count over the statistics table on the
// right. The widgets start empty and are filled by updateSummary.
void ProfilePageView::buildSummary(QWidget* overview, QVBoxLayout& overviewLayout)
{
    m_summary = new QWidget(overview);
    auto* summaryLayout = new QHBoxLayout(m_summary);
    summaryLayout->setContentsMargins(20, 16, 20, 16);
    summaryLayout->setSpacing(0);
    m_types = new ColumnTypeDonut(m_summary);
    // A pick in the donut goes through the same method as the scope control above the cards, so
    // the two stay on the same category.
    connect(m_types, &ColumnTypeDonut::categoryPicked, this, &ProfilePageView::setTypeCategory);
    auto* figures = new QVBoxLayout;
    figures->setSpacing(2);
    m_rows = new QLabel(m_summary);
    m_rows->setObjectName(QStringLiteral("ProfileRowCount"));
    m_rows->setAlignment(Qt::AlignCenter);
    // 28 bold over an 11 medium caption (points as pixels at 96 dpi).
    QFont rowsFont = m_rows->font();
    rowsFont.setPixelSize(28);
    rowsFont.setWeight(QFont::Bold);
    m_rows->setFont(rowsFont);
    // Upper-cased after translation and by the rules of the user's locale, so translators supply
    // the word in normal case.
    auto* rowsCaption = new QLabel(QLocale().toUpper(tr("Rows")), m_summary);
    rowsCaption->setObjectName(QStringLiteral("ProfileRowCountCaption"));
    rowsCaption->setAlignment(Qt::AlignCenter);
    rowsCaption->setForegroundRole(QPalette::PlaceholderText);
    QFont captionFont = rowsCaption->font();
    captionFont.setPixelSize(11);
    captionFont.setWeight(QFont::Medium);
    rowsCaption->setFont(captionFont);
    m_statisticsTable = new ProfileStatsTable(m_summary);
    figures->addWidget(m_rows);
    figures->addWidget(rowsCaption);
    figures->addSpacing(10);
    figures->addWidget(m_statisticsTable);
    figures->addStretch(1);
    // Both halves start at the top of the summary.
    summaryLayout->addWidget(m_types, 1, Qt::AlignTop | Qt::AlignHCenter);
    summaryLayout->addLayout(figures, 1);
    overviewLayout.addWidget(m_summary, 1);
}

void ProfilePageView::buildAlertsPane(QWidget* overview, QVBoxLayout& overviewLayout)
{
    // The alerts: a search over a line, then the rows, in a rounded frame.
    auto* alertsPane = new QFrame(overview);
    alertsPane->setObjectName(QStringLiteral("ProfileAlertsPane"));
    // The selector names this one frame. A plain QFrame rule would also put a border on the frames
    // inside it, such as the tree, the label and the line under the search.
    alertsPane->setStyleSheet(QStringLiteral("QFrame#ProfileAlertsPane { border: 1px solid palette(mid); border-radius: 6px; }"));
    m_alertsPane = alertsPane;
    auto* alertsLayout = new QVBoxLayout(m_alertsPane);
    // One pixel on each side keeps the children off the frame's border.
    alertsLayout->setContentsMargins(1, 1, 1, 1);
    alertsLayout->setSpacing(0);
    m_alerts = new QTreeWidget(m_alertsPane);
    m_alerts->setObjectName(QStringLiteral("ProfileAlerts"));
    m_alerts->setAccessibleName(tr("Alerts"));
    m_alerts->setRootIsDecorated(false);
    m_alerts->setAlternatingRowColors(true);
    m_alerts->setHeaderHidden(true);
    m_alerts->setUniformRowHeights(true);
    m_alerts->setFrameShape(QFrame::NoFrame);
    // A row is read and activated, never chosen.
    m_alerts->setSelectionMode(QAbstractItemView::NoSelection);
    // The view does not take ownership of a delegate, so the tree is made its parent.
    m_alerts->setItemDelegate(new AlertRowDelegate(m_alerts));
    m_alerts->setToolTip(tr("Double-click or press Return to go to the column"));
    // Activation carries the item, and the target is read from its name cell. The same jump is
    // offered by the button that updateAlerts puts in the last column.
    connect(m_alerts, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (item)
            scrollToColumn(item->data(NameColumn, columnNameRole).toString().toStdString());
    });
    m_alerts->setColumnCount(4);
    m_alerts->setHeaderLabels({tr("Alert"), tr("Column"), tr("Details"), QString()});
    // Although hidden, the header still sets the widths: 140, 200 and 36 are fixed and the
    // description takes what is left. In a tree 700 wide that is 324.
    QHeaderView& alertColumns = *m_alerts->header();
    alertColumns.setStretchLastSection(false);
    alertColumns.setMinimumSectionSize(36);
    alertColumns.setSectionResizeMode(BadgeColumn, QHeaderView::Fixed);
    alertColumns.setSectionResizeMode(NameColumn, QHeaderView::Fixed);
    alertColumns.setSectionResizeMode(DescriptionColumn, QHeaderView::Stretch);
    alertColumns.setSectionResizeMode(ActionColumn, QHeaderView::Fixed);
    alertColumns.resizeSection(BadgeColumn, 140);
    alertColumns.resizeSection(NameColumn, 200);
    alertColumns.resizeSection(ActionColumn, 36);
    m_alertSearch = new QLineEdit(m_alertsPane);
    m_alertSearch->setObjectName(QStringLiteral("ProfileAlertSearch"));
    m_alertSearch->setPlaceholderText(tr("Search alerts"));
    m_alertSearch->setAccessibleName(tr("Search alerts"));
    m_alertSearch->setClearButtonEnabled(true);
    QFont searchFont = m_alertSearch->font();
    searchFont.setPixelSize(11);
    m_alertSearch->setFont(searchFont);
    connect(m_alertSearch, &QLineEdit::textChanged, this, &ProfilePageView::filterAlerts);
    // Takes turns with the tree: both are laid out with the same stretch, and filterAlerts shows
    // one and hides the other, so the label fills the place of the missing rows.
    m_noAlerts = new QLabel(tr("No alerts"), m_alertsPane);
    m_noAlerts->setObjectName(QStringLiteral("ProfileNoAlerts"));
    m_noAlerts->setAlignment(Qt::AlignCenter);
    m_noAlerts->setForegroundRole(QPalette::PlaceholderText);
    QFont emptyFont = m_noAlerts->font();
    emptyFont.setPixelSize(13);
    m_noAlerts->setFont(emptyFont);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(7, 5, 7, 6);
    searchRow->addWidget(m_alertSearch);
    auto* searchLine = new QFrame(m_alertsPane);
    searchLine->setFrameShape(QFrame::HLine);
    searchLine->setFrameShadow(QFrame::Plain);
    searchLine->setForegroundRole(QPalette::Mid);
    alertsLayout->addLayout(searchRow);
    alertsLayout->addWidget(searchLine);
    alertsLayout->addWidget(m_alerts, 1);
    alertsLayout->addWidget(m_noAlerts, 1);
    // Matches the mode control's starting segment, the overview.
    m_alertsPane->hide();
    overviewLayout.addWidget(m_alertsPane, 1);
}

// The view fills the tile without margins. It gets its table and the state of the run from
// updateCorrelations.
ProfileTileSection* ProfilePageView::buildCorrelations(QWidget* content)
{
    ProfileTileSection* correlations = tile(tr("Variable Correlations"), content);
    auto* correlationLayout = new QVBoxLayout(correlations->contentView());
    correlationLayout->setContentsMargins(0, 0, 0, 0);
    m_correlations = new ProfileCorrelationView(correlations);
    correlationLayout->addWidget(m_correlations);
    return correlations;
}

// Creates the grid empty; updateCards gives it the columns that pass the filters.
void ProfilePageView::buildCardGrid(QVBoxLayout& page, QWidget* content)
{
    m_cardGrid = new ProfileCardGrid(m_frame, content);
    // Lets the grid ask whether a column's chart data is still on its way. One pending fetch among
    // the three kinds is enough for yes, and the model's fetcher is asked anew on each call, so no
    // answer is kept here.
    m_cardGrid->setFetchingPredicate([this](const ProfileColumnData& column) {
        const ProfileDistributionFetcher& fetcher = m_model->fetcher();
        for (const ProfileDistributionKind kind : {ProfileDistributionKind::binned, ProfileDistributionKind::time,
                 ProfileDistributionKind::valueCounts})
            if (fetcher.isFetching(column.name, kind))
                return true;
        return false;
    });
    // The grid works on copies that updateCards makes, so a chart choice has to be passed to the
    // model. Otherwise the next refill would bring back the model's older one.
    connect(m_cardGrid, &ProfileCardGrid::chartChoicesChanged, this,
        [this](const ProfileColumnData& changed) { m_model->updateColumn(changed); });
    // The cards sit 16 further in than the tiles above them.
    auto* cards = new QHBoxLayout;
    cards->setContentsMargins(16, 0, 16, 0);
    cards->addWidget(m_cardGrid);
    page.addLayout(cards);
    // Takes up spare height, so a short list of cards stays at the top and is not spread down the
    // page.
    page.addStretch(1);
}

// Must follow the other content, since the scroll area takes over the finished page, and must
// follow buildHeader, whose layout it extends.
void ProfilePageView::buildScroll(QWidget* content)
{
    m_scroll = new QScrollArea(this);
    // The page follows the viewport's width, so it reflows with the window instead of keeping its
    // own size.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(content);
    // Two widgets are watched because two things move the cards: the viewport changes size, and
    // the page lays itself out again when its contents change.
    m_scroll->viewport()->installEventFilter(this);
    content->installEventFilter(this);
    // The cast relies on buildHeader having set a QVBoxLayout on the page. The stretch gives the
    // scroll area the height left below the header.
    static_cast<QVBoxLayout*>(layout())->addWidget(m_scroll, 1);
}

// Maps each kind of change to the updates that depend on it. The view is the context of the
// connections, so they end with it even though the frame can live longer.
void ProfilePageView::wireModel()
{
    connect(m_model, &ProfileTabModel::columnsChanged, this, [this] {
        updateSummary();
        updateAlerts();
        updateCorrelations();
        updateCards();
    });
    connect(m_model, &ProfileTabModel::statisticsChanged, this, &ProfilePageView::updateSummary);
    connect(m_model, &ProfileTabModel::rowCountChanged, this, &ProfilePageView::updateSummary);
    // The correlations are told of a run's start and end as well as its results, because their
    // view takes the running state as an input.
    connect(m_model, &ProfileTabModel::jobActiveChanged, this, [this] {
        updateHeader();
        updateCorrelations();
    });
    connect(m_model, &ProfileTabModel::staleChanged, this, &ProfilePageView::updateHeader);
    // Queued, so the model's call that asks for confirmation has returned before the message box
    // opens.
    connect(m_model, &ProfileTabModel::confirmationRequested, this, &ProfilePageView::confirmLargeProfile,
        Qt::QueuedConnection);
    connect(m_frame.get(), &DataFrame::nameChanged, this, &ProfilePageView::updateHeader);
    // Scrolling moves the page under the header and changes the visible part of the grid, so both
    // are worked out again at each step, including those of the animated jump.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        pinColumnsHeader();
        updateAttachment();
    });
}

// Creates the band with the kind filter and the column search. It is a child of the content, so it
// scrolls with the page unless pinColumnsHeader moves it back.
void ProfilePageView::buildColumnsHeader(QWidget* content)
{
    // The header is laid over the page, not in it: it keeps the
    // placeholder's place until that scrolls away, then stays at the top.
    m_columnsAnchor = new QWidget(content);
    // The same height as the header, so the cards begin below it while it rests in its own place.
    m_columnsAnchor->setFixedHeight(columnsHeaderHeight);
    auto* columnsHeader = new ProfileTileSection(tr("Columns"), ProfileTileSection::Frame::band, content);
    columnsHeader->setObjectName(QStringLiteral("ProfileColumnsHeader"));
    m_columnsHeader = columnsHeader;
    QWidget* bar = columnsHeader->contentView();
    // The kinds in the scope bar's order; index 0 shows every column.
    QStringList scopes{tr("All Types")};
    for (const ColumnTypeCategory category : allColumnTypeCategories)
        scopes << displayName(category);
    m_kind = new ScopeSegmentedControl(scopes, bar);
    m_kind->setAccessibleName(tr("Column kind"));
    // The first entry is not a category, so index 1 stands for element 0 of the array, index 2 for
    // element 1. Zero or an index outside the list clears the filter.
    connect(m_kind, &ScopeSegmentedControl::indexSelected, this, [this](int index) {
        setTypeCategory(index <= 0 || index > static_cast<int>(std::size(allColumnTypeCategories))
                ? std::nullopt
                : std::optional<ColumnTypeCategory>(allColumnTypeCategories[index - 1]));
    });
    m_search = new QLineEdit(bar);
    m_search->setAccessibleName(tr("Search columns"));
    m_search->setPlaceholderText(tr("Search columns"));
    m_search->setClearButtonEnabled(true);
    m_search->setFixedWidth(180);
    QFont searchFont = m_search->font();
    searchFont.setPixelSize(12);
    m_search->setFont(searchFont);
    connect(m_search, &QLineEdit::textChanged, this, &ProfilePageView::setSearchText);
    // The scope control centred in the bar, the search 20 from its end.
    auto* scopeBar = new QGridLayout(bar);
    scopeBar->setContentsMargins(20, 6, 20, 6);
    // Both controls share one grid cell. The scope control is therefore centred on the whole bar
    // and not on the space the search field leaves.
    scopeBar->addWidget(m_kind, 0, 0, Qt::AlignCenter);
    scopeBar->addWidget(m_search, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
}

// Works in the content's coordinates, where the scroll value is the line now at the top of the
// viewport. With the margin of 16, the tile of 380 and the spacing of 16 the placeholder lies at
// 412: scrolled to 300 the header stays at 412, scrolled to 500 it moves to 500 and so sits at the
// top edge.
void ProfilePageView::pinColumnsHeader()
{
    const int anchorTop = m_columnsAnchor->y();
    const int scrolled = m_scroll->verticalScrollBar()->value();
    m_columnsHeader->setGeometry(m_columnsAnchor->x(), std::max(anchorTop, scrolled), m_columnsAnchor->width(),
        columnsHeaderHeight);
    // The grid is created after the header and would otherwise lie over it, so cards would cover
    // the header as they scroll past.
    m_columnsHeader->raise();
}

// Sees the events of the viewport and the page, which do not reach the view's own handlers.
bool ProfilePageView::eventFilter(QObject* watched, QEvent* event)
{
    // A filter runs before the watched widget handles the event, so positions are still the old
    // ones here. The zero timer moves the work to after the event, when the layout has been
    // applied.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        && (watched == m_scroll->viewport() || watched == m_scroll->widget()))
        QTimer::singleShot(0, this, [this] {
            pinColumnsHeader();
            updateAttachment();
        });
    // The event is observed, not consumed; the widget still has to handle it.
    return QWidget::eventFilter(watched, event);
}

// The widgets and the model are children of the view and are deleted with it.
ProfilePageView::~ProfilePageView() = default;

// Makes the widgets first and then places them, because the line mixes parts from both build
// methods. It also sets the page's outer layout, to which buildScroll adds the scrolling part.
void ProfilePageView::buildHeader()
{
    buildTitle();
    buildRunControls();
    // The name and its way to the frame lead; the run's controls, the
    // cases, the chip and the re-run close the line.
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    // The one item with a stretch: the title takes the free width and pushes the controls to the
    // end of the line.
    header->addWidget(m_title, 1);
    header->addWidget(m_goToFrame);
    header->addWidget(m_status);
    header->addWidget(m_stop);
    header->addWidget(m_choose);
    header->addWidget(m_cases);
    header->addWidget(m_stale, 0, Qt::AlignVCenter);
    header->addWidget(m_rerun);
    auto* titles = new QVBoxLayout;
    titles->setContentsMargins(24, 20, 24, 12);
    titles->setSpacing(2);
    titles->addLayout(header);
    titles->addWidget(m_subtitle);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(titles);
}

// Sets fonts and behaviour; the frame's name is filled in by updateHeader, which also puts it in
// the tooltip, since a long name is cut off by the label.
void ProfilePageView::buildTitle()
{
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("ProfileTitle"));
    // 24 points bold over a 14-point subtitle (points as pixels at 96 dpi).
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(24);
    titleFont.setWeight(QFont::Bold);
    m_title->setFont(titleFont);
    // Names come from the data, so one that looks like markup, such as "<b>x</b>", is shown as it
    // is written.
    m_title->setTextFormat(Qt::PlainText);
    // A long name gives way to the buttons.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_title->setMinimumWidth(40);
    m_goToFrame = new QToolButton(this);
    m_goToFrame->setObjectName(QStringLiteral("ProfileGoToFrame"));
    m_goToFrame->setIcon(symbolIcon(QStringLiteral("arrow.right.circle"), palette().color(QPalette::PlaceholderText), QSize(18, 18)));
    m_goToFrame->setAutoRaise(true);
    m_goToFrame->setToolTip(tr("Go to frame"));
    m_goToFrame->setAccessibleName(tr("Go to frame"));
    // The document is looked up at the click, not kept. Without a document or a tab bar manager
    // the click does nothing.
    connect(m_goToFrame, &QToolButton::clicked, this, [this] {
        // The frame's own data tab, selected or shown.
        if (Document* document = m_frame->document())
            if (DocumentTabBarManager* tabs = tabBarManager(*document))
                tabs->openTab(DocumentTabBarItem::frame(*m_frame), false);
    });
    m_subtitle = new QLabel(tr("Profiling Report"), this);
    m_subtitle->setObjectName(QStringLiteral("ProfileSubtitle"));
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    QFont subtitleFont = m_subtitle->font();
    subtitleFont.setPixelSize(14);
    subtitleFont.setWeight(QFont::Normal);
    m_subtitle->setFont(subtitleFont);
}

// Creates the controls of a run. Stop, the status text and the stale chip follow the model through
// updateHeader; the others stay in place during a run.
void ProfilePageView::buildRunControls()
{
    m_status = new QLabel(this);
    m_status->setForegroundRole(QPalette::PlaceholderText);
    m_stale = new QLabel(tr("Stale"), this);
    m_stale->setObjectName(QStringLiteral("ProfileStale"));
    m_stale->setToolTip(tr("Profile results are out of date \u2014 re-run to refresh."));
    // White semibold on the system's orange, rounded by 8, the text inset 8
    // at the sides and 3 above and below (a border of the same orange, one
    // of those points, is what rounds the background off).
    m_stale->setStyleSheet(QStringLiteral(
        "QLabel { color: white; background: rgb(255,149,0); border: 1px solid rgb(255,149,0);"
        " border-radius: 8px; padding: 2px 7px; font-size: 10px; font-weight: 600; }"));
    // Re-running is the circled arrow beside the chip; a re-run while one
    // is going supersedes it.
    m_rerun = new QToolButton(this);
    m_rerun->setObjectName(QStringLiteral("ProfileRerun"));
    m_rerun->setIcon(
        symbolIcon(QStringLiteral("arrow.clockwise.circle"), palette().color(QPalette::PlaceholderText), QSize(18, 18)));
    m_rerun->setAutoRaise(true);
    m_rerun->setToolTip(tr("Re-run profile"));
    m_rerun->setAccessibleName(tr("Re-run profile"));
    m_stop = new QPushButton(tr("Stop"), this);
    m_choose = new QPushButton(tr("Choose Cases\u2026"), this);
    // A borderless text button in the accent colour.
    m_cases = new QToolButton(this);
    m_cases->setObjectName(QStringLiteral("ProfileViewCases"));
    m_cases->setText(tr("View Profile Cases\u2026"));
    m_cases->setAutoRaise(true);
    m_cases->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_cases->setToolTip(tr("View all profile cases and their execution status"));
    QFont casesFont = m_cases->font();
    casesFont.setPixelSize(13);
    m_cases->setFont(casesFont);
    QPalette casesPalette = m_cases->palette();
    casesPalette.setColor(QPalette::ButtonText, palette().color(QPalette::Highlight));
    m_cases->setPalette(casesPalette);
    // The buttons just pass the request on. What the header shows changes when the model reports
    // it, not at the click, so a run started elsewhere looks the same.
    connect(m_rerun, &QToolButton::clicked, this, [this] { m_model->runDefaultCases(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { m_model->cancelRun(); });
    connect(m_cases, &QToolButton::clicked, this, &ProfilePageView::showCasesSheet);
    connect(m_choose, &QPushButton::clicked, this, &ProfilePageView::showCaseSelectionSheet);
}

// An empty rectangle tells the grid that nothing is in view; showEvent sets the real one again.
void ProfilePageView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A tab in the background gives its chart pages back.
    m_cardGrid->setVisibleRect({});
}

// Refreshes the visible part at once. The pinned header is handled by eventFilter, when the
// viewport itself gets its new size.
void ProfilePageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateAttachment();
}

void ProfilePageView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // At this moment the page may not have its final geometry, so the header and the visible part
    // are worked out on the next turn of the event loop.
    QTimer::singleShot(0, this, [this] {
        pinColumnsHeader();
        updateAttachment();
    });
    // The automatic run is considered on the first show; coming back to the tab later does not ask
    // again.
    if (m_wasShown)
        return;
    m_wasShown = true;
    // After the page is in its window, so the confirmation has a parent.
    QTimer::singleShot(0, this, [this] { m_model->considerAutoRun(); });
}

// Sets the whole header from the current state, whichever signal led here, so the order in which
// name, stale and job changes arrive does not matter.
void ProfilePageView::updateHeader()
{
    const QString name = QString::fromStdString(m_frame->flowDataFrame()->name());
    m_title->setText(name);
    m_title->setToolTip(name);
    m_stale->setVisible(m_model->isStale());
    const bool running = m_model->isProfileJobActive();
    m_stop->setVisible(running);
    m_status->setText(running ? tr("Profiling\u2026") : QString());
}

// Called for new columns, statistics and row counts alike, and reads each value again, since they
// can arrive at different times.
void ProfilePageView::updateSummary()
{
    // The state, or the schema in it, can be missing; the donut then gets an empty distribution.
    const FrameStatePtr& state = m_frame->state();
    m_types->setDistribution(state && state->schema ? ColumnTypeDistribution::of(*state->schema) : ColumnTypeDistribution{});
    // An unknown row count is shown as a dash, so it is not mistaken for an empty frame.
    const auto rows = m_model->rowCount();
    m_rows->setText(rows ? formatGroupedInteger(*rows, applicationLocaleName()) : QStringLiteral("\u2014"));
    m_statisticsTable->update(m_model->statistics());
}

// Rebuilds the list from the model instead of comparing it with the old one. The search text is
// kept in its field and applied again at the end.
void ProfilePageView::updateAlerts()
{
    // Also deletes the buttons set on the old rows, as the tree owns its item widgets.
    m_alerts->clear();
    const auto& columnData = m_model->columnData();
    QFont nameFont = m_alerts->font();
    nameFont.setPixelSize(12);
    nameFont.setWeight(QFont::Medium);
    QFont descriptionFont = m_alerts->font();
    descriptionFont.setPixelSize(12);
    for (const ProfileAlert& alert : m_model->alerts()) {
        // Constructing the item with the tree as parent appends it, so the rows keep the model's
        // order.
        auto* item = new QTreeWidgetItem(m_alerts);
        item->setText(BadgeColumn, title(alert.type));
        // Warnings in the system orange, notices in the system blue.
        item->setForeground(BadgeColumn, isWarning(alert.type) ? QColor(255, 149, 0) : QColor(0, 122, 255));
        item->setText(NameColumn, QString::fromStdString(alert.columnName));
        item->setData(NameColumn, columnNameRole, QString::fromStdString(alert.columnName));
        item->setFont(NameColumn, nameFont);
        // The message is built from the column's data. An alert whose column has none shows its
        // title here as well, so the cell is not left blank.
        const auto column = columnData.find(alert.columnName);
        item->setText(DescriptionColumn, column != columnData.end() ? message(alert.type, column->second) : title(alert.type));
        item->setFont(DescriptionColumn, descriptionFont);
        item->setForeground(DescriptionColumn, palette().color(QPalette::PlaceholderText));
    }
    for (int row = 0; row < m_alerts->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_alerts->topLevelItem(row);
        // The row's own way to its column's card.
        auto* go = new QToolButton(m_alerts);
        go->setObjectName(QStringLiteral("ProfileAlertGoToColumn"));
        go->setAutoRaise(true);
        go->setIcon(symbolIcon(QStringLiteral("arrow.right.circle"), palette().color(QPalette::PlaceholderText), QSize(16, 16)));
        go->setToolTip(tr("Go to column"));
        go->setAccessibleName(tr("Go to column %1").arg(item->text(NameColumn)));
        // Copied into the click handler by value, because the item is deleted at the next rebuild.
        const std::string column = item->data(NameColumn, columnNameRole).toString().toStdString();
        connect(go, &QToolButton::clicked, this, [this, column] { scrollToColumn(column); });
        // The tree takes ownership of the button and keeps it over the cell as the list scrolls.
        m_alerts->setItemWidget(item, ActionColumn, go);
    }
    // Counts the model's alerts, not the rows that pass the search: with 5 alerts and 2 matches
    // the title still says 5.
    const size_t count = m_model->alerts().size();
    m_overviewMode->setTitle(count > 0 ? tr("Alerts (%1)").arg(count) : tr("Alerts"), 1);
    // New rows start out visible, so the current search has to be applied to them; this also
    // chooses between the list and the label.
    filterAlerts();
}

// Hides rows instead of removing them, so clearing the search brings them back without asking the
// model.
void ProfilePageView::filterAlerts()
{
    // Matched in the column's name, the alert's title, then its message.
    const QString search = m_alertSearch->text().toLower();
    int shown = 0;
    for (int row = 0; row < m_alerts->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_alerts->topLevelItem(row);
        const bool matches = search.isEmpty() || item->text(NameColumn).toLower().contains(search)
            || item->text(BadgeColumn).toLower().contains(search) || item->text(DescriptionColumn).toLower().contains(search);
        item->setHidden(!matches);
        shown += matches ? 1 : 0;
    }
    const int count = m_alerts->topLevelItemCount();
    // The hidden rows still belong to the tree, so the choice rests on the number shown and not on
    // the number of items.
    m_alerts->setVisible(shown > 0);
    m_noAlerts->setVisible(shown == 0);
    // Tells an empty result from an empty list: 5 alerts with no match report that none match the
    // search, while a count of 0 says there are none, whatever is typed.
    m_noAlerts->setText(count > 0 ? tr("No alerts match the search") : tr("No alerts"));
}

// Passes on both inputs each time, since either can change without the other: the state of the run
// and the table.
void ProfilePageView::updateCorrelations()
{
    m_correlations->setJobActive(m_model->isProfileJobActive());
    m_correlations->setResult(m_model->correlationTable());
}

// Reads the names from the grid, so both filters have been applied and the order is the grid's.
std::vector<std::string> ProfilePageView::shownColumns() const
{
    std::vector<std::string> names;
    for (const ProfileColumnData& column : m_cardGrid->columns())
        names.push_back(column.name);
    return names;
}

// Applies the filters to the model's full list and hands the grid copies of what is left. A column
// must pass both: with a category picked and "id" typed, "userId" is shown if its type is in that
// category. A filter that is not set lets each column through.
void ProfilePageView::updateCards()
{
    std::vector<ProfileColumnData> shown;
    for (const ProfileColumnData& column : m_model->columns()) {
        const QString name = QString::fromStdString(column.name);
        if ((!m_kindFilter || columnTypeCategory(column.type) == *m_kindFilter)
            && (m_searchText.isEmpty() || name.contains(m_searchText, Qt::CaseInsensitive)))
            shown.push_back(column);
    }
    m_cardGrid->setColumns(std::move(shown));
    // A new set of columns can put other cards in view, so the visible part is sent again.
    updateAttachment();
}

// Called after scrolling, resizing, showing and refilling, the events that change which cards are
// in view.
void ProfilePageView::updateAttachment()
{
    // The grid makes cards for the rows in view (and a screen either side).
    if (!isVisible()) {
        m_cardGrid->setVisibleRect({});
        return;
    }
    QWidget* viewport = m_scroll->viewport();
    // The viewport's top left corner in the grid's coordinates. With the grid's top 400 below it,
    // y is -400; scrolled 600 past the grid's top, y is 600, and a viewport 800 high then covers
    // 600 to 1400.
    const QPoint origin = m_cardGrid->mapFrom(viewport, QPoint(0, 0));
    m_cardGrid->setVisibleRect(QRect(origin, viewport->size()));
}

// Cards are made for rows near the view, so a column can be in the grid without having one. Check
// the result for null, as flash does.
ProfileColumnCard* ProfilePageView::card(const std::string& column) const
{
    return m_cardGrid->card(column);
}

// Brings a column's card under the pinned header and then highlights it. Rows and buttons in the
// alerts list lead here. Filters are dropped first, then the layout is brought up to date, and the
// position is read last, because each step changes the one after it.
void ProfilePageView::scrollToColumn(const std::string& column)
{
    // The filters go, so the card is among the shown ones.
    if (m_overviewMode->selectedIndex() != 0) {
        // The panes are switched here directly, so the result does not depend on the control
        // reporting a selection made by code.
        m_overviewMode->setSelectedIndex(0);
        m_summary->show();
        m_alertsPane->hide();
    }
    if (m_kindFilter)
        setTypeCategory(std::nullopt);
    // The field is checked too, because it can hold nothing but spaces while the trimmed filter is
    // empty. The call after clearing sets the filter in either case and returns early if it is
    // already empty.
    if (!m_searchText.isEmpty() || !m_search->text().isEmpty()) {
        m_search->clear();
        setSearchText(QString());
    }
    // Dropping the filters may have refilled the grid. Without this the card's position and the
    // scroll range could still be those of the shorter list.
    m_scroll->widget()->layout()->activate();
    const QRect area = m_cardGrid->cardGeometry(column);
    // The grid does not know the column, for example because it has left the data. The page then
    // stays where it is, with the filters already cleared.
    if (area.isNull())
        return;
    // The grid starts at 500: the placeholder at 412, its 72 and a spacing of 16. A card 1000 down
    // the grid gives 500 + 1000 - 72 - 8 = 1420; the header then covers 1420 to 1492 and the card
    // begins at 1500, 8 below it.
    const int target = std::max(0, m_cardGrid->y() + area.top() - columnsHeaderHeight - jumpMargin);
    QScrollBar* bar = m_scroll->verticalScrollBar();
    auto* animation = new QPropertyAnimation(bar, "value", this);
    animation->setDuration(350);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(bar->value());
    // A card near the end of the page can ask for more than the bar allows; the scroll then stops
    // at the end, with the card lower in the view.
    animation->setEndValue(std::min(target, bar->maximum()));
    const QPointer<ProfilePageView> self = this;
    // The highlight waits for the end of the scroll, because the steps on the way let the grid
    // make the card. The name is captured by value, as the parameter is a reference that may be
    // gone by then.
    connect(animation, &QPropertyAnimation::finished, this, [self, column] {
        if (self)
            self->flash(column);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Gives the card the focus and lays a fading tint over it. Without a card nothing happens.
void ProfilePageView::flash(const std::string& column)
{
    ProfileColumnCard* target = card(column);
    if (!target)
        return;
    target->setFocus(Qt::OtherFocusReason);
    // A child of the card, so it goes with it if the card is removed during the fade.
    auto* overlay = new QWidget(target);
    overlay->setObjectName(QStringLiteral("ProfileCardHighlight"));
    // Clicks during the fade reach the card beneath.
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    QColor accent = palette().color(QPalette::Highlight);
    // The tint is 15 per cent opaque. The colour is written below in its ARGB form, as the plain
    // form would drop the alpha.
    accent.setAlphaF(0.15);
    overlay->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px;").arg(accent.name(QColor::HexArgb)));
    overlay->setGeometry(target->rect());
    overlay->show();
    auto* effect = new QGraphicsOpacityEffect(overlay);
    overlay->setGraphicsEffect(effect);
    // The animation belongs to the overlay, as does the effect, so deleting the overlay at the end
    // clears up all three.
    auto* fade = new QPropertyAnimation(effect, "opacity", overlay);
    fade->setDuration(600);
    fade->setEasingCurve(QEasingCurve::OutQuad);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, overlay, &QObject::deleteLater);
    fade->start();
}

// The meeting point for the scope control, the donut and scrollToColumn; no category means that
// columns of each type are shown.
void ProfilePageView::setTypeCategory(std::optional<ColumnTypeCategory> category)
{
    // The inverse of the mapping in buildColumnsHeader. It holds as long as the array lists the
    // categories in the order of their enum values, starting from 0: value 2 is segment 3.
    m_kind->setSelectedIndex(category ? static_cast<int>(*category) + 1 : 0);
    m_types->setSelectedCategory(category);
    // The controls have been set by now, so they agree with the filter even when it has not
    // changed; just the refill of the cards is saved.
    if (m_kindFilter == category)
        return;
    m_kindFilter = category;
    updateCards();
}

// Keeps the trimmed text as the filter and leaves the field as typed, so the cursor does not jump.
// "  id " filters by "id", while spaces inside the text count.
void ProfilePageView::setSearchText(const QString& text)
{
    // Spaces and tabs around the text do not filter.
    QString trimmed = text;
    while (!trimmed.isEmpty() && (trimmed.front() == QLatin1Char(' ') || trimmed.front() == QLatin1Char('\t')))
        trimmed.remove(0, 1);
    while (!trimmed.isEmpty() && (trimmed.back() == QLatin1Char(' ') || trimmed.back() == QLatin1Char('\t')))
        trimmed.chop(1);
    // Typing a space at the end, for instance, does not rebuild the cards.
    if (trimmed == m_searchText)
        return;
    m_searchText = trimmed;
    updateCards();
}

// Lists the cases as they stand when the sheet opens.
void ProfilePageView::showCasesSheet()
{
    auto* dialog = new ProfileCasesDialog(m_model->profileCaseRows(), this);
    // open() returns at once, so the dialog has to outlive this method; it deletes itself when it
    // is closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
}

// Reached from the header's button and from the question about a large dataset. Cancelling starts
// nothing, since just the accepted signal is connected.
void ProfilePageView::showCaseSelectionSheet()
{
    auto* dialog = new ProfileCaseSelectionDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The dialog deletes itself on closing, so the handler checks that it still exists before
    // reading the selection.
    QPointer<ProfileCaseSelectionDialog> guard = dialog;
    connect(dialog, &QDialog::accepted, this, [this, guard] {
        if (guard)
            m_model->runSelectedCases(guard->selectedTypes());
    });
    dialog->open();
}

// Asks before the model profiles a large frame, or one of unknown size, which comes without a row
// count and gets its own wording. The method returns while the box is open; the answer arrives in
// the finished handler.
void ProfilePageView::confirmLargeProfile(std::optional<uint64_t> rowCount)
{
    auto* box = new QMessageBox(this);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(tr("Profile Large Dataset?"));
    box->setText(tr("Profile Large Dataset?"));
    box->setInformativeText(rowCount
            ? tr("This dataset contains %1 rows. Profiling may take a significant amount of time and use "
                 "considerable resources. Do you want to continue?")
                  .arg(formatGroupedInteger(*rowCount, applicationLocaleName()))
            : tr("The size of this dataset is not known. Profiling may take a significant amount of time and "
                 "use considerable resources, and a remote source may bill the queries. Do you want to continue?"));
    box->setObjectName(QStringLiteral("ProfileLargeDatasetAlert"));
    QPushButton* entire = box->addButton(tr("Profile Entire Dataset"), QMessageBox::AcceptRole);
    QPushButton* choose = box->addButton(tr("Choose Cases\u2026"), QMessageBox::ActionRole);
    box->addButton(QMessageBox::Cancel);
    // Return chooses the full run, and Escape goes to Cancel.
    box->setDefaultButton(entire);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // The box deletes itself on closing, so the handler goes through a guarded pointer.
    QPointer<QMessageBox> guard = box;
    connect(box, &QMessageBox::finished, this, [this, guard, entire, choose] {
        if (!guard)
            return;
        // Cancel matches neither button, so nothing is run. The sheet for choosing cases is put
        // off to the next turn of the event loop, so that it opens after this box has finished
        // closing.
        if (guard->clickedButton() == entire)
            m_model->runDefaultCases();
        else if (guard->clickedButton() == choose)
            QTimer::singleShot(0, this, &ProfilePageView::showCaseSelectionSheet);
    });
    box->open();
}

} // namespace vorn
