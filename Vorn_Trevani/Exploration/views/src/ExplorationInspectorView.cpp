/*
 * Shows the settings panel for the selected chart item or element, an override widget in its
 * place, or a line saying that no chart is selected. hostedPanel builds a panel on first use and
 * keeps it under an integer key; each way of showing one hands it the delegate, points it at its
 * subject and ends in reveal, which hides the others. When no panel fits, the show methods return
 * false and leave the display as it was. Panels and override are pages of one stacked layout, so a
 * panel can change beneath the override. The preview lock lies outside the layouts and is placed
 * by hand.
 */
#include "VornTrevani/ExplorationViews/ExplorationInspectorView.h"

#include "VornTrevani/ChartInspectorViews/ChoiceInputs.h"
#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartPanelsViews/AnnotationComponentInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/AnnotationItemInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/AnnotationLabelInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/AreaMarkInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/AxisItemInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/AxisPartInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/BackgroundInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/ImageItemInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/BarMarkInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/CellMarkInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/GridInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/LegendItemInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/LegendPartInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/LineMarkInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/MarkLabelsInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/PointMarkInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/RectItemInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/TextItemInspectorPanel.h"

#include "VornTrevani/ChartPanels/ElementId.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace vorn {

using namespace chart;

namespace {

// The panel of a kind, or none while the kind has none.
std::unique_ptr<panels::InspectorPanel> makePanel(ChartItemKind kind)
{
    // A kind that ends in the default gets no panel: hostedPanel passes the null on and
    // showItemPanel returns false. A new kind needs a case here before it can be inspected.
    switch (kind) {
    case ChartItemKind::bar:
        return std::make_unique<panels::BarMarkInspectorPanel>();
    case ChartItemKind::area:
        return std::make_unique<panels::AreaMarkInspectorPanel>();
    case ChartItemKind::cell:
        return std::make_unique<panels::CellMarkInspectorPanel>();
    case ChartItemKind::line:
        return std::make_unique<panels::LineMarkInspectorPanel>();
    case ChartItemKind::point:
        return std::make_unique<panels::PointMarkInspectorPanel>();
    case ChartItemKind::legend:
        return std::make_unique<panels::LegendItemInspectorPanel>();
    case ChartItemKind::rect:
        return std::make_unique<panels::RectItemInspectorPanel>();
    case ChartItemKind::annotation:
        return std::make_unique<panels::AnnotationItemInspectorPanel>();
    case ChartItemKind::axis:
        return std::make_unique<panels::AxisItemInspectorPanel>();
    case ChartItemKind::text:
        return std::make_unique<panels::TextItemInspectorPanel>();
    case ChartItemKind::image:
        return std::make_unique<panels::ImageItemInspectorPanel>();
    default:
        return nullptr;
    }
}

} // namespace

