/*
 * Draws a picker's sources as a grid of selectable tiles, with a message bar below for a selected
 * source that needs a word of explanation. The picker holds the state and the view mirrors it: a
 * click passes the new row to the picker, and each stateChanged from the picker is compared with
 * the grid's selection and then refreshes the bar. The flag m_selecting breaks the loop between
 * the two directions. Return and a double-click both end in the picker's chooseSelectedTile(),
 * while the bar's button just emits a signal for the owner to handle.
 */
#include "VornTrevani/ImportViews/SourceImportCollectionView.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/ControlsViews/TextWidth.h"
#include "VornTrevani/Import/SourcePicker.h"
#include "VornTrevani/ImportViews/SourceIcons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The message bar's "no account" icon: the filled person in the secondary
// text colour, its cross badge in red (two colours, as the symbol's palette
// rendering draws it), the badge ringed in the bar's background so it reads
// over the circle.
QPixmap noCredentialsIcon(const QPalette& palette, qreal dpr)
{
    constexpr int side = 16;
    QPixmap icon = symbolPixmap(QStringLiteral("person.crop.circle.fill.badge.xmark"), QSize(side, side),
        palette.color(QPalette::PlaceholderText), dpr);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    // The disc of radius 2.9 spans 10.1 to 15.9 across, so it stays within the side of 16. The
    // cross ends about 2.1 from the centre and its round caps add 0.7, which keeps it inside the
    // disc at 2.8.
    const QPointF badge(13.0, 4.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.color(QPalette::Window));
    painter.drawEllipse(badge, 2.9, 2.9);
    QPen cross(QColor(255, 59, 48), 1.4, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(cross);
    painter.drawLine(badge + QPointF(-1.5, -1.5), badge + QPointF(1.5, 1.5));
    painter.drawLine(badge + QPointF(1.5, -1.5), badge + QPointF(-1.5, 1.5));
    return icon;
}

// One tile: the kind's icon (50 points, 10 from the top) in its container
// (60 points, 5 from the top), the name below in its rounded label. The
// selected tile's containers take the accent while the window is active,
// a light grey behind another window.
class SourceTileDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The size is the same for every index, which is what lets the view use uniform item sizes.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return {SourceImportCollectionView::tileSize, SourceImportCollectionView::tileSize};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The view hands the same painter to one tile after another, so the pen, brush, font and
        // hints set here have to be undone by restore() at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect tile = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        const bool active = option.state & QStyle::State_Active;
        const QPalette& palette = option.palette;

        // QRect::center() gives a whole pixel, and the half moves to the middle of that pixel: a
        // centre of 50 puts the container from 20.5 to 80.5.
        const QRectF imageContainer(tile.center().x() - 30 + 0.5, tile.top() + 5, 60, 60);
        const QRectF icon(tile.center().x() - 25 + 0.5, tile.top() + 10, 50, 50);
        // The platform's 12-point label font is 12 pixels high: so here.
        QFont font = option.font;
        font.setPixelSize(12);
        const QFontMetrics metrics(font);
        // The 12 is the label's padding of 6 on both sides, and the 10 keeps the label off the
        // tile's edges. In a tile 100 wide the title may take 78, which makes a label of 90.
        const QString title = metrics.elidedText(index.data().toString(), Qt::ElideRight, tile.width() - 10 - 12);
        const int labelWidth = textWidth(font, title) + 12;
        // The icon ends 60 below the tile's top, so the label starts at 68, clear of the container
        // that ends at 65. The extra 7 in height is the 3 above and 4 below that the text is inset
        // by when drawn.
        const QRectF label(tile.center().x() - labelWidth / 2.0, icon.bottom() + 8, labelWidth, metrics.height() + 7);

        QColor titleColor = palette.color(QPalette::Text);
        if (selected) {
            // The backgrounds are translucent and painted before the icon and title, so both stay
            // on top of them. An alpha of 26 out of 255 is about a tenth, matching the active
            // tint's 0.1, and 64 is about a quarter.
            QColor imageBackground = active ? QColor::fromRgbF(0, 0.5, 1, 0.1) : QColor(211, 211, 211, 26);
            QColor labelBackground = active ? palette.color(QPalette::Active, QPalette::Highlight) : QColor(211, 211, 211, 64);
            painter->setPen(Qt::NoPen);
            painter->setBrush(imageBackground);
            painter->drawRoundedRect(imageContainer, 6, 6);
            painter->setBrush(labelBackground);
            painter->drawRoundedRect(label, 8, 8);
            titleColor = active ? QColor(Qt::white) : palette.color(QPalette::Text);
        }
        const auto category = SourceCategory(index.data(SourcePickerModel::categoryRole).toInt());
        // The pixel ratio is taken from the device being painted on, which may be an image and not
        // the screen.
        const QPixmap pixmap = sourceCategoryIcon(category, 50, palette.color(QPalette::Text), painter->device()->devicePixelRatioF());
        painter->drawPixmap(icon.topLeft(), pixmap);
        painter->setFont(font);
        painter->setPen(titleColor);
        painter->drawText(label.adjusted(6, 3, -6, -4), Qt::AlignCenter, title);
        if (option.state & QStyle::State_HasFocus && selected) {
            QColor focus = palette.color(QPalette::Highlight);
            focus.setAlphaF(0.5);
            painter->setPen(QPen(focus, 1));
            painter->setBrush(Qt::NoBrush);
            // Pulled in by 1 on each side so that the one-pixel stroke is not cut off at the
            // tile's edge.
            painter->drawRoundedRect(QRectF(tile).adjusted(1, 1, -1, -1), 8, 8);
        }
        painter->restore();
    }
};

} // namespace

