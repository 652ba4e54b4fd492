/*
 * Holds the pieces the sheets are built from: titles, headings, the rounded list box, the square
 * button, the closing row of buttons and the notice for a missing frame. The helpers keep no state
 * of their own; the widgets they make belong to the parent or dialog passed in.
 */
#include "SheetLayout.h"

#include "VornTrevani/ControlsViews/DecorativeViews.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QAbstractItemView>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

namespace vorn {

namespace {
// Gives the free functions below a tr() with a translation context, which they lack because they
// belong to no QObject class.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(vorn::TransformSheets)
};
} // namespace

QLabel* sheetTitle(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setWordWrap(true);
    label->setObjectName(QStringLiteral("sheetTitle"));
    return label;
}

QLabel* sheetSubtitle(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QColor sheetGray()
{
    return QColor(142, 142, 147);
}

QLabel* sheetHeading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, sheetGray());
    label->setPalette(palette);
    return label;
}

namespace {


} // namespace

// Glides to the last row over a quarter of a second. If the bar is at 0 and the end is at 120, the
// view jumps to 120 to learn that number, goes back to 0 and then animates; if both are equal,
// nothing moves.
void scrollToEndAnimated(QAbstractItemView& list)
{
    static const QString name = QStringLiteral("scrollToEndAnimation");
    QScrollBar* bar = list.verticalScrollBar();
    // Two glides would both write the bar's value, so an earlier one is deleted first. It is found
    // by name among the bar's children, and one that has finished deletes itself.
    if (auto* running = bar->findChild<QPropertyAnimation*>(name, Qt::FindDirectChildrenOnly))
        delete running;
    // Where the end is once the list has laid its rows out: the view works
    // it out by going there, then the glide starts from where it was.
    const int from = bar->value();
    list.scrollToBottom();
    const int to = bar->value();
    if (to == from)
        return;
    bar->setValue(from);
    auto* glide = new QPropertyAnimation(bar, "value", bar);
    glide->setObjectName(name);
    glide->setDuration(250);
    glide->setEasingCurve(QEasingCurve::InOutQuad);
    glide->setStartValue(from);
    glide->setEndValue(to);
    glide->start(QAbstractAnimation::DeleteWhenStopped);
}

// The box becomes the list's parent and so deletes it; the caller lays out the returned box, not
// the list.
QWidget* roundedListBox(QAbstractItemView& list, QWidget* parent)
{
    // The rounded text-background box behind the list; the list draws only its rows.
    auto* box = new RoundedTextGround(parent);
    auto* layout = new QVBoxLayout(box);
    // The rows keep clear of the rounded corners.
    layout->setContentsMargins(3, 3, 3, 3);
    list.setParent(box);
    list.setFrameShape(QFrame::NoFrame);
    // The viewport and the list must both stay unfilled, or they would cover the rounded ground.
    list.viewport()->setAutoFillBackground(false);
    list.setAutoFillBackground(false);
    layout->addWidget(&list);
    return box;
}

SquareButton::SquareButton(const QString& label, QWidget* parent)
    : QPushButton(label, parent)
{
    setFixedSize(side, side);
    // A push button in a dialog is otherwise an auto-default one, and Return would press it while
    // it has the focus.
    setAutoDefault(false);
}

void SquareButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF square = QRectF(rect());
    QColor fill = sheetGray();
    fill.setAlphaF(isDown() ? 0.25 : 0.1);
    painter.fillRect(square, fill);
    painter.setPen(QPen(sheetGray(), 1));
    painter.setBrush(Qt::NoBrush);
    // A pen 1 wide is centred on its path, so the half-pixel inset keeps the whole border inside:
    // a side of 20 runs from 0.5 to 19.5.
    painter.drawRect(square.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(rect(), Qt::AlignCenter, text());
    // The style's own button painting is replaced here, so the focus frame has to be drawn as
    // well.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

// Adds the row at the layout's end, so the sheets call it after their content. Cancel is connected
// here, but the confirm button is returned unconnected because each sheet has work to do before it
// accepts. Since Cancel is not auto-default, focusing it does not take the default from the
// confirm button.
QPushButton* addSheetButtons(QBoxLayout& layout, QDialog& dialog, const QString& confirmTitle)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* cancel = new QPushButton(Texts::tr("Cancel"), &dialog);
    cancel->setAutoDefault(false);
    auto* confirm = new QPushButton(confirmTitle, &dialog);
    confirm->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(confirm);
    layout.addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return confirm;
}

// Sets the dialog's layout itself, so it is called before the sheet makes its own, and the sheet's
// constructor returns right after. Close rejects, as Cancel does.
void showSheetUnavailable(QDialog& dialog, const QString& title)
{
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(sheetTitle(title, &dialog));
    layout->addWidget(sheetSubtitle(Texts::tr("The frame is not available: it was deleted, or it has not been computed yet."), &dialog));
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* close = new QPushButton(Texts::tr("Close"), &dialog);
    close->setDefault(true);
    row->addWidget(close);
    layout->addLayout(row);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
}

} // namespace vorn
