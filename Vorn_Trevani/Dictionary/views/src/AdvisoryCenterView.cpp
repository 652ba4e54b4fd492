#include "VornTrevani/DictionaryViews/AdvisoryCenterView.h"

#include "VornTrevani/ControlsViews/DecorativeViews.h"

#include "VornTrevani/ControlsViews/ScrollViews.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Dictionary/AdvisoryListModel.h"
#include "VornTrevani/DictionaryViews/AdvisoryIndicator.h"
#include "VornTrevani/Dictionary/AdvisorySheets.h"
#include "VornTrevani/Dictionary/DocumentAdvisoryCenterManager.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <QAction>
#include <QApplication>
#include <QCache>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QStaticText>
#include <QTextOption>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace vorn {

namespace {

struct CategorySwitch {
    AdvisoryCategory category;
    const char* helpText;
};

// In the filter bar's order.
constexpr std::array<CategorySwitch, 4> categorySwitches{{
    {AdvisoryCategory::error, QT_TRANSLATE_NOOP("vorn::AdvisoryCenterView", "Show/hide errors")},
    {AdvisoryCategory::warning, QT_TRANSLATE_NOOP("vorn::AdvisoryCenterView", "Show/hide warnings")},
    {AdvisoryCategory::suggestion, QT_TRANSLATE_NOOP("vorn::AdvisoryCenterView", "Show/hide suggestions")},
    {AdvisoryCategory::optimization, QT_TRANSLATE_NOOP("vorn::AdvisoryCenterView", "Show/hide optimizations")},
}};

bool* switchOf(AdvisoryFilter& filter, AdvisoryCategory category)
{
    switch (category) {
    case AdvisoryCategory::suggestion: return &filter.suggestions;
    case AdvisoryCategory::warning: return &filter.warnings;
    case AdvisoryCategory::error: return &filter.errors;
    case AdvisoryCategory::optimization: break;
    }
    return &filter.optimizations;
}

// An advisory row's symbol in its category's colour; groups in bold.
class AdvisoryRowDelegate final : public QStyledItemDelegate {
    static constexpr int symbolSize = 16; // pixels

public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant category = index.data(AdvisoryListModel::CategoryRole);
        if (!category.isValid())
            return;
        option->icon = iconOf(AdvisoryCategory(category.toInt()));
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationSize = QSize(symbolSize, symbolSize);
    }

    // A title longer than the pane is as wide wraps onto more lines (the
    // base class measures one line, which the paint then cuts off); a word
    // longer than a line (a long column or frame name) breaks where the
    // line ends rather than running past the pane's edge. The row is
    // measured with the layout it is painted with, at the same width.
    //
    // A filter's change lays out the view again, which measures every row it
    // shows and the last screenful; wrapping a title means shaping its text,
    // so each size is kept by the row's width, kind and text until the pane
    // or the font changes.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* view = qobject_cast<const QTreeView*>(parent());
        if (!view)
            return QStyledItemDelegate::sizeHint(option, index);
        forgetOnChange(option.font, view->viewport()->width());
        const bool group = !index.data(AdvisoryListModel::CategoryRole).isValid();
        QStyleOptionViewItem item = option;
        auto styled = [&, done = false]() mutable -> const QStyleOptionViewItem& {
            if (!done)
                initStyleOption(&item, index);
            done = true;
            return item;
        };
        const SizeKey key{textWidth(*view, index, group, styled), group, index.data(Qt::DisplayRole).toString()};
        if (const auto known = m_sizes.constFind(key); known != m_sizes.constEnd())
            return *known;
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (key.width > 0 && !key.text.isEmpty()) {
            const QStaticText& layout = layoutOf(key.width, styled().font, key.text);
            size.setHeight(std::max(size.height(), int(std::ceil(layout.size().height())) + 6));
        }
        m_sizes.insert(key, size);
        return size;
    }

    // The style draws the row without its text; the title is drawn from a
    // wrapped layout kept per width, kind and text, because laying out and
    // shaping each wrapped title again was most of a repaint's cost while
    // the user types into the filter.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        if (text.isEmpty())
            return;

        item.text = text; // the text rectangle depends on there being text
        const QRect area = textArea(item);
        if (area.width() <= 0)
            return;
        const auto* view = qobject_cast<const QTreeView*>(parent());
        forgetOnChange(option.font, view ? view->viewport()->width() : -1);
        const QStaticText& layout = layoutOf(area.width(), item.font, text);
        const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
            : (item.state & QStyle::State_Active)                                ? QPalette::Normal
                                                                                 : QPalette::Inactive;
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(group, item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setClipRect(area, Qt::IntersectClip);
        const int top = area.top() + std::max(0, (area.height() - int(std::ceil(layout.size().height()))) / 2);
        painter->drawStaticText(QPoint(area.left(), top), layout);
        painter->restore();
    }