KeyHandlingCollectionView::KeyHandlingCollectionView(QWidget* parent)
    : QListView(parent)
{
    // The tiles' inset of 10 (half on the view, half from the grid's cell).
    setViewportMargins(5, 5, 5, 5);
}

void KeyHandlingCollectionView::keyPressEvent(QKeyEvent* event)
{
    // The main Return key chooses; the keypad's Enter is left alone.
    if (event->key() == Qt::Key_Return && event->modifiers() == Qt::NoModifier) {
        emit enterPressed();
        // Accepting the key and skipping the base class keeps Return from travelling on to an
        // enclosing dialog, where it would press the default button as well.
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

// The picker is held by reference, so the caller has to keep it alive for as long as this view can
// call it.
SourceImportCollectionView::SourceImportCollectionView(SourcePicker& picker, QWidget* parent)
    : QWidget(parent)
    , m_picker(picker)
{
    setObjectName(QStringLiteral("SourceImportCollectionView"));
    m_collection = new KeyHandlingCollectionView(this);
    m_collection->setObjectName(QStringLiteral("SourceImportGrid"));
    m_collection->setAccessibleName(tr("Sources"));
    m_collection->setViewMode(QListView::IconMode);
    m_collection->setFlow(QListView::LeftToRight);
    m_collection->setWrapping(true);
    m_collection->setResizeMode(QListView::Adjust);
    // Icon mode lets items be dragged about by default; static movement pins them to the grid.
    m_collection->setMovement(QListView::Static);
    m_collection->setUniformItemSizes(true);
    // The gap between tiles is part of the cell: a tile of 100 with a spacing of 10 would take a
    // cell of 110. The view's own spacing is therefore zero.
    m_collection->setGridSize(QSize(tileSize + tileSpacing, tileSize + tileSpacing));
    m_collection->setSpacing(0);
    m_collection->setSelectionMode(QAbstractItemView::SingleSelection);
    m_collection->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_collection->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // setItemDelegate() does not take ownership, so the delegate is given the grid as its parent
    // to be deleted with it.
    m_collection->setItemDelegate(new SourceTileDelegate(m_collection));
    // Setting the model creates the selection model, so this has to come before the
    // selectionChanged connection below.
    m_collection->setModel(picker.model());
    m_collection->setFrameShape(QFrame::Box);
    // The selector names the object so that the border does not spread to the grid's child
    // widgets, such as its scroll bar.
    m_collection->setStyleSheet(QStringLiteral("QListView#SourceImportGrid { border: 1px solid rgba(211, 211, 211, 153); }"));

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("SourceImportMessageBar"));
    m_bar->setFixedHeight(30);
    m_bar->setAttribute(Qt::WA_StyledBackground);
    // The grid sits directly above with no spacing, so its bottom border serves as the bar's top
    // one.
    m_bar->setStyleSheet(QStringLiteral("QWidget#SourceImportMessageBar { border: 1px solid rgba(211, 211, 211, 153); border-top: none; }"));
    m_icon = new QLabel(m_bar);
    m_icon->setObjectName(QStringLiteral("SourceImportMessageIcon"));
    m_icon->setPixmap(noCredentialsIcon(palette(), devicePixelRatioF()));
    m_message = new QLabel(m_bar);
    QFont small = m_message->font();
    small.setPixelSize(12);
    m_message->setFont(small);
    // A long reason gives way to the grid's width (its whole text is the tool tip).
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_message->setForegroundRole(QPalette::PlaceholderText);
    m_action = new QPushButton(tr("Connect Account..."), m_bar);
    m_action->setObjectName(QStringLiteral("ConnectAccountButton"));
    m_action->setFlat(true);
    m_action->setFont(small);
    m_action->setCursor(Qt::PointingHandCursor);
    QPalette accent = m_action->palette();
    accent.setColor(QPalette::ButtonText, accent.color(QPalette::Highlight));
    m_action->setPalette(accent);
    auto* bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(12, 0, 12, 0);
    bar->setSpacing(4);
    bar->addWidget(m_icon);
    bar->addWidget(m_message, 1);
    bar->addWidget(m_action);
    // Stays hidden until a stateChanged from the picker lets updateMessageBar() decide.
    m_bar->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_collection, 1);
    layout->addWidget(m_bar);

    connect(m_collection->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &SourceImportCollectionView::selectionDidChange);
    // UniqueConnection adds nothing when the selection model is still the same object, so one
    // change is not reported twice.
    connect(picker.model(), &QAbstractItemModel::modelReset, this, [this] {
        // A reset model has a new selection model state: listen again.
        connect(m_collection->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SourceImportCollectionView::selectionDidChange, Qt::UniqueConnection);
    });
    // After a click on tile 3 the picker and the grid both say 3, so selectItem() is skipped and
    // the grid does not scroll under the pointer. It runs when the picker moved by itself, with -1
    // standing for no selection.
    connect(&picker, &SourcePicker::stateChanged, this, [this] {
        const std::optional<int> selected = m_picker.selectedIndex();
        const QModelIndexList rows = m_collection->selectionModel()->selectedIndexes();
        const std::optional<int> shown = rows.isEmpty() ? std::nullopt : std::optional<int>(rows.first().row());
        if (selected != shown)
            selectItem(selected.value_or(-1));
        updateMessageBar();
    });
    connect(m_collection, &KeyHandlingCollectionView::enterPressed, this, [this] { m_picker.chooseSelectedTile(); });
    connect(m_collection, &QAbstractItemView::doubleClicked, this, &SourceImportCollectionView::chooseTile);
    connect(m_action, &QPushButton::clicked, this, &SourceImportCollectionView::connectAccountRequested);
}