ExplorationInspectorView::ExplorationInspectorView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExplorationInspector"));
    // The font sections' list of families is read from the system off the
    // main thread, before the first text or label panel asks for it.
    inspector::prewarmFontFamilyNames();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The header 10 below the top and 12 in from the sides, then 10 further
    // down a hairline that parts it from what it heads.
    m_header = new QVBoxLayout;
    m_header->setContentsMargins(12, 10, 12, 0);
    layout->addLayout(m_header);
    layout->addSpacing(10);
    m_separator = new QFrame(this);
    m_separator->setObjectName(QStringLiteral("ExplorationInspectorHeaderSeparator"));
    m_separator->setFrameShape(QFrame::HLine);
    m_separator->setFrameShadow(QFrame::Plain);
    m_separator->setFixedHeight(1);
    m_separator->setForegroundRole(QPalette::Mid);
    layout->addWidget(m_separator);
    auto* body = new QWidget(this);
    m_bodyArea = body;
    // One page shows at a time: the panel area, added below, or the widget given to
    // setOverrideWidget.
    m_body = new QStackedLayout(body);
    m_panelArea = new QWidget(body);
    auto* area = new QVBoxLayout(m_panelArea);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    auto* empty = new QWidget(m_panelArea);
    auto* panelLayout = new QVBoxLayout(empty);
    panelLayout->setContentsMargins(12, 24, 12, 12);
    m_emptyLabel = new QLabel(tr("No chart selected"), empty);
    m_emptyLabel->setObjectName(QStringLiteral("ExplorationInspectorEmptyState"));
    m_emptyLabel->setAlignment(Qt::AlignHCenter);
    m_emptyLabel->setForegroundRole(QPalette::PlaceholderText);
    panelLayout->addWidget(m_emptyLabel);
    area->addWidget(empty);
    m_scroll = new QScrollArea(m_panelArea);
    m_scroll->setObjectName(QStringLiteral("ExplorationInspectorPanels"));
    // The section stack follows the width of the area. With the horizontal bar off, anything wider
    // than the area could not be scrolled into view.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panels' controls are the stops: the area itself would be one that
    // shows nothing. It still scrolls to each control Tab reaches.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_sectionStack = new QWidget;
    auto* stack = new QVBoxLayout(m_sectionStack);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // The stretch must stay the last entry: it pushes the sections to the top, and hostedPanel
    // inserts before it.
    stack->addStretch(1);
    m_scroll->setWidget(m_sectionStack);
    m_scroll->hide();
    area->addWidget(m_scroll, 1);
    m_body->addWidget(m_panelArea);
    layout->addWidget(body, 1);
    updateEmptyState();

    // Painted in the window's colour, so nothing below shows through.
    m_previewLock = new QWidget(this);
    m_previewLock->setObjectName(QStringLiteral("ExplorationInspectorPreviewLock"));
    m_previewLock->setAutoFillBackground(true);
    m_previewLock->setBackgroundRole(QPalette::Window);
    auto* lockLayout = new QVBoxLayout(m_previewLock);
    lockLayout->setContentsMargins(16, 0, 16, 0);
    auto* lockLabel = new QLabel(tr("Panel disabled while preview is active"), m_previewLock);
    lockLabel->setObjectName(QStringLiteral("ExplorationInspectorPreviewLockText"));
    lockLabel->setWordWrap(true);
    lockLabel->setAlignment(Qt::AlignCenter);
    lockLabel->setForegroundRole(QPalette::PlaceholderText);
    lockLayout->addWidget(lockLabel);
    m_previewLock->hide();
}

void ExplorationInspectorView::setPreviewLocked(bool locked)
{
    // Placed before it is shown, so it does not appear at an old size. Raising puts it above
    // siblings added since.
    placePreviewLock();
    m_previewLock->setVisible(locked);
    if (locked)
        m_previewLock->raise();
}

void ExplorationInspectorView::placePreviewLock()
{
    // Over everything; but the shelves lie above it, so with them shown it
    // covers the header (and its separator) only.
    if (m_override && m_body->currentWidget() == m_override)
        m_previewLock->setGeometry(0, 0, width(), m_bodyArea->geometry().top());
    else
        m_previewLock->setGeometry(rect());
}

bool ExplorationInspectorView::isPreviewLocked() const
{
    // Asks whether the lock was hidden explicitly. isVisible would also say no while the inspector
    // itself is not on screen, though the lock is set.
    return !m_previewLock->isHidden();
}

void ExplorationInspectorView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Activating the layout puts the body at its new place now; placePreviewLock reads that place
    // and would otherwise work with the old one.
    if (layout())
        layout()->activate();
    placePreviewLock();
}

ExplorationInspectorView::~ExplorationInspectorView()
{
    // The sections live in this view's tree; the panels go after them.
    delete m_scroll;
    // hostedPanel released these panels from their unique_ptr, so this is where they are freed.
    for (auto& [kind, hosted] : m_panels)
        delete hosted.panel;
}

panels::InspectorPanel* ExplorationInspectorView::currentPanel() const
{
    return m_current.data();
}

void ExplorationInspectorView::setPanelDelegate(panels::InspectorPanelDelegate* delegate)
{
    // Only stored here. A panel receives it when it is next shown, and one already on display
    // keeps what it has until then.
    m_delegate = delegate;
}

void ExplorationInspectorView::setOverrideWidget(QWidget* widget)
{
    // Setting the same widget again is a no-op, which spares it being taken out and put back.
    if (m_override == widget)
        return;
    if (m_override) {
        m_body->removeWidget(m_override);
        m_override->hide();
        // The old override leaves without a parent, so the view will not delete it; whoever holds
        // it must keep it or free it.
        m_override->setParent(nullptr);
    }
    m_override = widget;
    if (widget) {
        m_body->addWidget(widget);
        m_body->setCurrentWidget(widget);
        widget->show();
    } else {
        // The panel area comes back with whatever panel was last revealed or cleared, including
        // changes made while the override covered it.
        m_body->setCurrentWidget(m_panelArea);
    }
    updateEmptyState();
    // How much the lock covers depends on the override, so it is placed again here, and raised if
    // it is on.
    placePreviewLock();
    if (isPreviewLocked())
        m_previewLock->raise();
}