private:
    // Each row is styled when it is measured and when it is painted: its
    // category's icon is made once (the symbol follows the category).
    const QIcon& iconOf(AdvisoryCategory category) const
    {
        const auto at = size_t(category);
        if (at >= m_icons.size())
            return m_icons[0];
        if (m_icons[at].isNull())
            m_icons[at] = haloedIcon(category);
        return m_icons[at];
    }

    // The category's symbol at 12 px, its mark white, centred on the same
    // symbol at 14 px all in white: a light edge that keeps it apart from a
    // selected row's highlight.
    static QIcon haloedIcon(AdvisoryCategory category)
    {
        const QString symbol = AdvisoryIndicator::symbolName(category);
        const QColor colour = AdvisoryIndicator::categoryColor(category);
        QIcon icon;
        for (const qreal dpr : {1.0, 2.0}) {
            const QPixmap halo = paletteSymbolPixmap(symbol, QSize(14, 14), Qt::white, Qt::white, dpr);
            const QPixmap shape = paletteSymbolPixmap(symbol, QSize(12, 12), colour, Qt::white, dpr);
            if (halo.isNull() || shape.isNull())
                return {};
            QPixmap composed(halo.size());
            composed.setDevicePixelRatio(dpr);
            composed.fill(Qt::transparent);
            QPainter painter(&composed);
            painter.drawPixmap(QPointF(0, 0), halo);
            painter.drawPixmap(QPointF(1, 1), shape);
            painter.end();
            icon.addPixmap(composed);
        }
        return icon;
    }

    mutable std::array<QIcon, 4> m_icons; // by AdvisoryCategory

    struct SizeKey {
        int width;  // of the text rectangle, in pixels
        bool group; // groups are bold and have no symbol
        QString text;
        friend bool operator==(const SizeKey&, const SizeKey&) = default;
        friend size_t qHash(const SizeKey& key, size_t seed = 0) { return qHashMulti(seed, key.width, key.group, key.text); }
    };
    struct LayoutKey {
        int width;  // of the text rectangle, in pixels
        int weight; // groups are bold
        QString text;
        friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
        friend size_t qHash(const LayoutKey& key, size_t seed = 0) { return qHashMulti(seed, key.width, key.weight, key.text); }
    };

    // Where a row's title is drawn: the style's text rectangle less the
    // focus frame's margin, and clear of the floating scroller that lies
    // over the rows' trailing pixels.
    static QRect textArea(const QStyleOptionViewItem& item)
    {
        const QWidget* widget = item.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        return style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget)
            .adjusted(margin, 0, -std::max(margin, scrollerRoom), 0);
    }

    // The width of a row's title: its row (the pane less the indentation of
    // its depth) less what the style and the scroller keep, measured once
    // for each kind of row.
    template <typename Styled>
    int textWidth(const QTreeView& view, const QModelIndex& index, bool group, Styled& styled) const
    {
        int depth = view.rootIsDecorated() ? 1 : 0;
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            ++depth;
        std::optional<int>& kept = m_keptWidth[group ? 1 : 0];
        if (!kept) {
            QStyleOptionViewItem probe = styled();
            probe.rect = QRect(0, 0, 1000, std::max(probe.rect.height(), 20));
            if (probe.text.isEmpty())
                probe.text = QStringLiteral("M");
            kept = 1000 - textArea(probe).width();
        }
        return view.viewport()->width() - depth * view.indentation() - *kept;
    }

    // The title wrapped at words, and inside a word too long for a line.
    const QStaticText& layoutOf(int width, const QFont& font, const QString& text) const
    {
        const LayoutKey key{width, font.weight(), text};
        QStaticText* layout = m_layouts.object(key);
        if (!layout) {
            layout = new QStaticText(text);
            layout->setTextFormat(Qt::PlainText);
            QTextOption wrapping;
            wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout->setTextOption(wrapping);
            layout->setTextWidth(width);
            layout->setPerformanceHint(QStaticText::AggressiveCaching);
            layout->prepare(QTransform(), font);
            m_layouts.insert(key, layout);
        }
        return *layout;
    }

    // Sizes and layouts hold for one pane width and one font.
    void forgetOnChange(const QFont& font, int paneWidth) const
    {
        if (font == m_measuredFont && paneWidth == m_measuredWidth)
            return;
        m_sizes.clear();
        m_layouts.clear();
        m_keptWidth = {};
        m_measuredFont = font;
        m_measuredWidth = paneWidth;
    }

    mutable QHash<SizeKey, QSize> m_sizes; // measured at m_measuredWidth in m_measuredFont
    // Bounded: a few screenfuls of titles, the rows a user scrolls back and
    // forth over while filtering.
    mutable QCache<LayoutKey, QStaticText> m_layouts{2000};
    mutable QFont m_measuredFont;
    mutable int m_measuredWidth = -1;
    // What the style and the scroller keep of a row's width, for advisories
    // and for groups.
    mutable std::array<std::optional<int>, 2> m_keptWidth;
    // The floating scroller's width (OverlayScroller).
    static constexpr int scrollerRoom = 8;
};


} // namespace

