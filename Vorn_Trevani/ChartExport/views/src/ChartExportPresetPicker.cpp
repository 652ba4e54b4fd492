/*
 * Draws the preset button and the popup it opens, in which a list of categories stands beside the
 * presets of the chosen one. The button is painted by hand from the name, subtitle and size it is
 * given, and emits clicked on the press. In the popup both lists show models held by a
 * ChartExportPresetSelection: a new current row is passed to that object, and its presetChosen is
 * sent on as the popup's own signal. m_isProgrammaticSelection marks row changes made by the code,
 * so that they are not taken for the user's choice.
 */
#include "VornTrevani/ChartExportViews/ChartExportPresetPicker.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyledItemDelegate>

namespace vorn {

namespace {

// Derived from the window's text colour, so the dimmed text follows light and dark palettes alike.
QColor secondaryText(const QPalette& palette)
{
    QColor colour = palette.color(QPalette::WindowText);
    colour.setAlphaF(0.6f);
    return colour;
}

QColor separator(const QPalette& palette)
{
    QColor colour = palette.color(QPalette::WindowText);
    colour.setAlphaF(0.15f);
    return colour;
}

// A preset row: the shape's picture, the name over the size in points.
class PresetRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(200, 44); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The style paints only the row's background and selection; the words are drawn below.
        // initStyleOption fills in text and icon from the index, so they must be cleared after it,
        // or the name would appear twice.
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        background.icon = QIcon();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);
        // The view uses the same painter for the following rows, so font, pen and render hint are
        // put back at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // In a 44-pixel row at the origin the integer centre is 21, so the picture spans 5.5 to
        // 37.5 down and 6 to 38 across. The text then starts at 46 and, in a row 200 wide, ends at
        // 194.
        const QRectF picture(option.rect.left() + 6, option.rect.center().y() - 15.5, 32, 32);
        drawPresetPreviewShape(*painter, picture, index.data(ChartExportPresetSelection::sizeRole).toSizeF(), option.palette);
        const bool selected = option.state & QStyle::State_Selected;
        QFont name = option.font;
        name.setPointSizeF(11);
        name.setWeight(QFont::Medium);
        const QRect text(int(picture.right()) + 8, option.rect.top(), option.rect.width() - int(picture.right()) - 14,
            option.rect.height());
        painter->setFont(name);
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // The name sits at the bottom of the upper half and the size at the top of the lower one.
        // At a height of 44 the halves cover rows 0–20 and 23–43, which leaves two pixels between
        // them.
        painter->drawText(text.adjusted(0, 0, 0, -text.height() / 2 - 1), Qt::AlignLeft | Qt::AlignBottom,
            index.data().toString());
        QFont size = option.font;
        size.setPointSizeF(9.5);
        painter->setFont(size);
        // On a selected row the dimmed colour is not used, since it comes from the window's text
        // colour and need not stand out from the highlight.
        painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : secondaryText(option.palette));
        painter->drawText(text.adjusted(0, text.height() / 2 + 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
            index.data(ChartExportPresetSelection::sizeTextRole).toString());
        painter->restore();
    }
};

// A category row: its title in small type, 6 px in from the leading edge.
class CategoryRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int rowHeight = 26;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The width stays the base class's measure of the title; the height alone is fixed.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), rowHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);
        QFont title = option.font;
        title.setPointSizeF(11);
        const QRect text = option.rect.adjusted(6, 0, -6, 0);
        painter->save();
        painter->setFont(title);
        painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        // The title is shortened with an ellipsis to the row less 6 pixels on each side: 118
        // pixels in the popup's 130-pixel column when no scroll bar shows.
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(title).elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        painter->restore();
    }
};

} // namespace

