#include "VornTrevani/WindowViews/DocumentViewController.h"

#include "VornTrevani/Platform/PersistedLayout.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Editor/VornEditorSchema.h"
#include "VornTrevani/InspectorViews/Inspector.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/SidebarViews/SidebarView.h"
#include "VornTrevani/WindowViews/DocumentBodyView.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QSettings>
#include <QSplitter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace vorn {

SplitViewItem::SplitViewItem(QSplitter& splitter, QWidget& pane, int preferredWidth, QObject* parent)
    : CollapsiblePane(parent)
    , m_splitter(&splitter)
    , m_pane(&pane)
    , m_preferredWidth(preferredWidth)
{
    connect(&splitter, &QSplitter::splitterMoved, this, [this] { emit collapsedChanged(); });
    // Every change of the pane's width (the splitter's layout, a drag, a
    // slide, a restored layout) is followed.
    pane.installEventFilter(this);
}

bool SplitViewItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pane && event->type() == QEvent::Resize)
        followWidth();
    return CollapsiblePane::eventFilter(watched, event);
}

void SplitViewItem::followWidth()
{
    if (!m_splitter || !m_pane)
        return;
    // A shut pane shows nothing, so none of its controls may take the
    // keyboard (Tab would stop on them unseen) or be read out as there. A
    // pane on its way open is enabled at once: what opened it (the
    // navigator's key) gives it the keyboard before it has its width.
    const bool shown = !isCollapsed();
    if (m_pane->isEnabled() != shown)
        m_pane->setEnabled(shown);
}

bool SplitViewItem::isCollapsed() const
{
    if (m_animation && m_animation->state() == QAbstractAnimation::Running)
        return m_animatingToCollapsed;
    if (!m_splitter || !m_pane)
        return true;
    const int index = m_splitter->indexOf(m_pane);
    return index < 0 || m_splitter->sizes().value(index) == 0;
}

void SplitViewItem::setCollapsed(bool collapsed, bool animated)
{
    if (!m_splitter || !m_pane || collapsed == isCollapsed())
        return;
    const int width = collapsed ? 0 : m_preferredWidth;
    if (m_animation)
        m_animation->stop();
    if (!animated) {
        setPaneWidth(width);
        emit collapsedChanged();
        return;
    }
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(animationMilliseconds);
        m_animation->setEasingCurve(QEasingCurve::InOutQuad);
        connect(m_animation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { setPaneWidth(value.toInt()); });
        // The splitter snaps a pane narrower than its minimum shut; the
        // minimum is lifted while the pane slides and given back after.
        connect(m_animation, &QVariantAnimation::stateChanged, this,
                [this](QAbstractAnimation::State now, QAbstractAnimation::State) {
                    if (!m_pane)
                        return;
                    if (now == QAbstractAnimation::Running) {
                        m_paneMinimumWidth = m_pane->minimumWidth();
                        m_pane->setMinimumWidth(0);
                    } else if (now == QAbstractAnimation::Stopped) {
                        m_pane->setMinimumWidth(m_paneMinimumWidth);
                        // Observers that keep the layout see the width the
                        // slide ended at, not only the one it started from.
                        emit collapsedChanged();
                    }
                });
    }
    m_animatingToCollapsed = collapsed;
    const int index = m_splitter->indexOf(m_pane);
    m_animation->setStartValue(m_splitter->sizes().value(index));
    m_animation->setEndValue(width);
    m_animation->start();
    followWidth();
    emit collapsedChanged();
}

// The pane takes `width`; the body (the middle pane) gives or takes the difference.
void SplitViewItem::setPaneWidth(int width)
{
    if (!m_splitter || !m_pane)
        return;
    const int index = m_splitter->indexOf(m_pane);
    if (index < 0)
        return;
    QList<int> sizes = m_splitter->sizes();
    const int middle = 1;
    const int change = width - sizes[index];
    sizes[index] = width;
    sizes[middle] = qMax(0, sizes[middle] - change);
    m_splitter->setSizes(sizes);
    followWidth();
}