AdvisoryCenterView::AdvisoryCenterView(Document& document, QWidget* parent)
    : WidgetWithSubscriber(parent)
    , m_document(&document)
{
    setObjectName(QStringLiteral("AdvisoryCenter"));
    m_model = new AdvisoryListModel(this);
    m_list = new QTreeView(this);
    m_list->setObjectName(QStringLiteral("AdvisoryList"));
    m_list->setAccessibleName(tr("Advisories"));
    m_list->setModel(m_model);
    m_list->setHeaderHidden(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWordWrap(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setExpandsOnDoubleClick(false);
    m_list->setItemDelegate(new AdvisoryRowDelegate(m_list));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->installEventFilter(this);
    // The sidebar's thin floating scroller, as over the outline: it draws a
    // knob only, where a full bar repaints its whole track each time a
    // filter changes how many rows there are.
    new OverlayScroller(*m_list);
    connect(m_model, &AdvisoryListModel::reloaded, m_list, &QTreeView::expandAll);
    // Groups a filter brings back come open, as every group does after a reload.
    connect(m_model, &AdvisoryListModel::rowsArrived, this, [this](const QModelIndexList& rows) {
        for (const QModelIndex& row : rows)
            openGroups(row);
    });
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (m_model->rowCount(index) == 0)
            showRow(index);
    });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        if (QMenu* menu = makeContextMenu(m_list->indexAt(position))) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(m_list->viewport()->mapToGlobal(position));
        }
    });

    m_emptyLabel = new QLabel(this);
    m_emptyLabel->setObjectName(QStringLiteral("AdvisoryCenterEmpty"));
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setWordWrap(true);
    m_emptyLabel->setForegroundRole(QPalette::PlaceholderText);
    QFont headline = m_emptyLabel->font();
    headline.setPointSizeF(headline.pointSizeF() * 1.15);
    headline.setWeight(QFont::DemiBold);
    m_emptyLabel->setFont(headline);

    // The filter bar: on its rounded ground, 4 px from the pane's sides and
    // 6 px from the list and the bottom, a plain field (4 px around its text,
    // 6 more before it) and the four switches, 4 px apart, 6 px before the end.
    // The filter bar's ground: the field and the switches on it.
    auto* ground = new RoundedTextGround(this);
    ground->setObjectName(QStringLiteral("AdvisoryFilterBar"));
    m_filterField = new QLineEdit(ground);
    m_filterField->setObjectName(QStringLiteral("AdvisoryFilter"));
    m_filterField->setPlaceholderText(tr("Filter"));
    m_filterField->setAccessibleName(tr("Filter"));
    m_filterField->setFrame(false);
    m_filterField->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_filterField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    m_filterField->setTextMargins(10, 4, 4, 4);
    m_filterField->setClearButtonEnabled(true);
    // The clear button: the secondary-coloured cross in a circle.
    if (auto* clear = m_filterField->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction")))
        clear->setIcon(paletteSymbolIcon(QStringLiteral("xmark.circle.fill"), palette().color(QPalette::PlaceholderText), Qt::transparent));
    connect(m_filterField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_filter.text = text;
        showFiltered();
    });
    auto* bar = new QHBoxLayout(ground);
    bar->setContentsMargins(0, 0, 6, 0);
    bar->setSpacing(4);
    bar->addWidget(m_filterField, 1);
    for (size_t i = 0; i < categorySwitches.size(); ++i) {
        auto* button = new QToolButton(ground);
        button->setCheckable(true);
        button->setChecked(true);
        button->setAutoRaise(true);
        // A symbol alone, in its colour when on and grey when off: no
        // pressed-in panel around it.
        button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0px; }"));
        button->setToolTip(tr(categorySwitches[i].helpText));
        button->setAccessibleName(tr(categorySwitches[i].helpText));
        const AdvisoryCategory category = categorySwitches[i].category;
        connect(button, &QToolButton::toggled, this, [this, category](bool on) {
            *switchOf(m_filter, category) = on;
            updateSwitches();
            showFiltered();
        });
        m_switches[i] = button;
        bar->addWidget(button);
    }
    auto* groundBox = new QHBoxLayout;
    groundBox->setContentsMargins(4, 6, 4, 6);
    groundBox->addWidget(ground);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_emptyLabel, 1);
    layout->addLayout(groundBox);

    // A burst of changes (a computation's findings, column by column) is one
    // rebuild on a later turn.
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(0);
    connect(&m_refreshTimer, &QTimer::timeout, this, &AdvisoryCenterView::refresh);
    followCentre();
    connect(&document, &Document::itemsChanged, this, &AdvisoryCenterView::scheduleRefresh);
    // A read replaces the centre: follow the new one.
    connect(&document, &Document::managersReplaced, this, [this] {
        followCentre();
        scheduleRefresh();
    });
    updateSwitches();
    refresh();
}

