/*
 * Builds the navigator pane once, in the constructor, and afterwards only switches parts of it on
 * and off. Signals from the document's managers and the used sources model lead to three update
 * methods, for the empty state, the used sources and the import entries. Each of them reads the
 * present state afresh and takes nothing from the signal, so they may run in any order and as
 * often as wanted. The document is held weakly, and the methods that reach for it check that it is
 * still there.
 */
#include "VornTrevani/SidebarViews/DocumentNavigatorView.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Import/ImportSheetRequests.h"
#include "VornTrevani/Sidebar/UsedSourcesModel.h"
#include "VornTrevani/SidebarViews/ProjectOutlineView.h"
#include "VornTrevani/SidebarViews/UsedSourcesView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

DocumentNavigatorView::DocumentNavigatorView(Document& document, ProjectOutline::AddFiles addFiles, QWidget* parent)
    : QWidget(parent)
    , m_document(&document)
{
    setObjectName(QStringLiteral("DocumentNavigator"));
    // The outline comes first because its view is built on a reference to it.
    m_outline = new ProjectOutline(document, std::move(addFiles), this);
    m_outlineView = new ProjectOutlineView(*m_outline, this);
    if (DocumentLayoutManager* layout = document.layoutManager())
        layout->sidebarNavigationView = m_outlineView;

    // The empty state lies over everything, centred in the whole navigator
    // (placed by resizeEvent, outside the layout).
    m_emptyState = makeEmptyState();

    // The sources used before, under the outline.
    m_usedSources = new UsedSourcesModel(document, this);
    m_usedSourcesTitle = new QLabel(tr("Used Sources"), this);
    m_usedSourcesTitle->setForegroundRole(QPalette::PlaceholderText);
    m_usedSourcesTitle->setContentsMargins(8, 6, 0, 2);
    m_usedSourcesView = new UsedSourcesView(*m_usedSources, this);
    m_usedSourcesView->setMaximumHeight(120);
    // Only the double-click signal moves the focus; a frame made in another way from the list
    // leaves the keyboard where it is.
    connect(m_usedSourcesView, &UsedSourcesView::frameCreatedByDoubleClick, this, &DocumentNavigatorView::focusCanvas);

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    // The add bar: 24 high, 8 in from both sides.
    m_addButton = makeAddButton();
    auto* addBar = new QHBoxLayout;
    addBar->setContentsMargins(8, 4, 8, 4);
    addBar->addWidget(m_addButton);
    addBar->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The outline alone has a stretch factor, so it takes the height the other rows leave, and
    // gets it back when the used sources are hidden.
    layout->addWidget(m_outlineView, 1);
    layout->addWidget(m_usedSourcesTitle);
    layout->addWidget(m_usedSourcesView);
    layout->addWidget(separator);
    layout->addLayout(addBar);

    connect(document.itemsManager(), &DocumentItemsManager::visibleItemsChanged, this,
        &DocumentNavigatorView::updateEmptyState);
    connect(m_usedSources, &QAbstractItemModel::modelReset, this, &DocumentNavigatorView::updateUsedSources);
    connect(m_usedSources, &QAbstractItemModel::rowsInserted, this, &DocumentNavigatorView::updateUsedSources);
    connect(m_usedSources, &QAbstractItemModel::rowsRemoved, this, &DocumentNavigatorView::updateUsedSources);
    connect(document.sheetsManager(), &DocumentSheetsManager::presentableTypesChanged, this,
        &DocumentNavigatorView::updateImportEnabled);
    // The earlier connection belongs to one sheets manager object, so it is made again on the one
    // the document has now. UniqueConnection keeps a repeated signal from connecting the same
    // manager twice; it can do so because the slot is a member function, as a lambda could not be
    // matched. The state is then read again, since the new manager may present other sheets.
    connect(&document, &Document::managersReplaced, this, [this] {
        if (m_document)
            connect(m_document->sheetsManager(), &DocumentSheetsManager::presentableTypesChanged, this,
                &DocumentNavigatorView::updateImportEnabled, Qt::UniqueConnection);
        updateImportEnabled();
    });
    // The signals above tell of changes only, so the first state is set by hand. This has to
    // follow makeEmptyState() and makeAddButton(), which create the widgets and the action that
    // these calls touch.
    updateEmptyState();
    updateUsedSources();
    updateImportEnabled();
    // Sibling widgets stack in the order they are made, so the rows created after the empty state
    // would otherwise lie over it.
    m_emptyState->raise();
}

void DocumentNavigatorView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize size = m_emptyState->sizeHint();
    // Centred by hand: a navigator 240 wide with a hint of 140 puts the left edge at 50. Where the
    // pane is narrower than the hint the offset turns negative (100 wide gives -20), so both sides
    // are cut alike.
    m_emptyState->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

