/*
 * Lays out the document window's toolbar from a list of item identifiers and keeps its buttons in
 * step with the document. setItemIdentifiers() stores the list, and rebuild() then deletes the old
 * widgets and sorts new ones into a left, a centre and a right group; the customisation menu takes
 * the same path. The state of the feedback and assistant buttons lives in the toolbar's fields,
 * not in the widgets, so it survives a rebuild. Changes in the document's items, selection
 * manager, selected tab or presentable sheets lead to validateItems().
 */
#include "VornTrevani/WindowViews/Toolbar.h"

#include "VornTrevani/Dictionary/DocumentAdvisoryCenterManager.h"
#include "VornTrevani/DictionaryViews/AdvisoryIndicator.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/PipelineViews/StatusBar.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Window/ToolbarActions.h"
#include "VornTrevani/Window/ToolbarItems.h"
#include "VornTrevani/WindowViews/ToolbarButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace vorn {

namespace {

// The feedback item while an upload runs: a faint circle, and an arc from
// the top clockwise to `fraction` of the way round in the accent colour.
QIcon progressRing(double fraction, QSize size, const QPalette& palette, qreal dpr)
{
    // The pixmap is sized in device pixels while the painter works in logical ones: a size of 16
    // at ratio 2 makes a 32-pixel picture, still drawn as 16.
    QPixmap picture(size * dpr);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is 2 wide and reaches 1 to each side of its line, so an inset of 1 keeps the stroke
    // from being cut off at the edge.
    const QRectF ring = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1);
    QColor track = palette.color(QPalette::Active, QPalette::WindowText);
    track.setAlphaF(0.25);
    painter.setPen(QPen(track, 2));
    painter.drawEllipse(ring);
    painter.setPen(QPen(palette.color(QPalette::Active, QPalette::Highlight), 2, Qt::SolidLine, Qt::RoundCap));
    const double span = std::clamp(fraction, 0.0, 1.0) * 360.0;
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock, so the top is 90
    // * 16 and a clockwise span is negative. A fraction of 0.25 gives 90 degrees and a span of
    // -1440; the clamp holds 1.5 to one full turn.
    painter.drawArc(ring, 90 * 16, -int(span * 16));
    painter.end();
    return QIcon(picture);
}

namespace Id = ToolbarItemIdentifier;

constexpr int symbolSize = 16;

bool isFlexibleSpace(const QString& identifier)
{
    return identifier == QLatin1String(Id::flexibleSpace) || identifier == QLatin1String(Id::customFlexibleSpace);
}

// What a button item does.
std::function<void()> buttonAction(Document& document, const QString& identifier)
{
    using Action = void (*)(Document&);
    const std::pair<const char*, Action> actions[] = {
        {Id::toggleSidebar, &toggleSidebar}, {Id::toggleInspector, &toggleInspector}, {Id::addSource, &addSource},
        {Id::exploreFrame, &exploreFrame},   {Id::profileFrame, &profileFrame},
    };
    // The returned action keeps a reference to the document, so it must not be called after the
    // document has gone. An identifier that is not in the table gets an empty function.
    for (const auto& [name, action] : actions)
        if (identifier == QLatin1String(name))
            return [&document, action] { action(document); };
    return {};
}

// The item's entry in the customisation menu.
QString menuTitle(const QString& identifier)
{
    // The titles are only marked for translation here and are looked up by Toolbar::tr() at each
    // call, so the context written in the macro has to be the one tr() uses.
    const std::pair<const char*, const char*> titles[] = {
        {Id::toggleSidebar, QT_TRANSLATE_NOOP("vorn::Toolbar", "Toggle Sidebar")},
        {Id::statusBar, QT_TRANSLATE_NOOP("vorn::Toolbar", "Activity")},
        {Id::errorAdvisoryIndicator, QT_TRANSLATE_NOOP("vorn::Toolbar", "Errors")},
        {Id::warningAdvisoryIndicator, QT_TRANSLATE_NOOP("vorn::Toolbar", "Warnings")},
        {Id::suggestionAdvisoryIndicator, QT_TRANSLATE_NOOP("vorn::Toolbar", "Suggestions")},
        {Id::optimizationAdvisoryIndicator, QT_TRANSLATE_NOOP("vorn::Toolbar", "Optimizations")},
        {Id::assistant, QT_TRANSLATE_NOOP("vorn::Toolbar", "Intelligence")},
        {Id::exploreFrame, QT_TRANSLATE_NOOP("vorn::Toolbar", "New Chart")},
        {Id::profileFrame, QT_TRANSLATE_NOOP("vorn::Toolbar", "Profile...")},
        {Id::feedback, QT_TRANSLATE_NOOP("vorn::Toolbar", "Feedback")},
        {Id::addSource, QT_TRANSLATE_NOOP("vorn::Toolbar", "Add Source")},
        {Id::toggleInspector, QT_TRANSLATE_NOOP("vorn::Toolbar", "Toggle Inspector")},
    };
    for (const auto& [name, title] : titles)
        if (identifier == QLatin1String(name))
            return Toolbar::tr(title);
    // An item without a title shows its identifier, both in the menu and as its accessible name.
    return identifier;
}

} // namespace