QToolButton* AdvisoryCenterView::categorySwitch(AdvisoryCategory category) const
{
    for (size_t i = 0; i < categorySwitches.size(); ++i)
        if (categorySwitches[i].category == category)
            return m_switches[i];
    return nullptr;
}

DocumentAdvisoryCenterManager* AdvisoryCenterView::centre() const
{
    return m_document ? m_document->manager<DocumentAdvisoryCenterManager>() : nullptr;
}

void AdvisoryCenterView::followCentre()
{
    disconnect(m_centreConnection);
    if (DocumentAdvisoryCenterManager* manager = centre())
        m_centreConnection = connect(manager, &DocumentAdvisoryCenterManager::advisoriesChanged, this,
            &AdvisoryCenterView::scheduleRefresh);
}

void AdvisoryCenterView::scheduleRefresh()
{
    m_refreshTimer.start();
}

void AdvisoryCenterView::refresh()
{
    m_refreshTimer.stop();
    DocumentAdvisoryCenterManager* manager = centre();
    std::vector<Advisory> visible = m_document && manager ? visibleAdvisories(*m_document, manager->advisories())
                                                          : std::vector<Advisory>{};
    // The lower-cased texts are read once per list, not per keystroke.
    const bool sameList = visible.size() == m_index.advisories().size()
        && std::equal(visible.begin(), visible.end(), m_index.advisories().begin(),
            [](const Advisory& a, const Advisory& b) { return a.id() == b.id() && a.frameName() == b.frameName(); });
    if (!sameList)
        m_index = AdvisoryFilterIndex(visible);
    m_shown = m_index.filtered(m_filter);
    m_shownFilter = m_filter;
    AdvisoryDataItem root = buildAdvisoryTree(m_shown, m_index);
    const bool anyFrame = !root.children.empty();
    m_model->setContent(std::move(root), std::move(visible));
    showEmptyState(anyFrame);
}

void AdvisoryCenterView::showFiltered()
{
    // A keystroke filters the list already read: the document is not asked
    // again, so typing stays quick over tens of thousands of advisories.
    if (m_refreshTimer.isActive()) {
        refresh();
        return;
    }
    // A key that extends the word looks only among what the shorter word
    // showed.
    std::vector<const Advisory*> shown
        = m_filter.narrows(m_shownFilter) ? m_index.filtered(m_filter, m_shown) : m_index.filtered(m_filter);
    m_shownFilter = m_filter;
    // Most keys of a word change nothing ("colu" keeps every "column"):
    // the same advisories keep their tree.
    if (shown == m_shown)
        return;
    m_shown = std::move(shown);
    AdvisoryDataItem root = buildAdvisoryTree(m_shown, m_index);
    const bool anyFrame = !root.children.empty();
    m_model->setTree(std::move(root));
    showEmptyState(anyFrame);
}

void AdvisoryCenterView::openGroups(const QModelIndex& index)
{
    // Groups only: an advisory's row has nothing to open (expandRecursively
    // would remember every one as open). The view lays out again after the
    // change that brought the rows, so each is only marked open.
    const int rows = m_model->rowCount(index);
    if (rows == 0)
        return;
    m_list->expand(index);
    for (int row = 0; row < rows; ++row)
        openGroups(m_model->index(row, 0, index));
}

void AdvisoryCenterView::showEmptyState(bool anyFrame)
{
    m_list->setVisible(anyFrame);
    m_emptyLabel->setVisible(!anyFrame);
    m_emptyLabel->setText(m_index.advisories().empty() ? tr("No Advisories to Show") : tr("No Filter Results"));
}