// Draws nothing when presetPreviewRect has no rectangle for the size. The painter is left with
// this outline's pen, so callers set their own before drawing on, as both the row delegate and the
// button do.
void drawPresetPreviewShape(QPainter& painter, QRectF area, QSizeF size, const QPalette& palette)
{
    const auto shape = presetPreviewRect(area, size);
    if (!shape)
        return;
    QPainterPath path;
    path.addRoundedRect(*shape, 2, 2);
    painter.fillPath(path, palette.color(QPalette::Base));
    QColor stroke = palette.color(QPalette::WindowText);
    stroke.setAlphaF(0.35f);
    painter.setPen(QPen(stroke, 1));
    painter.drawPath(path);
}

ChartExportPresetButton::ChartExportPresetButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("ChartExportPresetButton"));
    // Tab reaches the button as well as a click. Key presses are left to QAbstractButton, which
    // emits clicked itself, so the picker opens from the keyboard too.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(44);
}

// The name is painted by hand and not set as the button's text, so the accessible name is what
// tells a screen reader the current preset.
void ChartExportPresetButton::setPresetName(const QString& name)
{
    m_presetName = name;
    setAccessibleName(tr("Canvas size: %1").arg(name));
    update();
}

void ChartExportPresetButton::setSubtitle(const QString& subtitle)
{
    m_subtitle = subtitle;
    setAccessibleDescription(subtitle);
    update();
}

void ChartExportPresetButton::setPreviewSize(QSizeF size)
{
    m_previewSize = size;
    update();
}

void ChartExportPresetButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres; on whole coordinates
    // antialiasing would smear it over two rows, and the outer half would be clipped.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(frame, 6, 6);
    painter.fillPath(path, palette().color(QPalette::Button));
    // The outline's colour is the only sign of keyboard focus, as no focus rectangle is drawn.
    painter.setPen(QPen(hasFocus() ? palette().color(QPalette::Highlight) : separator(palette()), 1));
    painter.drawPath(path);

    drawPresetPreviewShape(painter, QRectF(8, height() / 2.0 - 15, 30, 30), m_previewSize, palette());

    // The chevron: a small "v" at the right edge.
    const QPointF chevron(width() - 9 - 5, height() / 2.0);
    painter.setPen(QPen(secondaryText(palette()), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF {chevron + QPointF(-4, -2), chevron + QPointF(0, 2), chevron + QPointF(4, -2)});

    QFont nameFont = font();
    nameFont.setPointSizeF(11);
    nameFont.setWeight(QFont::Medium);
    QFont subtitleFont = font();
    subtitleFont.setPointSizeF(9.5);
    const int nameHeight = QFontMetrics(nameFont).height();
    const int subtitleHeight = QFontMetrics(subtitleFont).height();
    // Centres both lines as one block with a pixel between them. With line heights of 15 and 13 in
    // the 44-pixel button, the name starts at (44 - 29) / 2 = 7 and the subtitle at 23.
    const int top = (height() - (nameHeight + 1 + subtitleHeight)) / 2;
    // 46 is the picture's right edge at 38 plus a gap of 8. The 28 on the right keeps the text 10
    // pixels clear of the chevron, which begins 18 pixels from the edge.
    const int textWidth = width() - 46 - 28;
    painter.setFont(nameFont);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(QRect(46, top, textWidth, nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(nameFont).elidedText(m_presetName, Qt::ElideRight, textWidth));
    painter.setFont(subtitleFont);
    painter.setPen(secondaryText(palette()));
    painter.drawText(QRect(46, top + nameHeight + 1, textWidth, subtitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(subtitleFont).elidedText(m_subtitle, Qt::ElideRight, textWidth));
}

// The base class is not called, so the button does not enter its pressed state. Other mouse
// buttons are accepted too and do not reach the parent.
void ChartExportPresetButton::mousePressEvent(QMouseEvent* event)
{
    // The picker opens on the press, as a pop-up menu does.
    if (event->button() == Qt::LeftButton && isEnabled())
        emit clicked();
    event->accept();
}

// The press has already emitted clicked; the release stops here and goes neither to the base class
// nor to the parent.
void ChartExportPresetButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

// A Qt::Popup window closes on a click outside it, and WA_DeleteOnClose then deletes it together
// with its lists, delegates and selection object. Whoever keeps a pointer to it must allow for
// that.
ChartExportPresetPopup::ChartExportPresetPopup(QSizeF currentSize, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , m_selection(new ChartExportPresetSelection(currentSize, this))
    , m_categoryList(new QListView(this))
    , m_presetList(new QListView(this))
{
    setObjectName(QStringLiteral("ChartExportPresetPopup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    resize(420, 264);
    m_categoryList->setObjectName(QStringLiteral("category"));
    m_categoryList->setAccessibleName(tr("Categories"));
    m_categoryList->setModel(m_selection->categoryModel());
    m_categoryList->setItemDelegate(new CategoryRowDelegate(m_categoryList));
    m_categoryList->setFixedWidth(130);
    m_categoryList->setFrameShape(QFrame::NoFrame);
    m_presetList->setObjectName(QStringLiteral("preset"));
    m_presetList->setAccessibleName(tr("Presets"));
    m_presetList->setModel(m_selection->presetModel());
    m_presetList->setItemDelegate(new PresetRowDelegate(m_presetList));
    m_presetList->setFrameShape(QFrame::NoFrame);
    for (QListView* list : {m_categoryList, m_presetList}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(m_categoryList);
    layout->addWidget(line);
    layout->addWidget(m_presetList, 1);

    // The starting rows are set before the handlers are connected, so opening the popup chooses
    // nothing.
    syncSelection();
    connect(m_categoryList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        if (m_isProgrammaticSelection || !index.isValid())
            return;
        // The preset list's current row may move while selectCategory runs. The flag makes that
        // list's handler ignore it, so browsing the categories does not change the export size.
        m_isProgrammaticSelection = true;
        m_selection->selectCategory(index.row());
        m_isProgrammaticSelection = false;
    });
    // A preset is chosen as soon as the current row changes, by mouse or arrow key, and nothing
    // here closes the popup, so several can be tried in turn.
    connect(m_presetList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        if (m_isProgrammaticSelection || !index.isValid())
            return;
        m_selection->selectPreset(index.row());
    });
    connect(m_selection, &ChartExportPresetSelection::presetChosen, this, &ChartExportPresetPopup::presetChosen);
}

void ChartExportPresetPopup::syncSelection()
{
    m_isProgrammaticSelection = true;
    m_categoryList->setCurrentIndex(m_selection->categoryModel()->index(m_selection->selectedCategoryRow(), 0));
    // A negative row means there is no preset to mark, and the list keeps no current row when the
    // popup opens.
    if (const int row = m_selection->initialPresetRow(); row >= 0)
        m_presetList->setCurrentIndex(m_selection->presetModel()->index(row, 0));
    m_isProgrammaticSelection = false;
}

void ChartExportPresetPopup::showBelow(QWidget* anchor)
{
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height() + 2));
    if (const QScreen* screen = anchor->screen()) {
        const QRect available = screen->availableGeometry();
        // Keeps the popup within the screen's sides: with 0 to 1919 available and a width of 420,
        // x is at most 1499. The inner max covers a screen narrower than the popup, where the
        // upper bound would fall below the lower one and std::clamp would be undefined.
        at.setX(std::clamp(at.x(), available.left(), std::max(available.left(), available.right() - width())));
        // Flips above the anchor when there is no room below. For a 44-pixel button at y 900 the
        // popup would run from 946 to 1210; past a bottom of 1079 it goes to 900 - 264 - 2 = 634.
        if (at.y() + height() > available.bottom())
            at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - height() - 2);
    }
    move(at);
    show();
}

// closed follows any hiding of the popup, whether or not a preset was chosen.
void ChartExportPresetPopup::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    emit closed();
}

} // namespace vorn
