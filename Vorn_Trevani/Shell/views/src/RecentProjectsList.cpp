/*
 * Shows recent projects as a list of two-line rows and reports what the user asks for by signal;
 * it opens nothing itself. The model supplies name, folder and path through its roles, a delegate
 * paints them, and double-click, Return and the context menu hand the row's path on. A label lies
 * over the viewport and is shown while there is no model or it has no rows, so changes to the row
 * count have to reach updateEmptyText().
 */
#include "VornTrevani/ShellViews/RecentProjectsList.h"

#include "VornTrevani/ControlsViews/KeyboardHelp.h"
#include "VornTrevani/ControlsViews/ItemBackground.h"
#include "VornTrevani/Shell/RecentProjectsModel.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>

namespace vorn {

namespace {

constexpr int iconSide = 32;
constexpr int rowPadding = 6;

// One row: the project icon, the name (shortened in the middle) and below it
// the folder (shortened at its start) in the secondary colour.
class RecentProjectDelegate final : public QStyledItemDelegate {
public:
    RecentProjectDelegate(QIcon icon, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_icon(std::move(icon))
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // The height follows the font but never falls below the icon: a font height of 17 gives
        // max(32, 36) + 12 = 48, one of 14 gives max(32, 30) + 12 = 44.
        const QFontMetrics metrics(option.font);
        return {option.rect.width(), std::max(iconSide, 2 * metrics.height() + 2) + 2 * rowPadding};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The background is drawn from a copy filled in for this index; the geometry, fonts and
        // palette below come from the option as passed in.
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        drawItemBackground(painter, background);

        const bool selected = option.state & QStyle::State_Selected;
        const QRect area = option.rect.adjusted(rowPadding + 2, rowPadding, -rowPadding, -rowPadding);
        const QRect iconRect(area.left(), area.center().y() - iconSide / 2, iconSide, iconSide);
        m_icon.paint(painter, iconRect);

        // QRect::right() is the last pixel inside, not the one after it. For a row 300 wide at x
        // 0, area runs from 8 to 293 and the icon from 8 to 39, so the text starts at 47 and is
        // 246 wide.
        const QRect textArea(iconRect.right() + 8, area.top(), area.right() - iconRect.right() - 8, area.height());
        QFont nameFont = option.font;
        nameFont.setWeight(QFont::Medium);
        QFont folderFont = option.font;
        folderFont.setPointSizeF(option.font.pointSizeF() * 0.9);
        const QFontMetrics nameMetrics(nameFont);
        const QFontMetrics folderMetrics(folderFont);
        // The two lines are centred as one block: heights of 17 and 15 start it 16 pixels above
        // the middle.
        const int top = textArea.center().y() - (nameMetrics.height() + folderMetrics.height()) / 2;

        const QPalette& palette = option.palette;
        painter->setFont(nameFont);
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRect(textArea.left(), top, textArea.width(), nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
            nameMetrics.elidedText(index.data().toString(), Qt::ElideMiddle, textArea.width()));
        painter->setFont(folderFont);
        painter->setPen(selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::PlaceholderText));
        painter->drawText(QRect(textArea.left(), top + nameMetrics.height(), textArea.width(), folderMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            folderMetrics.elidedText(index.data(RecentProjectsModel::folderRole).toString(), Qt::ElideLeft, textArea.width()));
    }

private:
    QIcon m_icon;
};

} // namespace

// The label is a child of the list, not of the viewport, and sits in no layout, so its place has
// to be set by hand.
RecentProjectsList::RecentProjectsList(const QIcon& projectIcon, QWidget* parent)
    : QListView(parent)
    , m_emptyText(new QLabel(tr("No Recent Projects"), this))
{
    setObjectName(QStringLiteral("WelcomeWindowRecentProjectsList"));
    setAccessibleName(tr("List of recently opened projects"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    // Holds because sizeHint() depends on the font and not on the row's data; a delegate with rows
    // of differing height would have to drop this.
    setUniformItemSizes(true);
    setItemDelegate(new RecentProjectDelegate(projectIcon, this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    m_emptyText->setForegroundRole(QPalette::PlaceholderText);
    // The label covers the viewport, so mouse events have to pass through it to the list beneath.
    m_emptyText->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(this, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        emit projectActivated(index.data(RecentProjectsModel::pathRole).toString());
    });
}

void RecentProjectsList::setModel(QAbstractItemModel* model)
{
    QListView::setModel(model);
    // A null model is allowed: nothing is connected and the label shows.
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &RecentProjectsList::updateEmptyText);
        connect(model, &QAbstractItemModel::rowsInserted, this, &RecentProjectsList::updateEmptyText);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &RecentProjectsList::updateEmptyText);
    }
    updateEmptyText();
}

void RecentProjectsList::focusFirstProject()
{
    updateEmptyText();
    // Making the first row current lets Return open it at once. An empty list still takes the
    // focus.
    if (model() && model()->rowCount() > 0)
        setCurrentIndex(model()->index(0, 0));
    setFocus(Qt::OtherFocusReason);
}

void RecentProjectsList::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // The viewport's geometry is in the list's coordinates, which are also the label's, so it
    // needs no mapping.
    m_emptyText->setGeometry(viewport()->geometry());
}

void RecentProjectsList::contextMenuEvent(QContextMenuEvent* event)
{
    // indexAt() expects viewport coordinates, so the global position is mapped to the viewport and
    // not to the list.
    const QModelIndex index = indexAt(viewport()->mapFromGlobal(event->globalPos()));
    if (!index.isValid())
        return;
    // The path is read before the menu opens: exec() runs an event loop in which the model may
    // change and leave the index stale.
    const QString path = index.data(RecentProjectsModel::pathRole).toString();
    QMenu menu(this);
    menu.addAction(tr("Show in File Manager"), this, [this, path] { emit showInFileManagerRequested(path); });
    menu.exec(event->globalPos());
}

void RecentProjectsList::keyPressEvent(QKeyEvent* event)
{
    // Key_Return is the main key and Key_Enter the one on the keypad. With no current row the key
    // goes on to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        emit projectActivated(currentIndex().data(RecentProjectsModel::pathRole).toString());
        return;
    }
    QListView::keyPressEvent(event);
}

void RecentProjectsList::updateEmptyText()
{
    m_emptyText->setVisible(!model() || model()->rowCount() == 0);
    m_emptyText->setGeometry(viewport()->geometry());
}

void RecentProjectsList::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    // An empty list with the keyboard has no row to show it on.
    paintFocusOfEmptyView(*this);
}

} // namespace vorn
