/*
 * Paints an account's row with its logo at the left, the name and an optional problem line in the
 * middle and the status at the right, and answers tooltip requests for the same areas. Painting
 * and tooltips both take their geometry from logoRect and statusRect, so a tip belongs to what is
 * drawn under the pointer. The spinner's angle is kept here but advanced from outside, so a turn
 * shows only once the view repaints.
 */
#include "VornTrevani/AccountsViews/AccountRowDelegate.h"

#include "VornTrevani/ControlsViews/ItemBackground.h"
#include "VornTrevani/Accounts/ExternalAccountsModel.h"
#include "VornTrevani/AccountsViews/AccountLogo.h"
#include "VornTrevani/AccountsViews/AccountStatusLook.h"
#include "VornTrevani/ControlsViews/StatusSpinner.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace vorn {

namespace {

constexpr int sideMargin = 8;

} // namespace

AccountRowDelegate::AccountRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QRect AccountRowDelegate::logoRect(const QRect& row)
{
    // The 1 makes up for QRect::center rounding down. In a row 40 high starting at 0 the centre is
    // 19, so a logo 24 high would start at 19 - 12 + 1 = 8, leaving 8 pixels above and below.
    return QRect(row.left() + sideMargin, row.center().y() - backdropSize / 2 + 1, backdropSize, backdropSize);
}

QRect AccountRowDelegate::statusRect(const QRect& row)
{
    return QRect(row.right() - sideMargin - statusSize, row.center().y() - statusSize / 2 + 1, statusSize, statusSize);
}

QSize AccountRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The height does not depend on whether there is a problem line, which a list with uniform
    // item sizes relies on.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), rowHeight);
}

void AccountRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    // Works on a copy, as initStyleOption fills in the index's own data; the rest of the method
    // reads the option as the view passed it.
    initStyleOption(&background, index);
    drawItemBackground(painter, background);

    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette& palette = option.palette;
    const auto type = AccountType(index.data(ExternalAccountsModel::kindRole).toInt());
    const auto status = AccountStatus(index.data(ExternalAccountsModel::statusRole).toInt());
    const QString name = index.data(Qt::DisplayRole).toString();
    const QString problem = index.data(ExternalAccountsModel::statusMessageRole).toString();

    const QRect logo = logoRect(option.rect);
    drawAccountLogo(*painter, type, QRectF(logo), 6, 4);

    const QRect statusArea = statusRect(option.rect);
    const QColor highlighted = palette.color(QPalette::HighlightedText);
    if (status == AccountStatus::connecting)
        StatusSpinner::paintArc(*painter, QRectF(statusArea), m_angle, selected ? highlighted : secondaryText(palette));
    else
        drawSymbol(*painter, statusSymbolName(status), QRectF(statusArea), selected ? highlighted : statusTint(status, palette));

    // The view goes on to paint other rows with this painter, so the pen and font set below must
    // not outlast this one.
    painter->save();
    const int textLeft = logo.right() + 10;
    // The text takes what is left between logo and status, less a gap on both sides; longer texts
    // are elided to that width.
    const QRect textArea(textLeft, option.rect.top(), statusArea.left() - 10 - textLeft, option.rect.height());
    const QColor textColor = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    painter->setPen(textColor);
    QFont nameFont = option.font;
    painter->setFont(nameFont);
    const QFontMetrics metrics(nameFont);
    if (problem.isEmpty()) {
        painter->drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft,
            metrics.elidedText(name, Qt::ElideRight, textArea.width()));
    } else {
        const QFont small = smallFont(nameFont);
        const QFontMetrics smallMetrics(small);
        // Centres both lines as one block. With line heights of 16 and 14 the total is 32, so
        // around a centre of 22 the name starts at 6 and the problem at 6 + 16 + 2 = 24.
        const int total = metrics.height() + 2 + smallMetrics.height();
        const int top = option.rect.center().y() - total / 2;
        painter->drawText(QRect(textArea.left(), top, textArea.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(name, Qt::ElideRight, textArea.width()));
        painter->setFont(small);
        painter->setPen(selected ? highlighted : errorRed(palette));
        painter->drawText(QRect(textArea.left(), top + metrics.height() + 2, textArea.width(), smallMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter, smallMetrics.elidedText(problem, Qt::ElideRight, textArea.width()));
    }
    painter->restore();
}

bool AccountRowDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QString tip;
    // The status symbol is small, so its hover area reaches 4 pixels past it on each side. Away
    // from both pictures the tip is the whole problem message, which the row may show cut short.
    if (logoRect(option.rect).contains(event->pos()))
        tip = index.data(Qt::ToolTipRole).toString();
    else if (statusRect(option.rect).adjusted(-4, -4, 4, 4).contains(event->pos()))
        tip = vorn::displayText(AccountStatus(index.data(ExternalAccountsModel::statusRole).toInt()));
    else
        tip = index.data(ExternalAccountsModel::statusMessageRole).toString();
    // A tip left over from another part of the row has to go when this part has nothing to say.
    // Returning true keeps the base class from handling the event as well.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(event->globalPos(), tip, view);
    return true;
}

} // namespace vorn