DocumentViewController::DocumentViewController(Document& document, DocumentWindowHost* host, QWidget* parent)
    : QWidget(parent)
    , m_document(&document)
{
    setObjectName(QStringLiteral("DocumentViewController"));
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(true);
    m_splitter->setHandleWidth(1);

    auto* sidebar = new SidebarView(document, m_splitter);
    sidebar->setMaximumWidth(paneMaximumWidth);
    m_body = new DocumentBodyView(document, host, m_splitter);
    // The inspector pane, its default content the frame inspector (another
    // view may stand in its place, DocumentInspectorViewController).
    auto* inspector = new DocumentInspectorViewController(new Inspector(document), m_splitter);
    m_inspector = inspector;
    inspector->setMaximumWidth(paneMaximumWidth);
    m_splitter->addWidget(sidebar);
    m_splitter->addWidget(m_body);
    m_splitter->addWidget(inspector);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setCollapsible(1, false);
    m_sidebarItem = new SplitViewItem(*m_splitter, *sidebar, paneMinimumWidth, this);
    m_inspectorItem = new SplitViewItem(*m_splitter, *inspector, paneMinimumWidth, this);
    if (DocumentLayoutManager* layout = document.layoutManager()) {
        layout->sidebarItem = m_sidebarItem;
        layout->inspectorItem = m_inspectorItem;
        layout->inspectorContainer = inspector;
    }

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    // Both side panes start collapsed, unless the user's layout is kept.
    m_splitter->setSizes({0, 1, 0});
    sidebar->setMinimumWidth(paneMinimumWidth);
    inspector->setMinimumWidth(paneMinimumWidth);
    if (const QString name = autosaveName(); !name.isEmpty()) {
        const QByteArray state = QSettings().value(name).toByteArray();
        if (!state.isEmpty())
            m_splitter->restoreState(state);
        connect(m_splitter, &QSplitter::splitterMoved, this, &DocumentViewController::saveLayout);
        connect(m_sidebarItem, &SplitViewItem::collapsedChanged, this, &DocumentViewController::saveLayout);
        connect(m_inspectorItem, &SplitViewItem::collapsedChanged, this, &DocumentViewController::saveLayout);
    }

    m_sidebarItem->followWidth();
    m_inspectorItem->followWidth();

    m_updateSchemasTimer.setSingleShot(true);
    m_updateSchemasTimer.setInterval(schemaDelayMs);
    connect(&m_updateSchemasTimer, &QTimer::timeout, this, &DocumentViewController::publishEditorSchemas);
    connect(&document, &Document::frameStateChanged, this, [this](const Uuid&, FrameChanges changes) {
        if (changes & (FrameChangeSets::nameDidChange | FrameChangeSets::previewDidUpdate | FrameChangeSets::dictionaryDidChange))
            scheduleSchemaUpdate();
    });
}

DocumentViewController::~DocumentViewController()
{
}

Document* DocumentViewController::document() const
{
    return m_document.data();
}

QString DocumentViewController::autosaveName() const
{
    if (!remembersLayouts() || !m_document)
        return {};
    return QStringLiteral("DocumentViewController") + m_document->idString().toUpper();
}

void DocumentViewController::saveLayout()
{
    if (const QString name = autosaveName(); !name.isEmpty())
        QSettings().setValue(name, m_splitter->saveState());
}

void DocumentViewController::scheduleSchemaUpdate()
{
    m_updateSchemasTimer.start();
}

void DocumentViewController::publishEditorSchemas()
{
    if (!m_document)
        return;
    VornEditorSchemaList schemas;
    for (const std::shared_ptr<DataFrame>& frame : m_document->frames())
        schemas.emplace_back(*frame);
    NotificationCenter::shared().post(NotificationNames::updateVornEditorSchemas(), this,
                                      {{NotificationKeys::vornEditorSchemas(), QVariant::fromValue(schemas)}});
}

} // namespace vorn