ExplorationInspectorView::HostedPanel* ExplorationInspectorView::hostedPanel(int key,
    const std::function<std::unique_ptr<panels::InspectorPanel>()>& make)
{
    // The key alone decides which panel comes back; make runs only if there is none under it yet.
    // A null from make is not stored, so the next call tries again.
    auto found = m_panels.find(key);
    if (found == m_panels.end()) {
        std::unique_ptr<panels::InspectorPanel> panel = make();
        if (!panel)
            return nullptr;
        HostedPanel hosted;
        hosted.sections = new QWidget(m_sectionStack);
        hosted.sections->setObjectName(QStringLiteral("InspectorPanelSections"));
        auto* column = new QVBoxLayout(hosted.sections);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (auto* section : panel->sections())
            column->addWidget(section);
        auto* stack = static_cast<QVBoxLayout*>(m_sectionStack->layout());
        // The last index is the stretch. With two panels hosted the count is 3, so the new
        // sections go in at 2, after those panels and before the stretch.
        stack->insertWidget(stack->count() - 1, hosted.sections);
        // Hidden until reveal, so building a panel does not show it beside the current one.
        hosted.sections->hide();
        hosted.panel = panel.release();
        found = m_panels.emplace(key, hosted).first;
    }
    return &found->second;
}

bool ExplorationInspectorView::showItemPanel(const ChartItem& item)
{
    // Items of one kind share a panel: selecting a second bar refreshes the first one's panel with
    // the new item.
    HostedPanel* hosted = hostedPanel(int(item.kind()), [&item] { return makePanel(item.kind()); });
    if (!hosted)
        return false;
    showPanel(*hosted, item);
    return true;
}

void ExplorationInspectorView::showPanel(HostedPanel& hosted, const ChartItem& item)
{
    // The delegate goes in before refresh, so the panel already has it while it reads the item.
    hosted.panel->setDelegate(m_delegate);
    hosted.panel->refresh(item);
    reveal(hosted);
}

void ExplorationInspectorView::reveal(HostedPanel& hosted)
{
    // Panels are compared by address within m_panels, so hosted must be the stored entry and not a
    // copy of it.
    for (auto& [kind, other] : m_panels)
        if (&other != &hosted)
            other.sections->hide();
    hosted.sections->show();
    m_current = hosted.panel;
    // Set before updateEmptyState, which reads it. The current page is left alone, so an override
    // stays in front.
    m_hasSectionContent = true;
    m_scroll->show();
    updateEmptyState();
}

bool ExplorationInspectorView::showAxisTitlePanel(const AxisItem& axis)
{
    // An axis's title is text: the text items' panel shows it.
    HostedPanel* hosted = hostedPanel(int(ChartItemKind::text), [] { return makePanel(ChartItemKind::text); });
    if (!hosted)
        return false;
    hosted->panel->setDelegate(m_delegate);
    // The key is the one for text items, so one panel serves both and the cast holds.
    // showAxisLabel takes the place of refresh, as the subject is an axis and not a text item.
    static_cast<panels::TextItemInspectorPanel*>(hosted->panel)->showAxisLabel(axis);
    reveal(*hosted);
    return true;
}