Toolbar::Toolbar(Document& document, QWidget* parent)
    : QToolBar(parent)
    , m_document(document)
{
    setObjectName(QString::fromLatin1(Id::toolbar));
    setWindowTitle(tr("Toolbar"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Made afresh for each request, so its check marks match the items shown at that moment.
        QMenu* menu = makeCustomizationMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(mapToGlobal(at));
    });

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("toolbarContent"));
    m_content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_grid = new QGridLayout(m_content);
    m_grid->setContentsMargins(4, 2, 4, 2);
    m_grid->setHorizontalSpacing(12);
    auto section = [this](int column) {
        auto* widget = new QWidget(m_content);
        auto* row = new QHBoxLayout(widget);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        m_grid->addWidget(widget, 0, column);
        return row;
    };
    m_left = section(0);
    m_centre = section(1);
    m_right = section(2);
    // The outer columns share the spare width equally and the middle one takes none. Together with
    // the equal minimum widths from balanceSides(), this keeps the centre group in the middle.
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(2, 1);
    addWidget(m_content);

    // Each advisory indicator shows and hides itself with its count.
    connect(&document, &Document::itemsChanged, this, &Toolbar::validateItems);
    connect(&document, &Document::selectionManagerChanged, this, &Toolbar::validateItems);
    if (DocumentTabBarManager* tabs = tabBarManager(document))
        connect(tabs, &DocumentTabBarManager::selectedTabChanged, this, &Toolbar::validateItems);
    // "Add Source" follows the sheets the window can present.
    connect(document.sheetsManager(), &DocumentSheetsManager::presentableTypesChanged, this, &Toolbar::validateItems);

    // Comes last, since rebuild() fills the three rows made above.
    setItemIdentifiers(defaultToolbarItemIdentifiers());
}

Toolbar::~Toolbar() = default;

void Toolbar::setItemIdentifiers(const QStringList& identifiers)
{
    m_identifiers = identifiers;
    rebuild();
}

QWidget* Toolbar::itemWidget(const QString& identifier) const
{
    for (const auto& [id, widget] : m_items)
        if (id == identifier && widget)
            return widget;
    return nullptr;
}

void Toolbar::validateItems()
{
    // Only items of the plain button kind are touched. The feedback and assistant buttons are
    // enabled by whether their action is set, which the document does not decide.
    for (const auto& [identifier, widget] : m_items)
        if (const auto description = toolbarItemDescription(identifier);
            widget && description && description->kind == ToolbarItemKind::button)
            widget->setEnabled(isToolbarItemEnabled(identifier, m_document));
}

