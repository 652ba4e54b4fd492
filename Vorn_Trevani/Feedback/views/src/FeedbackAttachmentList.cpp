/*
 * Shows the attached files as painted rows and turns clicks, the Space key and the context menu
 * into previews and removals. The model holds the list itself; adding, removing and clearing build
 * a new list and pass it to setAttachments, which drops recordings no longer listed, updates the
 * model, fits the heights and then emits attachmentsChanged. The delegate paints and hit-tests
 * with the same rectangle for the remove button and reports a click by row number. updateHeights
 * decides from the row count and the expanded state what is visible.
 */
#include "VornTrevani/FeedbackViews/FeedbackAttachmentList.h"

#include "VornTrevani/ControlsViews/TextWidth.h"
#include "VornTrevani/Feedback/FeedbackRecordingFolder.h"

#include "VornTrevani/ControlsViews/ItemBackground.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/FeedbackViews/FeedbackAttachmentModel.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace vorn {

namespace {

constexpr int thumbnailSide = 24;
constexpr int removeSide = 14;
constexpr int margin = 4;
constexpr int gap = 6;

// The row is 28 high and the picture 24: in a row from y 0 to 27, center().y() is 13, so the
// picture starts at y 1, with 1 px free above and 3 below.
QRect thumbnailRect(const QRect& row)
{
    return {row.left() + margin, row.center().y() - thumbnailSide / 2, thumbnailSide, thumbnailSide};
}

// Paints a row (thumbnail, name elided in the middle, size in grey, the
// remove button) and turns a click on the button into a removal.
class AttachmentDelegate final : public QStyledItemDelegate {
public:
    AttachmentDelegate(std::function<void(int row)> remove, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_remove(std::move(remove))
    {
    }

    // The height is the same for every row, which the view's uniform item sizes and the height sum
    // in updateHeights rely on.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), FeedbackAttachmentList::rowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        drawItemBackground(painter, background);

        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect thumb = thumbnailRect(option.rect);
        QPainterPath rounded;
        rounded.addRoundedRect(thumb, 3, 3);
        painter->setClipPath(rounded);
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        icon.paint(painter, thumb, Qt::AlignCenter);
        // The name and size lie outside the thumbnail, so with the rounded clip still set they
        // would not appear.
        painter->setClipping(false);

        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        const QRect remove = FeedbackAttachmentList::removeButtonRect(option.rect);
        QFont sizeFont = option.font;
        // A font set in pixels reports a point size of -1; the floor gives 7 then, where a
        // negative size would be rejected.
        sizeFont.setPointSizeF(std::max(7.0, sizeFont.pointSizeF() - 1));
        const QString size = index.data(FeedbackAttachmentModel::SizeTextRole).toString();
        const int sizeWidth = textWidth(sizeFont, size);
        const int nameLeft = thumb.right() + 1 + gap;
        // Laid out from the right, so the name gets what is left. In a row 300 wide with a size
        // text of 40, the button starts at 282, the size at 238 and the name runs from 34 for 198
        // px. In a very narrow row the name's width stops at 0.
        const QRect sizeRect(remove.left() - margin - sizeWidth, option.rect.top(), sizeWidth, option.rect.height());
        const QRect nameRect(nameLeft, option.rect.top(), std::max(0, sizeRect.left() - gap - nameLeft), option.rect.height());

        painter->setFont(option.font);
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QString name = QFontMetrics(option.font).elidedText(index.data().toString(), Qt::ElideMiddle, nameRect.width());
        painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, name);
        painter->setFont(sizeFont);
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        painter->drawText(sizeRect, Qt::AlignRight | Qt::AlignVCenter, size);
        symbolIcon(QStringLiteral("xmark.circle.fill"), palette.color(QPalette::PlaceholderText)).paint(painter, remove);
        painter->restore();
    }

    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index) override
    {
        // Acts on the release, not the press. Returning false leaves the event unhandled here, so
        // other clicks on the row keep their usual effect.
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !FeedbackAttachmentList::removeButtonRect(option.rect).contains(mouse->position().toPoint()))
            return false;
        // The removal resets the model, so index is stale once this returns; nothing may read it
        // afterwards.
        m_remove(index.row());
        return true;
    }

private:
    std::function<void(int)> m_remove;
};

} // namespace