bool ExplorationInspectorView::showElementPanel(const std::string&, const std::string& id)
{
    // The id says what is selected, whichever type the page or the outline
    // reports for it; the chart says whose part it is.
    if (!m_delegate || !m_delegate->liveChart())
        return false;
    // The element panels come after every kind of item.
    constexpr int labelsKey = 1000;
    // These keys share m_panels with the item kinds, so each must stand for one panel type only:
    // the casts below trust the key to tell the type.
    constexpr int gridKey = 1001;
    constexpr int legendPartKey = 1002;
    constexpr int axisPartKey = 1003;
    constexpr int annotationLineKey = 1004;
    constexpr int annotationLabelKey = 1005;
    constexpr int backgroundKey = 1006;
    const panels::ElementId element = panels::parseElementId(id);
    if (element.kind == panels::ElementIdKind::grid) {
        // The result is not tested for null here or below, because these factories use
        // make_unique, which never returns null. A factory that could return null would need the
        // test.
        HostedPanel* hosted = hostedPanel(gridKey, [] { return std::make_unique<panels::GridInspectorPanel>(); });
        hosted->panel->setDelegate(m_delegate);
        static_cast<panels::GridInspectorPanel*>(hosted->panel)->configure(id);
        reveal(*hosted);
        return true;
    }
    // An annotation's line ("<annotation>::comp::<key>") and its label.
    if (element.kind == panels::ElementIdKind::annotationLine
        && panels::annotationLineTarget(*m_delegate->liveChart(), id)) {
        HostedPanel* hosted =
            hostedPanel(annotationLineKey, [] { return std::make_unique<panels::AnnotationComponentInspectorPanel>(); });
        hosted->panel->setDelegate(m_delegate);
        static_cast<panels::AnnotationComponentInspectorPanel*>(hosted->panel)->configure(id);
        reveal(*hosted);
        return true;
    }
    // Decided by looking the id up in the chart, not by its parsed kind, so it has to come before
    // the test that turns away everything but parts.
    if (panels::annotationLabelTarget(*m_delegate->liveChart(), id)) {
        HostedPanel* hosted =
            hostedPanel(annotationLabelKey, [] { return std::make_unique<panels::AnnotationLabelInspectorPanel>(); });
        hosted->panel->setDelegate(m_delegate);
        static_cast<panels::AnnotationLabelInspectorPanel*>(hosted->panel)->configure(id);
        reveal(*hosted);
        return true;
    }
    if (element.kind == panels::ElementIdKind::background) {
        HostedPanel* hosted =
            hostedPanel(backgroundKey, [] { return std::make_unique<panels::BackgroundInspectorPanel>(); });
        hosted->panel->setDelegate(m_delegate);
        static_cast<panels::BackgroundInspectorPanel*>(hosted->panel)->configure();
        reveal(*hosted);
        return true;
    }
    // Below this point element.part is dereferenced, so ids of other kinds must not get past.
    if (element.kind != panels::ElementIdKind::part)
        return false;
    const ChartItem* owner = nullptr;
    // The owner's type decides what the part means. The pointer leads into the live chart's items
    // and is used only within this call.
    for (const ChartItem& item : m_delegate->liveChart()->items)
        if (item.id() == element.itemId) {
            owner = &item;
            break;
        }
    if (!owner)
        return false;
    if (owner->as<LegendItem>() && panels::isLegendPart(*element.part)) {
        HostedPanel* hosted =
            hostedPanel(legendPartKey, [] { return std::make_unique<panels::LegendPartInspectorPanel>(); });
        hosted->panel->setDelegate(m_delegate);
        static_cast<panels::LegendPartInspectorPanel*>(hosted->panel)->configure(id);
        reveal(*hosted);
        return true;
    }
    // An axis's line or ticks; its title ("::label") is the text panel's.
    if (owner->as<AxisItem>()
        && (*element.part == panels::ElementPart::line || *element.part == panels::ElementPart::ticks)) {
        HostedPanel* hosted = hostedPanel(axisPartKey, [] { return std::make_unique<panels::AxisPartInspectorPanel>(); });
        hosted->panel->setDelegate(m_delegate);
        static_cast<panels::AxisPartInspectorPanel*>(hosted->panel)->configure(id);
        reveal(*hosted);
        return true;
    }
    // A mark's data labels ("<mark>::labels").
    const auto* label = *element.part == panels::ElementPart::labels ? panels::labelOf(*owner) : nullptr;
    // There are two ways to have no labels: a null pointer, when the part is not labels or labelOf
    // finds none for the item, and an empty value behind the pointer. An axis's "::label" id also
    // ends here with false.
    if (!label || !label->has_value())
        return false;
    HostedPanel* hosted = hostedPanel(labelsKey, [] { return std::make_unique<panels::MarkLabelsInspectorPanel>(); });
    // This panel is refreshed with the whole mark, while the other element panels are configured,
    // mostly by id.
    showPanel(*hosted, *owner);
    return true;
}

void ExplorationInspectorView::clearPanels()
{
    m_hasSectionContent = false;
    m_current = nullptr;
    // The panels are only hidden and stay in m_panels, so the next selection reuses them. An
    // override is not touched.
    for (auto& [kind, hosted] : m_panels)
        hosted.sections->hide();
    m_scroll->hide();
    updateEmptyState();
}

bool ExplorationInspectorView::showsEmptyState() const
{
    // An override counts as content even when no panel has been revealed.
    return !m_override && !m_hasSectionContent;
}

void ExplorationInspectorView::updateEmptyState()
{
    // The label's parent is switched, not the label, so its margins of 24 above and 12 below go
    // too and leave no gap over the panels.
    m_emptyLabel->parentWidget()->setVisible(showsEmptyState());
}

} // namespace vorn