void AdvisoryCenterView::updateSwitches()
{
    for (size_t i = 0; i < categorySwitches.size(); ++i) {
        const AdvisoryCategory category = categorySwitches[i].category;
        const bool on = *switchOf(m_filter, category);
        const QColor color = on ? AdvisoryIndicator::categoryColor(category) : palette().color(QPalette::Disabled, QPalette::Text);
        // Errors, warnings and optimisations with their mark in white; the
        // suggestions' switch in its one colour.
        const QColor marks = category == AdvisoryCategory::suggestion ? color : QColor(Qt::white);
        m_switches[i]->setIcon(paletteSymbolIcon(AdvisoryIndicator::symbolName(category), color, marks));
    }
}

void AdvisoryCenterView::showRow(const QModelIndex& index)
{
    const std::optional<Advisory> advisory = m_model->firstAdvisory(index);
    if (!advisory || !m_document)
        return;
    Document& document = *m_document;
    if (advisory->isError()) {
        // An error is mended on its frame: go there.
        const auto frame = std::dynamic_pointer_cast<DataFrame>(document.item(advisory->frameId()));
        if (DocumentTabBarManager* tabs = frame ? tabBarManager(document) : nullptr)
            tabs->openTab(DocumentTabBarItem::frame(*frame), false);
        return;
    }
    DocumentSheetsManager* sheets = document.sheetsManager();
    if (advisory->type() == AdvisoryType::optimizationMissingDescriptions) {
        if (sheets->canPresent<MissingDescriptionsSheetItem>())
            sheets->request(MissingDescriptionsSheetItem(*advisory));
        return;
    }
    if (sheets->canPresent<AdvisorySheetItem>())
        sheets->request(AdvisorySheetItem(*advisory));
}

void AdvisoryCenterView::resolveRow(const QModelIndex& index)
{
    if (DocumentAdvisoryCenterManager* manager = centre())
        manager->resolveAdvisories(m_model->advisoriesOf(index));
}

QMenu* AdvisoryCenterView::makeContextMenu(const QModelIndex& index)
{
    if (!index.isValid())
        return nullptr;
    const bool group = m_model->rowCount(index) > 0;
    auto* menu = new QMenu(group ? tr("Group") : tr("Advisory"), this);
    menu->setObjectName(QStringLiteral("AdvisoryListMenu"));
    const QPersistentModelIndex row(index);
    const QVariant category = index.data(AdvisoryListModel::CategoryRole);
    const bool error = category.isValid() && AdvisoryCategory(category.toInt()) == AdvisoryCategory::error;
    const bool optimization = category.isValid() && AdvisoryCategory(category.toInt()) == AdvisoryCategory::optimization;
    // Offered only where a fix acts (a file's left-out lines have none).
    const std::vector<Advisory> advisories = m_model->advisoriesOf(index);
    const bool resolvable = std::any_of(advisories.begin(), advisories.end(), &DocumentAdvisoryCenterManager::canResolve);
    if ((group || (!error && !optimization)) && resolvable)
        connect(menu->addAction(tr("Resolve")), &QAction::triggered, this, [this, row] { resolveRow(row); });
    if (!group)
        connect(menu->addAction(error ? tr("Go to Frame") : tr("Show")), &QAction::triggered, this,
            [this, row] { showRow(row); });
    return menu;
}

bool AdvisoryCenterView::eventFilter(QObject* watched, QEvent* event)
{
    // Wrapped titles take other heights at another width.
    if (watched == m_list && event->type() == QEvent::Resize
        && static_cast<QResizeEvent*>(event)->size().width() != static_cast<QResizeEvent*>(event)->oldSize().width())
        QTimer::singleShot(0, m_list, [list = QPointer<QTreeView>(m_list)] {
            if (list)
                list->doItemsLayout();
        });
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = m_list->currentIndex();
        if (!current.isValid())
            return false;
        const bool group = m_model->rowCount(current) > 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Return resolves what has a fix, and shows the rest.
            const std::vector<Advisory> advisories = m_model->advisoriesOf(current);
            if (!group && std::any_of(advisories.begin(), advisories.end(), &DocumentAdvisoryCenterManager::canResolve))
                resolveRow(current);
            else if (!group)
                showRow(current);
            return true;
        }
        if (key->key() == Qt::Key_Space) {
            if (group)
                m_list->setExpanded(current, !m_list->isExpanded(current));
            else
                showRow(current);
            return true;
        }
    }
    return WidgetWithSubscriber::eventFilter(watched, event);
}

} // namespace vorn