// Applies the picker's selection to the grid without echoing it back. With 4 rows, 0 to 3 select a
// tile, while -1 or 4 clears the selection.
void SourceImportCollectionView::selectItem(int index)
{
    m_selecting = true;
    if (index < 0 || index >= m_picker.model()->rowCount()) {
        m_collection->selectionModel()->clearSelection();
    } else {
        const QModelIndex row = m_picker.model()->index(index);
        // Moves the current item together with the selection, so that the arrow keys carry on from
        // this tile.
        m_collection->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
        m_collection->scrollTo(row, QAbstractItemView::PositionAtCenter);
    }
    m_selecting = false;
}

void SourceImportCollectionView::selectionDidChange()
{
    // The change came from selectItem(), so the picker already knows it.
    if (m_selecting)
        return;
    const QModelIndexList rows = m_collection->selectionModel()->selectedIndexes();
    m_picker.setSelectedIndex(rows.isEmpty() ? std::nullopt : std::optional<int>(rows.first().row()));
}

// The texts are refreshed just before the bar is shown; while it is hidden they keep their last
// values.
void SourceImportCollectionView::updateMessageBar()
{
    const bool visible = m_picker.isMessageBarVisible();
    if (visible) {
        const SourceAvailability availability = m_picker.selectionAvailability();
        m_message->setText(availability.message);
        m_message->setToolTip(availability.message);
        m_action->setVisible(availability.offersConnect);
    }
    m_bar->setVisible(visible);
}

void SourceImportCollectionView::chooseTile(const QModelIndex& index)
{
    // A double-click has selected the tile first.
    if (!index.isValid() || index.row() >= m_picker.model()->rowCount())
        return;
    // chooseSelectedTile() takes no index, so the row has to be set on the picker first.
    m_picker.setSelectedIndex(index.row());
    m_picker.chooseSelectedTile();
}

} // namespace vorn
