/*
 * Draws and handles a row of the chart structure outline: symbol, title, an optional warning badge
 * and an eye button that toggles visibility. Painting, clicks, tooltips and the rename editor take
 * their positions from the same rectangle helpers, so a button reacts where it is drawn. The
 * delegate changes no visibility itself; it reads the model's roles and emits visibilityToggled.
 */
#include "VornTrevani/ExplorationViews/ExplorationStructureCellDelegate.h"

#include "VornTrevani/Exploration/ChartStructureTree.h"
#include "VornTrevani/ExplorationViews/ExplorationStructureModel.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QToolTip>

namespace vorn {

namespace {

constexpr QColor warningOrange(255, 149, 0);

StructureCellState cellState(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    StructureCellState state;
    state.configure(index.data(ExplorationStructureModel::ItemVisibleRole).toBool(),
        index.data(ExplorationStructureModel::CanToggleVisibilityRole).toBool(),
        option.state.testFlag(QStyle::State_MouseOver));
    return state;
}

// Derived from the palette's text colour with lower opacity, so it follows light and dark themes.
QColor secondary(const QPalette& palette)
{
    QColor color = palette.color(QPalette::Text);
    color.setAlphaF(0.6f);
    return color;
}

QColor tertiary(const QPalette& palette)
{
    QColor color = palette.color(QPalette::Text);
    color.setAlphaF(0.3f);
    return color;
}

} // namespace

ExplorationStructureCellDelegate::ExplorationStructureCellDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

// QRect::right() is the last pixel inside, hence the + 1. In a 200 by 24 row at the origin,
// right() is 199 and the button starts at 176, covering 176 to 193 with 6 pixels free. The centre
// is y 11, so it covers 3 to 20.
QRect ExplorationStructureCellDelegate::eyeButtonRect(const QRect& rect)
{
    return {rect.right() - 6 - 18 + 1, rect.center().y() - 9 + 1, 18, 18};
}

// Placed from the eye, so moving that moves the badge too. In the same 200 pixel row it covers 160
// to 173, 2 pixels before the eye.
QRect ExplorationStructureCellDelegate::badgeRect(const QRect& rect)
{
    const QRect eye = eyeButtonRect(rect);
    return {eye.left() - 2 - 14, rect.center().y() - 7 + 1, 14, 14};
}

QSize ExplorationStructureCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight};
}

void ExplorationStructureCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
    const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    // Works on a copy stripped of text and icon: the style paints the selection and hover panel,
    // and the content is drawn by hand on top.
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, option.widget);

    const StructureCellState state = cellState(option, index);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette& palette = option.palette;
    const QColor text = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    const QColor icon = selected ? text : state.itemVisible ? secondary(palette) : tertiary(palette);
    const QRect rect = option.rect;

    painter->save();
    const QRect iconRect(rect.left() + 6, rect.center().y() - 7 + 1, 14, 14);
    drawSymbol(*painter, index.data(ExplorationStructureModel::SymbolRole).toString(), iconRect, icon);

    const QStringList warnings = index.data(ExplorationStructureModel::WarningsRole).toStringList();
    // The title gives way to the badge only when there are warnings, but the eye's place stays
    // reserved even while it is hidden, so hovering doesn't shift the text. In the 200 pixel row
    // the title ends at 170, or at 156 with a badge.
    const int titleRight = (warnings.isEmpty() ? eyeButtonRect(rect).left() - 2 : badgeRect(rect).left()) - 4;
    // The width is held at zero or above, as a very narrow row would make it negative.
    const QRect titleRect(iconRect.right() + 1 + 8, rect.top(), std::max(0, titleRight - iconRect.right() - 8), rect.height());
    QFont font = option.font;
    // Set before measuring, so the title is shortened with the font it is drawn in.
    font.setPixelSize(12);
    painter->setFont(font);
    painter->setPen(selected || state.itemVisible ? text : tertiary(palette));
    painter->drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetricsF(font).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, titleRect.width()));

    if (!warnings.isEmpty())
        drawSymbol(*painter, QStringLiteral("exclamationmark.triangle.fill"), badgeRect(rect), warningOrange);
    // The glyph is inset to 14 pixels while the clickable area remains 18.
    if (state.showsEyeButton())
        drawSymbol(*painter, QString::fromLatin1(state.eyeSymbol()), eyeButtonRect(rect).adjusted(2, 2, -2, -2), icon);
    painter->restore();

    // The current row of the outline with the keyboard shows it, as every
    // list's does: the chosen row alone looks the same with the keyboard
    // elsewhere.
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        QStyleOptionFocusRect focus;
        // Copies just the base part, such as state, rectangle and palette, and leaves the type
        // that marks this as a focus option.
        focus.QStyleOption::operator=(option);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &background, option.widget);
        // Some styles draw the frame only when this flag says the focus came from the keyboard.
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup group = option.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        focus.backgroundColor = palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
    }
}

// The text isn't set here; QStyledItemDelegate fills the editor from the model's edit role
// afterwards.
QWidget* ExplorationStructureCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
    const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setAccessibleName(tr("Name of %1").arg(index.data(Qt::DisplayRole).toString()));
    return editor;
}

void ExplorationStructureCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
    const QModelIndex&) const
{
    const QRect rect = option.rect;
    // Both corners are inside the rectangle. In the 200 by 24 row the editor covers x 26 to 172
    // and y 2 to 21, leaving the eye free but running over the badge's place.
    editor->setGeometry(QRect(QPoint(rect.left() + 6 + 14 + 6, rect.top() + 2),
        QPoint(eyeButtonRect(rect).left() - 4, rect.bottom() - 2)));
}

bool ExplorationStructureCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
    const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonPress
        || event->type() == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A click is under the pointer: the row is hovered, its eye shown.
        StructureCellState state = cellState(option, index);
        // Set before showsEyeButton is asked, since the option may arrive without the hover flag.
        state.isHovered = true;
        // The eye is a button: it takes its clicks whole, selecting nothing.
        if (mouse->button() == Qt::LeftButton && state.showsEyeButton()
            && eyeButtonRect(option.rect).contains(mouse->position().toPoint())) {
            // Press and double click are swallowed and the toggle waits for the release, so one
            // click asks for one change. A double click brings two releases and so asks twice.
            if (event->type() == QEvent::MouseButtonRelease)
                emit visibilityToggled(index, !state.itemVisible);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool ExplorationStructureCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
    const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Reads the role directly, without the hover state. The tip names what a click would do: a
    // visible item says "Hide".
    if (event->type() == QEvent::ToolTip && index.data(ExplorationStructureModel::CanToggleVisibilityRole).toBool()
        && eyeButtonRect(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(),
            index.data(ExplorationStructureModel::ItemVisibleRole).toBool() ? tr("Hide") : tr("Show"), view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace vorn