// "No Frames or Charts" with its Import Data link.
QWidget* DocumentNavigatorView::makeEmptyState()
{
    auto* emptyState = new QWidget(this);
    emptyState->setObjectName(QStringLiteral("NavigatorEmptyState"));
    auto* emptyTitle = new QLabel(tr("No Frames or Charts"), emptyState);
    QFont titleFont = emptyTitle->font();
    titleFont.setWeight(QFont::DemiBold);
    emptyTitle->setFont(titleFont);
    emptyTitle->setForegroundRole(QPalette::PlaceholderText);
    auto* importLink = new QPushButton(tr("Import Data"), emptyState);
    importLink->setObjectName(QStringLiteral("NavigatorImportData"));
    importLink->setFlat(true);
    importLink->setCursor(Qt::PointingHandCursor);
    importLink->setForegroundRole(QPalette::Link);
    QPalette linkPalette = importLink->palette();
    // A push button's label is drawn in the ButtonText role, so the link colour is copied there;
    // the foreground role alone need not reach the label.
    linkPalette.setColor(QPalette::ButtonText, linkPalette.color(QPalette::Link));
    importLink->setPalette(linkPalette);
    // Kept so that updateImportEnabled() can switch the link together with the menu's New Frame.
    m_importLink = importLink;
    connect(importLink, &QPushButton::clicked, this, &DocumentNavigatorView::newFrame);
    auto* emptyLayout = new QVBoxLayout(emptyState);
    emptyLayout->setSpacing(4);
    emptyLayout->addWidget(emptyTitle, 0, Qt::AlignHCenter);
    emptyLayout->addWidget(importLink, 0, Qt::AlignHCenter);
    return emptyState;
}

// The "+" with New Frame and New Folder.
QToolButton* DocumentNavigatorView::makeAddButton()
{
    m_addMenu = new QMenu(this);
    m_addMenu->setObjectName(QStringLiteral("NavigatorAddMenu"));
    m_newFrameAction = m_addMenu->addAction(tr("New Frame"), this, &DocumentNavigatorView::newFrame);
    m_addMenu->addSeparator();
    m_addMenu->addAction(tr("New Folder"), this, &DocumentNavigatorView::newFolder);
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("NavigatorAddButton"));
    button->setIcon(symbolIcon(QStringLiteral("plus"), palette().color(QPalette::ButtonText)));
    button->setAccessibleName(tr("Add"));
    button->setToolTip(tr("Add"));
    button->setAutoRaise(true);
    button->setFixedSize(24, 24);
    // The menu opens just under the button, its left edges aligned, or just
    // above it where the screen ends (the bar sits at the window's foot).
    // Not the tool button's own menu: that would draw a menu arrow beside
    // the plus.
    connect(button, &QToolButton::clicked, this, [this, button] {
        const QSize size = m_addMenu->sizeHint();
        QPoint at = button->mapToGlobal(QPoint(0, button->height() + 4));
        // The available geometry leaves out panels and docks. With the button's top at 1000, a
        // menu 60 high and the area ending at 1055, the menu would start at 1028 and end at 1088,
        // so it opens at 936 instead, its foot 4 above the button.
        if (const QScreen* screen = button->screen(); screen && at.y() + size.height() > screen->availableGeometry().bottom())
            at = button->mapToGlobal(QPoint(0, -4 - size.height()));
        m_addMenu->popup(at);
    });
    return button;
}

// Nothing is deleted by hand: the child widgets were made with this view as their parent, and Qt
// destroys them with it.
DocumentNavigatorView::~DocumentNavigatorView() = default;

void DocumentNavigatorView::newFrame()
{
    // Asked again here although the menu entry and the link are disabled in that case, because
    // this method is public and can be called without either.
    if (m_document && m_document->sheetsManager()->canPresent<SourceImportItem>())
        m_document->sheetsManager()->request(SourceImportItem());
}

void DocumentNavigatorView::newFolder()
{
    // The empty optional is written out to name no parent folder.
    m_outline->createFolder(std::optional<Uuid>());
}

void DocumentNavigatorView::updateEmptyState()
{
    // A document that is gone counts as empty, and the test for it comes first so that the manager
    // is not reached through a null pointer.
    const bool empty = !m_document || m_document->itemsManager()->visibleItems().empty();
    m_emptyState->setVisible(empty);
}

void DocumentNavigatorView::updateUsedSources()
{
    // The title and the list show and hide as a pair, so no heading is left standing over nothing.
    const bool any = m_usedSources->rowCount() > 0;
    m_usedSourcesTitle->setVisible(any);
    m_usedSourcesView->setVisible(any);
}

void DocumentNavigatorView::updateImportEnabled()
{
    const bool can = m_document && m_document->sheetsManager()->canPresent<SourceImportItem>();
    m_newFrameAction->setEnabled(can);
    m_importLink->setEnabled(can);
}

void DocumentNavigatorView::focusCanvas()
{
    // A document that is gone, a missing layout manager and a canvas that is null or no widget all
    // end the same way: the focus stays where it was.
    DocumentLayoutManager* layout = m_document ? m_document->layoutManager() : nullptr;
    if (auto* canvas = layout ? qobject_cast<QWidget*>(layout->canvasView.data()) : nullptr)
        canvas->setFocus();
}

} // namespace vorn