FeedbackAttachmentList::FeedbackAttachmentList(QWidget* parent)
    : QWidget(parent)
    , m_model(new FeedbackAttachmentModel(this))
    , m_disclosure(new QToolButton(this))
    , m_header(new QLabel(this))
    , m_list(new QListView(this))
    , m_previewer([](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); })
{
    setObjectName(QStringLiteral("feedbackAttachments"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(margin);

    auto* header = new QHBoxLayout;
    header->setSpacing(margin);
    m_disclosure->setObjectName(QStringLiteral("attachmentsDisclosure"));
    m_disclosure->setCheckable(true);
    m_disclosure->setChecked(true);
    m_disclosure->setAutoRaise(true);
    m_disclosure->setArrowType(Qt::DownArrow);
    m_disclosure->setAccessibleName(tr("Show Attachments"));
    // Connected after setChecked above, so building the widget does not run setExpanded.
    connect(m_disclosure, &QToolButton::toggled, this, &FeedbackAttachmentList::setExpanded);
    header->addWidget(m_disclosure);
    QFont headerFont = m_header->font();
    headerFont.setPixelSize(11);
    headerFont.setWeight(QFont::Medium);
    m_header->setFont(headerFont);
    m_header->setForegroundRole(QPalette::PlaceholderText);
    header->addWidget(m_header, 1);
    layout->addLayout(header);

    m_list->setObjectName(QStringLiteral("FeedbackAttachmentList"));
    m_list->setAccessibleName(tr("Attachments"));
    m_list->setModel(m_model);
    // The view does not take ownership of a delegate; m_list as its parent deletes it.
    m_list->setItemDelegate(new AttachmentDelegate([this](int row) { removeAt(row); }, m_list));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // Key events go to the list, which has the focus, and not to this widget, so Space has to be
    // caught there.
    m_list->installEventFilter(this);
    connect(m_list, &QWidget::customContextMenuRequested, this, &FeedbackAttachmentList::showContextMenu);
    layout->addWidget(m_list);
    // With no files yet, this hides the whole widget from the start.
    updateHeights();
}

const QList<FeedbackAttachment>& FeedbackAttachmentList::attachments() const noexcept
{
    return m_model->attachments();
}

QRect FeedbackAttachmentList::removeButtonRect(const QRect& row)
{
    // QRect::right() is the last pixel inside, hence the + 1: for a row from x 0 to 299 the button
    // covers 282 to 295, leaving the margin of 4.
    return {row.right() + 1 - margin - removeSide, row.center().y() - removeSide / 2, removeSide, removeSide};
}

// Empty paths are skipped and relative ones resolved against the current directory now, so a later
// change of directory does not matter. Whether a file exists is not checked; its row then reads
// "not a file".
void FeedbackAttachmentList::addFiles(const QStringList& paths)
{
    QList<FeedbackAttachment> additions;
    for (const QString& path : paths)
        if (!path.isEmpty())
            additions.append(FeedbackAttachment::ofFile(QFileInfo(path).absoluteFilePath()));
    add(additions);
}

void FeedbackAttachmentList::add(const QList<FeedbackAttachment>& additions)
{
    // Nothing to add means no model reset and no attachmentsChanged.
    if (!additions.isEmpty())
        setAttachments(attachments() + additions);
}

void FeedbackAttachmentList::removeAt(qsizetype index)
{
    if (index < 0 || index >= attachments().size())
        return;
    // attachments() refers to the model's own list, so the change is made on a copy.
    QList<FeedbackAttachment> next = attachments();
    next.removeAt(index);
    setAttachments(std::move(next));
}

void FeedbackAttachmentList::clear()
{
    if (!attachments().isEmpty())
        setAttachments({});
}

void FeedbackAttachmentList::setAttachments(QList<FeedbackAttachment> attachments)
{
    // A screen recording exists only for this form: taken off it, it goes.
    for (const FeedbackAttachment& old : m_model->attachments()) {
        // Must run before the model is updated, as it compares with the old list. Paths are
        // compared, not rows: taking the first of A, B, A leaves B, A, and A's file is kept
        // because a row still names it.
        const bool kept = std::any_of(attachments.cbegin(), attachments.cend(),
            [&](const FeedbackAttachment& attachment) { return attachment.path == old.path; });
        if (!kept)
            removeFeedbackRecording(old.path);
    }
    m_model->setAttachments(attachments);
    updateHeights();
    // Emitted last, so that a listener reading attachments() sees the new list.
    emit attachmentsChanged();
}

void FeedbackAttachmentList::setExpanded(bool expanded)
{
    m_expanded = expanded;
    // setChecked emits toggled, which calls this method again with the same value; by then the
    // button agrees, so the recursion ends after one step.
    if (m_disclosure->isChecked() != expanded)
        m_disclosure->setChecked(expanded);
    m_disclosure->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    m_disclosure->setAccessibleName(expanded ? tr("Hide Attachments") : tr("Show Attachments"));
    updateHeights();
}

void FeedbackAttachmentList::updateHeights()
{
    const int count = m_model->rowCount();
    //: The attachment list's header; %n is how many files are attached.
    m_header->setText(tr("Attachments (%n)", nullptr, count));
    setVisible(count > 0);
    m_list->setVisible(m_expanded && count > 0);
    // Six files give 4 * 28 = 112 px and scroll; two give 56.
    m_list->setFixedHeight(std::min(count, maxVisibleRows) * rowHeight + 2 * m_list->frameWidth());
    updateGeometry();
}

void FeedbackAttachmentList::previewCurrent()
{
    // The selected row, not the one the keyboard merely stands on.
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    // Single selection leaves at most one index here. The previewer may have been set to an empty
    // function, which then does nothing.
    if (!selected.isEmpty() && m_previewer)
        m_previewer(selected.front().data(FeedbackAttachmentModel::PathRole).toString());
}

void FeedbackAttachmentList::showContextMenu(const QPoint& at)
{
    const QModelIndex clicked = m_list->indexAt(at);
    if (!clicked.isValid())
        return;
    // In single selection this also selects the row, which previewCurrent depends on.
    m_list->setCurrentIndex(clicked);
    QMenu menu(this);
    menu.addAction(tr("Preview"), this, &FeedbackAttachmentList::previewCurrent);
    menu.addSeparator();
    const int row = clicked.row();
    menu.addAction(tr("Delete"), this, [this, row] { removeAt(row); });
    // The position came in the viewport's coordinates, so it is mapped from there and not from the
    // list.
    menu.exec(m_list->viewport()->mapToGlobal(at));
}

bool FeedbackAttachmentList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        previewCurrent();
        // Space is consumed even with nothing selected, so the list does not act on it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vorn