void Toolbar::rebuild()
{
    // takeAt() gives up only the layout item, so the widget is deleted separately; a stretch has
    // none, and deleting null does nothing. The widgets go at once, so a rebuild must not be
    // started from inside an item's own handler.
    for (QHBoxLayout* row : {m_left, m_centre, m_right})
        while (QLayoutItem* item = row->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    m_items.clear();
    m_advisoryItems.clear();

    const QSet<QString> centred = centeredToolbarItemIdentifiers();
    const auto isCentred = [&](const QString& identifier) { return centred.contains(identifier); };
    // The centre group runs from the first centred identifier to the last, and whatever stands
    // between them joins it. With centred items at 3 and 5 in a list of 8, 0 to 2 go left, 3 to 5
    // to the centre, and 6 and 7 right.
    const auto first = std::find_if(m_identifiers.cbegin(), m_identifiers.cend(), isCentred);
    const auto last = std::find_if(m_identifiers.crbegin(), m_identifiers.crend(), isCentred);
    const qsizetype firstCentred = first == m_identifiers.cend() ? m_identifiers.size() : first - m_identifiers.cbegin();
    // Turns the reverse iterator into a forward index: with 8 items and the last centred one at 5,
    // crend() - last is 6, less 1 is 5. With no centred item, firstCentred is the list's size and
    // everything goes left.
    const qsizetype lastCentred = last == m_identifiers.crend() ? -1 : m_identifiers.crend() - last - 1;

    for (qsizetype index = 0; index < m_identifiers.size(); ++index) {
        const QString& identifier = m_identifiers[index];
        QHBoxLayout* row = index < firstCentred ? m_left : index <= lastCentred ? m_centre : m_right;
        if (isFlexibleSpace(identifier)) {
            row->addStretch(1);
            continue;
        }
        // An unknown identifier, or one whose manager the document lacks, gives no widget and is
        // passed over. It stays in m_identifiers, so the menu still shows it as checked.
        if (QWidget* widget = makeItem(identifier)) {
            row->addWidget(widget);
            m_items.emplace_back(identifier, widget);
        }
    }
    validateItems();
    // Measured only once all the items are in their rows, as the size hints depend on them.
    balanceSides();
}

// The two outer columns are made equally wide, so that the middle group sits
// in the middle of the window.
void Toolbar::balanceSides()
{
    // If the left group asks for 120 and the right for 200, both columns get at least 200.
    const int width = std::max(m_left->sizeHint().width(), m_right->sizeHint().width());
    m_grid->setColumnMinimumWidth(0, width);
    m_grid->setColumnMinimumWidth(2, width);
}

QWidget* Toolbar::makeItem(const QString& identifier)
{
    const std::optional<ToolbarItemDescription> description = toolbarItemDescription(identifier);
    if (!description)
        return nullptr;
    QWidget* widget = nullptr;
    switch (description->kind) {
    case ToolbarItemKind::button:
        widget = new ToolbarButton(identifier, description->symbol, symbolSize, buttonAction(m_document, identifier),
                                   true, m_content);
        break;
    case ToolbarItemKind::statusBar:
        if (DocumentActivityCenterManager* centre = activityCenterManager(m_document))
            widget = new StatusBar(*centre, m_content);
        break;
    case ToolbarItemKind::advisoryIndicator:
        if (auto* centre = m_document.manager<DocumentAdvisoryCenterManager>()) {
            // Relies on toolbarItemDescription() giving a category for every item of this kind.
            widget = new AdvisoryIndicator(m_document, *centre, *description->category, m_content);
            m_advisoryItems[*description->category] = widget;
        }
        break;
    case ToolbarItemKind::feedback:
        widget = new ToolbarButton(identifier, QStringLiteral("bubble.left"), symbolSize, {}, bool(m_openFeedback), m_content);
        // The action is read at the time of the click, so one set later needs no new connection.
        // The button passes itself as the anchor; the connection ends with it, so the captured
        // pointer is valid whenever the handler runs.
        connect(static_cast<ToolbarButton*>(widget), &QToolButton::clicked, this, [this, widget] {
            if (m_openFeedback)
                m_openFeedback(widget);
        });
        // Remembered so that the setters can reach the button. The update then restores the
        // progress or recording state that the previous widget was showing.
        m_feedbackButton = widget;
        updateFeedbackItem();
        break;
    case ToolbarItemKind::assistant:
        widget = new ToolbarButton(identifier, m_assistantSymbol, symbolSize, {}, bool(m_openAssistant), m_content);
        widget->setObjectName(QStringLiteral("lightningFilterButton"));
        // Always shows the panel, never toggles it: a click while it is open
        // first closes it (the click lands outside it), then shows it again.
        connect(static_cast<ToolbarButton*>(widget), &QToolButton::clicked, this, [this] {
            if (m_openAssistant)
                m_openAssistant();
        });
        m_assistantButton = widget;
        updateAssistantItem();
        break;
    case ToolbarItemKind::flexibleSpace:
        break;
    }
    // The feedback tooltip depends on the button's state and has just been set by
    // updateFeedbackItem(); the fixed text would overwrite it.
    if (widget && !description->toolTip.isEmpty() && description->kind != ToolbarItemKind::feedback)
        widget->setToolTip(description->toolTip);
    // An icon alone gives assistive technology nothing to read, so the menu title stands in unless
    // the widget already has a name.
    if (widget && widget->accessibleName().isEmpty())
        widget->setAccessibleName(menuTitle(identifier));
    return widget;
}

// An empty function disables the button. The reason then serves as its tooltip, except while an
// upload or a recording has a text of its own.
void Toolbar::setFeedbackAction(std::function<void(QWidget* anchor)> open, const QString& unavailableReason)
{
    m_openFeedback = std::move(open);
    m_feedbackUnavailableReason = unavailableReason;
    updateFeedbackItem();
}

void Toolbar::setAssistantAction(std::function<void()> open)
{
    m_openAssistant = std::move(open);
    updateAssistantItem();
}

// Takes effect even while the assistant item is off the toolbar: the fields keep the symbol and
// tint, and makeItem() applies them when the item is next made.
void Toolbar::setAssistantImage(const QString& symbol, const QColor& tint)
{
    m_assistantSymbol = symbol;
    m_assistantTint = tint;
    updateAssistantItem();
}

void Toolbar::updateAssistantItem()
{
    auto* button = static_cast<ToolbarButton*>(m_assistantButton.data());
    if (!button)
        return;
    button->setEnabled(bool(m_openAssistant));
    button->setToolTip(tr("Open Intelligence Panel..."));
    button->setImage(m_assistantSymbol, m_assistantTint);
}

// An empty value ends the upload display; 0.0 still counts as an upload that is running.
void Toolbar::setFeedbackProgress(std::optional<double> fraction)
{
    m_feedbackProgress = fraction;
    updateFeedbackItem();
}

void Toolbar::setFeedbackRecording(bool recording)
{
    m_feedbackRecording = recording;
    updateFeedbackItem();
}

void Toolbar::updateFeedbackItem()
{
    auto* button = static_cast<ToolbarButton*>(m_feedbackButton.data());
    if (!button)
        return;
    button->setEnabled(bool(m_openFeedback));
    // An upload comes before a recording, and a recording before the resting look, so the order of
    // these checks decides what shows when both are set.
    if (m_feedbackProgress) {
        button->setPicture(progressRing(*m_feedbackProgress, button->iconSize(), button->palette(), button->devicePixelRatioF()));
        button->setToolTip(tr("Uploading feedback\u2026"));
        return;
    }
    // Drops the ring left by an earlier upload before a symbol is set again.
    button->setPicture({});
    if (m_feedbackRecording) {
        button->setImage(QStringLiteral("record.circle.fill"), QColor(0xFF, 0x3B, 0x30));
        button->setToolTip(tr("Stop Recording"));
    } else {
        button->setImage(QStringLiteral("bubble.left"));
        button->setToolTip(m_openFeedback ? tr("Feedback") : m_feedbackUnavailableReason);
    }
}

void Toolbar::setItemShown(const QString& identifier, bool shown)
{
    QStringList identifiers = m_identifiers;
    if (!shown) {
        identifiers.removeAll(identifier);
        setItemIdentifiers(identifiers);
        return;
    }
    // Already shown, so it keeps its place and is not added twice.
    if (identifiers.contains(identifier))
        return;
    // Before the first shown item that follows it in the default order.
    const QStringList defaults = defaultToolbarItemIdentifiers();
    // With defaults A, B, C, D and only A and D shown, adding B gives place 1; D, at 3, is the
    // first beyond it, so B goes between them. If nothing follows, the item goes at the end. A
    // shown item missing from the defaults has index -1 and is passed over.
    const qsizetype place = defaults.indexOf(identifier);
    qsizetype at = identifiers.size();
    for (qsizetype index = 0; index < identifiers.size(); ++index)
        if (defaults.indexOf(identifiers[index]) > place) {
            at = index;
            break;
        }
    identifiers.insert(at, identifier);
    setItemIdentifiers(identifiers);
}

QMenu* Toolbar::makeCustomizationMenu(QWidget* parent)
{
    auto* menu = new QMenu(tr("Customize Toolbar"), parent);
    menu->setObjectName(QStringLiteral("toolbarCustomizationMenu"));
    for (const QString& identifier : allowedToolbarItemIdentifiers()) {
        if (isFlexibleSpace(identifier))
            continue;
        QAction* action = menu->addAction(menuTitle(identifier));
        action->setObjectName(identifier);
        action->setCheckable(true);
        action->setChecked(m_identifiers.contains(identifier));
        // Connected after setChecked(), which would otherwise emit toggled and run setItemShown()
        // while the menu is still being built.
        connect(action, &QAction::toggled, this, [this, identifier](bool on) { setItemShown(identifier, on); });
    }
    menu->addSeparator();
    QAction* restore = menu->addAction(tr("Restore Default Toolbar"));
    restore->setObjectName(QStringLiteral("restoreDefaultToolbar"));
    // Replaces the whole list, so the default order comes back as well as the default items.
    connect(restore, &QAction::triggered, this, [this] { setItemIdentifiers(defaultToolbarItemIdentifiers()); });
    return menu;
}

} // namespace vorn
