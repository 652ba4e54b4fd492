/*
 * Builds the strip above a frame and keeps it in step with the document. A canvas header has a
 * title line over a tool line, a change history detail has a jump bar alone, and other containers
 * have just the tool line. Selection, canvas focus and palette changes end in updateColors(),
 * which reads the cached m_selectionType and m_isCanvasFirstResponder. Name, filter and source
 * changes come by signal and update their own controls. The lines must be built before the
 * connections are made, since the handlers use their widgets.
 */
#include "VornTrevani/FrameViewViews/DataFrameHeaderView.h"

#include "VornTrevani/ColumnOpsViews/FrameContextMenu.h"
#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/ControlsViews/EditableLabel.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Controls/KeyboardKey.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Document/DocumentServices.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/FrameViewViews/DataFrameHeaderViewPicker.h"
#include "VornTrevani/FrameViewViews/DataFrameIcon.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/SidebarViews/JumpBarControl.h"
#include "VornTrevani/Tabs/CanvasReveal.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Tabs/FramePageKinds.h"

#include <VornCore/Frame/FlowDataFrame.h>

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Posted by the canvas, with its document as the object and {"id": the
// item's UUID text}, to rename an element. Only this frame's document counts:
// two copies of a project hold frames with the same ids.
const NotificationName& renameCanvasElementName()
{
    static const NotificationName name(QStringLiteral("RenameCanvasElement"));
    return name;
}

// Side inset of the tool line and the detail row, and the gap on both sides of the tool line's
// dividers.
constexpr int margin = 9;

// A shortcut as this desktop writes it ("Ctrl+Shift+F"), for tooltips.
QString keyText(QKeyCombination keys)
{
    return QKeySequence(keys).toString(QKeySequence::NativeText);
}

// Qt paints the Window role behind a child widget only with autoFillBackground on, so both steps
// are needed. The palette is a changed copy of the widget's own, which keeps the other roles.
// Filling a child sends no PaletteChange to the header, so updateColors() does not set itself off
// again.
void fill(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

VerticalDivider* makeDivider(QWidget* parent)
{
    auto* divider = new VerticalDivider(parent);
    divider->setFixedWidth(1);
    divider->setFixedHeight(10);
    return divider;
}

// Blends channel by channel: a share of 0 gives base, 1 gives over. With white as base, black as
// over and a share of 0.14, each channel is 1 * 0.86 + 0 * 0.14 = 0.86, a light gray. Alpha is not
// passed on, so the result is opaque.
QColor mix(const QColor& base, const QColor& over, double share)
{
    return QColor::fromRgbF(float(base.redF() * (1 - share) + over.redF() * share),
        float(base.greenF() * (1 - share) + over.greenF() * share),
        float(base.blueF() * (1 - share) + over.blueF() * share));
}

} // namespace

namespace HeaderColors {
// These colors name the Active group outright, so they stay the same when the window becomes
// inactive. Whether a selection looks emphasized is decided in updateColors() by the canvas focus
// instead.
QColor textBackground(const QPalette& palette) { return palette.color(QPalette::Active, QPalette::Base); }
QColor selectedContentBackground(const QPalette& palette) { return palette.color(QPalette::Active, QPalette::Highlight); }
// For a selected frame while the canvas lacks the focus. Mixing toward the text color darkens a
// light palette and lightens a dark one, so the tint shows in both.
QColor unemphasizedSelectedContentBackground(const QPalette& palette)
{
    return mix(textBackground(palette), palette.color(QPalette::Active, QPalette::Text), 0.14);
}
QColor text(const QPalette& palette) { return palette.color(QPalette::Active, QPalette::Text); }
QColor alternateSelectedControlText(const QPalette& palette)
{
    return palette.color(QPalette::Active, QPalette::HighlightedText);
}
} // namespace HeaderColors

DataFrameHeaderView::DataFrameHeaderView(DataFrame& frame, ContainerType containerType, QWidget* parent)
    : DataFrameWidget(frame, parent)
    , m_containerType(containerType)
{
    setObjectName(QStringLiteral("CanvasElementHeader"));
    setAccessibleName(tr("Frame Header"));
    setFocusPolicy(Qt::ClickFocus);
    // The layout manager can be missing at this point; followLayoutManager() reads the flag again
    // once there is one.
    if (const DocumentLayoutManager* layout = document().layoutManager())
        m_isCanvasFirstResponder = layout->isCanvasFirstResponder();
    m_selectionType = document().selectionManager().selectionType(frame.id());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The detail header ends here, without the color and selection connections below. Its jump bar
    // follows the frame through the connection made in makeJumpBar().
    if (containerType == ContainerType::ChangeHistoryDetail) {
        buildDetailHeader();
        return;
    }
    buildTitleLine();
    // Null outside the canvas. Both lines are added with a stretch of 1, so in a canvas header
    // they share the height.
    if (m_headerLine1) {
        layout->addWidget(m_headerLine1, 1);
        layout->addWidget(new HorizontalDivider(this));
    }
    buildToolLine();
    layout->addWidget(m_headerLine2, 1);
    layout->addWidget(new HorizontalDivider(this));
    updateColors();

    followLayoutManager();
    // The connection made in followLayoutManager() belongs to one manager object, so it has to be
    // made anew when the document replaces its managers.
    connect(&document(), &Document::managersReplaced, this, &DataFrameHeaderView::followLayoutManager);
    connect(&document(), &Document::selectionManagerChanged, this, [this] {
        // The cached type must be read again before the colors are worked out, or they would show
        // the selection before this one.
        m_selectionType = document().selectionManager().selectionType(dataFrame().id());
        updateColors();
    });

    // The two handlers below use m_frameNameLabel without a test, and it exists in canvas headers
    // only. Nothing that touches it may move above this return.
    if (containerType != ContainerType::Canvas)
        return;
    if (FrameController* controller = this->controller())
        connect(controller, &FrameController::stateChanged, this, [this](FrameChanges changes) {
            // A name changed elsewhere reaches the label here, as does one committed in the label
            // itself.
            if (changes & FrameChange::name)
                m_frameNameLabel->setText(QString::fromStdString(dataFrame().name()));
        });
    subscribe(renameCanvasElementName(), &document(), [this](const Notification& n) {
        // The subscription narrows the notification to one document, and the id then picks out
        // this header among those listening. A notification without an id is ignored.
        const auto id = n.string(QStringLiteral("id"));
        if (id && Uuid::fromString(id->toStdString()) == dataFrame().id())
            m_frameNameLabel->startEditing();
    });
}

// Moves the focus connection to the document's current layout manager. The old connection is cut
// first, so repeated calls never leave two handlers; on the first call there is none, and
// disconnect() just returns false. With no manager the last known flag stays.
void DataFrameHeaderView::followLayoutManager()
{
    disconnect(m_layoutConnection);
    DocumentLayoutManager* layout = document().layoutManager();
    if (!layout)
        return;
    m_isCanvasFirstResponder = layout->isCanvasFirstResponder();
    // The captured manager is also the sender. Qt drops the connection when the sender is
    // destroyed, so the lambda cannot run with a dangling pointer.
    m_layoutConnection = connect(layout, &DocumentLayoutManager::isCanvasFirstResponderChanged, this, [this, layout] {
        m_isCanvasFirstResponder = layout->isCanvasFirstResponder();
        updateColors();
    });
    updateColors();
}

// Builds the bar over the frame's source as it is now; updateJumpBar() renews that source later.
// The caller has to store the result in m_jumpBar, because updateJumpBar() uses that member
// without a test.
JumpBarControl* DataFrameHeaderView::makeJumpBar(QWidget* parent)
{
    m_jumpBarDataSource = std::make_shared<FlowSourceJumpBarDataSource>(dataFrame().flowDataFrame()->source());
    auto* bar = new JumpBarControl(m_jumpBarDataSource, parent);
    // Its menus show files and folders in the desktop's file manager.
    bar->revealInFileManager = [document = QPointer<Document>(&document())](const QString& path) {
        // The callback stays with the bar, so it checks that the document still exists. The
        // service is optional too; without either, nothing is revealed.
        if (document && document->services().revealFile)
            document->services().revealFile(path);
    };
    bar->reloadItems();
    // Made once per header (tool line or detail header), so one connection.
    connect(&dataFrame(), &DataFrame::flowDataFrameChanged, this, &DataFrameHeaderView::updateJumpBar);
    return bar;
}

void DataFrameHeaderView::updateJumpBar()
{
    // A new data source object is made instead of changing the old one. The bar has to receive it
    // before reloadItems(), so that the reload reads the new source.
    m_jumpBarDataSource = std::make_shared<FlowSourceJumpBarDataSource>(dataFrame().flowDataFrame()->source());
    m_jumpBar->setDataSource(m_jumpBarDataSource);
    m_jumpBar->reloadItems();
}

void DataFrameHeaderView::buildDetailHeader()
{
    auto* container = new QWidget(this);
    fill(container, HeaderColors::textBackground(palette()));
    m_jumpBar = makeJumpBar(container);
    auto* row = new QHBoxLayout(container);
    row->setContentsMargins(margin, 0, margin, 0);
    row->addWidget(m_jumpBar, 1);
    // The cast relies on the constructor, which installs a QVBoxLayout before it calls this
    // method.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->addWidget(container, 1);
    column->addWidget(new HorizontalDivider(this));
}

// Returns at once outside the canvas. Later code tells from m_headerLine1 or m_frameNameLabel
// whether there is a title line, so both must stay null in that case.
void DataFrameHeaderView::buildTitleLine()
{
    if (m_containerType != ContainerType::Canvas)
        return;
    m_headerLine1 = new QWidget(this);
    m_headerLine1->setObjectName(QStringLiteral("HeaderLine1"));
    m_frameIcon = new DataFrameIcon(dataFrame().flowDataFrame()->source().flowSourceLocation(), m_headerLine1);
    m_frameIcon->setFixedSize(20, 20);
    m_frameNameLabel = new EditableLabel(QString::fromStdString(dataFrame().name()), m_headerLine1);
    m_frameNameLabel->setObjectName(QStringLiteral("CanvasElementName"));
    m_frameNameLabel->setAccessibleName(tr("Frame Name"));
    QFont bold = m_frameNameLabel->font();
    bold.setBold(true);
    m_frameNameLabel->setFont(bold);
    m_frameNameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Committing text does not set the frame's name directly: rename() asks the items manager, and
    // puts the old name back in the label if it is refused.
    m_frameNameLabel->onCommit = [this](const QString& text) { rename(text); };
    auto* row = new QHBoxLayout(m_headerLine1);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(10);
    row->addWidget(m_frameIcon);
    row->addWidget(m_frameNameLabel, 1);
}

// Builds the one line that canvas headers share with the tab and timeline kinds. The container
// decides what the last button does: in the canvas it opens a tab, elsewhere it goes to the
// canvas. Icon, object name, accessible name, tooltip and openIn() all branch on that same test
// and have to agree.
void DataFrameHeaderView::buildToolLine()
{
    m_headerLine2 = new QWidget(this);
    m_headerLine2->setObjectName(QStringLiteral("HeaderLine2"));
    const bool canvas = m_containerType == ContainerType::Canvas;
    // If the icon set lacks the first symbol, hasSymbol() is false and the canvas button takes the
    // second one.
    m_openInButton = new AccessoryBarIconButton(canvas ? (hasSymbol(QStringLiteral("arrow.down.left.and.arrow.up.right.rectangle"))
                                                             ? QStringLiteral("arrow.down.left.and.arrow.up.right.rectangle")
                                                             : QStringLiteral("arrow.up.left.and.arrow.down.right"))
                                                       : QStringLiteral("square.stack.3d.down.right"),
        [this] { openIn(); }, m_headerLine2);
    const QString openInId = canvas ? QStringLiteral("DataFrameHeaderShowInTabButton")
                                    : QStringLiteral("DataFrameHeaderShowInCanvasButton");
    m_openInButton->setObjectName(openInId);
    m_openInButton->button()->setAccessibleName(canvas ? tr("Open in Tabs") : tr("Open in Canvas"));
    m_openInButton->setButtonToolTip(canvas ? tr("Open in tabs (%1)").arg(keyText(Qt::CTRL | Qt::Key_T))
                                            : tr("Open in canvas (%1)").arg(keyText(Qt::CTRL | Qt::Key_B)));

    m_openChangeHistoryButton = new AccessoryBarIconButton(QStringLiteral("clock"), [this] { openPage(true); }, m_headerLine2);
    m_openChangeHistoryButton->setObjectName(QStringLiteral("DataFrameHeaderChangeHistoryButton"));
    m_openChangeHistoryButton->setButtonToolTip(tr("Show Change History"));
    m_openDictionaryButton = new AccessoryBarIconButton(QStringLiteral("book.closed"), [this] { openPage(false); }, m_headerLine2);
    m_openDictionaryButton->setObjectName(QStringLiteral("DataFrameHeaderDictionaryButton"));
    m_openDictionaryButton->setButtonToolTip(tr("Show Dictionary"));
    // A timeline edit previews a step of the history: it is not the frame itself.
    const bool canOpen = m_containerType != ContainerType::TimelineEdit && tabBarManager(document()) != nullptr;
    for (AccessoryBarIconButton* button : { m_openInButton, m_openChangeHistoryButton, m_openDictionaryButton }) {
        button->setFixedSize(20, 20);
        button->setEnabled(canOpen);
    }
    // Runs after the loop, which would otherwise enable the button again. canOpen is tested first
    // because it also stands for a manager being there, without which hasPage() could not be
    // asked.
    if (canOpen && !tabBarManager(document())->hasPage(framePageKinds::changeHistory))
        m_openChangeHistoryButton->setEnabled(false);

    m_viewPicker = new DataFrameHeaderViewPicker(dataFrame(), 4, m_headerLine2);

    m_filtersButton = new AccessoryBarSwitchButton(dataFrame().showFilters, [this](bool on) {
        // A report equal to the frame's own state is dropped, so setting the button from the frame
        // cannot come back as a new change.
        if (on == dataFrame().showFilters)
            return;
        if (const auto controller = DataFrameController::existing(document(), dataFrame().id()))
            controller->setShowFilters(on);
    }, m_headerLine2);
    m_filtersButton->setObjectName(QStringLiteral("DataFrameFilterButton"));
    m_filtersButton->setButtonAccessibleName(tr("Filters"));
    m_filtersButton->setStateOn({ QStringLiteral("line.3.horizontal.decrease.circle.fill"),
        HeaderColors::selectedContentBackground(palette()),
        tr("Hide Filters (%1)").arg(keyText(Qt::CTRL | Qt::SHIFT | Qt::Key_F)) });
    m_filtersButton->setStateOff({ QStringLiteral("line.3.horizontal.decrease.circle"),
        palette().color(QPalette::PlaceholderText), tr("Show Filters (%1)").arg(keyText(Qt::CTRL | Qt::SHIFT | Qt::Key_F)) });
    m_filtersButton->setFixedSize(20, 20);
    if (FrameController* controller = this->controller())
        connect(controller, &FrameController::stateChanged, this, [this](FrameChanges changes) {
            // After a click on the button itself the two states already agree, and setActive() is
            // skipped.
            if ((changes & FrameChange::showFilters) && dataFrame().showFilters != m_filtersButton->isActive())
                m_filtersButton->setActive(dataFrame().showFilters);
        });

    m_jumpBar = makeJumpBar(m_headerLine2);

    auto* row = new QHBoxLayout(m_headerLine2);
    row->setContentsMargins(margin, 0, margin, 0);
    row->setSpacing(0);
    // Only the jump bar has a stretch, so it takes up any change in width while the buttons keep
    // their sizes at the far end.
    row->addWidget(m_jumpBar, 1);
    row->addSpacing(margin);
    row->addWidget(m_filtersButton);
    row->addSpacing(margin);
    row->addWidget(makeDivider(m_headerLine2));
    row->addSpacing(margin);
    row->addWidget(m_viewPicker);
    row->addSpacing(margin);
    row->addWidget(makeDivider(m_headerLine2));
    row->addSpacing(margin);
    row->addWidget(m_openDictionaryButton);
    row->addSpacing(2);
    row->addWidget(m_openChangeHistoryButton);
    row->addSpacing(margin);
    row->addWidget(makeDivider(m_headerLine2));
    row->addSpacing(margin);
    row->addWidget(m_openInButton);
}

void DataFrameHeaderView::openIn()
{
    QPointer<Document> guard(&document());
    if (m_containerType == ContainerType::Canvas) {
        // The zero timer runs after the click handler has returned to the event loop, so whatever
        // opening a tab does to this header does not happen inside its own button's click. The
        // timer is dropped if the header goes first; the guard covers the document.
        QTimer::singleShot(0, this, [this, guard] {
            if (!guard)
                return;
            if (DocumentTabBarManager* tabs = tabBarManager(*guard))
                tabs->openTab(DocumentTabBarItem::frame(dataFrame()), false);
        });
        return;
    }
    // The canvas, then the frame's card brought into view there.
    if (DocumentTabBarManager* tabs = tabBarManager(document()))
        revealInCanvas(*tabs, dataFrame().id());
}

// Serves both page buttons: true opens the change history, false the dictionary. The tab bar
// manager is looked up at the click and not kept from construction, so it is tested again.
void DataFrameHeaderView::openPage(bool changeHistory)
{
    DocumentTabBarManager* tabs = tabBarManager(document());
    if (!tabs)
        return;
    tabs->openTab(changeHistory ? DocumentTabBarItem::changeHistory(dataFrame()) : DocumentTabBarItem::dictionary(dataFrame()),
        false);
}

// renameItem() returns a text when it refuses and nothing when it succeeds; a missing items
// manager counts as a refusal with its own message. After a success the label follows
// FrameChange::name. The tracking call comes first, so it counts refused attempts too.
void DataFrameHeaderView::rename(const QString& text)
{
    document().services().track(QStringLiteral("Rename Frame"));
    DocumentItemsManager* items = document().itemsManager();
    const std::optional<std::string> refusal = items
        ? items->renameItem(dataFrame().id(), text.toStdString(), &document().undoManager())
        : std::optional<std::string>(tr("The frame cannot be renamed.").toStdString());
    if (!refusal)
        return;
    if (DocumentSheetsManager* sheets = document().sheetsManager())
        sheets->request(SheetAlertItem(*refusal));
    // A refusal changes no name, so no signal would correct the label; the frame's current name is
    // put back here, whether or not a sheet could be shown.
    m_frameNameLabel->setText(QString::fromStdString(dataFrame().name()));
}

// The title line has three looks: selected with the canvas focused uses the highlight and its text
// color, selected without focus the gray tint with normal text, and anything else the plain
// background. The tool line keeps the plain background in all three.
void DataFrameHeaderView::updateColors()
{
    // The detail header has neither line, but still comes here through changeEvent().
    if (m_containerType == ContainerType::ChangeHistoryDetail) {
        update();
        return;
    }
    const QPalette& colours = palette();
    if (m_containerType == ContainerType::Canvas && m_headerLine1) {
        QColor background = HeaderColors::textBackground(colours);
        QColor text = HeaderColors::text(colours);
        if (m_selectionType == DataFrameSelectionType::Selected && m_isCanvasFirstResponder) {
            background = HeaderColors::selectedContentBackground(colours);
            text = HeaderColors::alternateSelectedControlText(colours);
        } else if (m_selectionType == DataFrameSelectionType::Selected) {
            background = HeaderColors::unemphasizedSelectedContentBackground(colours);
        }
        fill(m_headerLine1, background);
        m_frameNameLabel->setTextColor(text);
    }
    if (m_headerLine2)
        fill(m_headerLine2, HeaderColors::textBackground(colours));
    if (m_viewPicker)
        m_viewPicker->updateColors();
    update();
}

// The menu gets the selected ids only when the selection is one of canvas items; for other kinds
// the set stays empty. A renameAction set on the header wins over editing the title label, and
// with neither the rename function is empty.
QMenu* DataFrameHeaderView::makeContextMenu(QWidget* parent)
{
    std::set<Uuid> selected;
    if (std::holds_alternative<CanvasItemsSelection>(document().selectionManager().selection))
        selected = document().selectionManager().selectedItemIds();
    std::function<void()> renameFrame = renameAction;
    if (!renameFrame && m_frameNameLabel) {
        // The function is handed to the menu, so it watches the label with a QPointer instead of
        // relying on its lifetime.
        QPointer<EditableLabel> label(m_frameNameLabel);
        renameFrame = [label] {
            if (label)
                label->startEditing();
        };
    }
    return new FrameContextMenu(document(), dataFrame(), std::move(selected), std::move(renameFrame), true, parent);
}

void DataFrameHeaderView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeContextMenu(this);
    // popup() returns while the menu is still open, so it cannot be deleted here; the attribute
    // makes it delete itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void DataFrameHeaderView::keyPressEvent(QKeyEvent* event)
{
    // Return confirms nothing here and must not reach the window's default button.
    if (keyboardKey(event->key(), event->modifiers()) == KeyboardKey::returnKey) {
        event->accept();
        return;
    }
    DataFrameWidget::keyPressEvent(event);
}

void DataFrameHeaderView::changeEvent(QEvent* event)
{
    DataFrameWidget::changeEvent(event);
    // fill() and setTextColor() were given fixed colors, which do not follow a new palette by
    // themselves.
    if (event->type() == QEvent::PaletteChange)
        updateColors();
}

} // namespace vorn
