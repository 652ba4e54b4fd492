/*
 * Lets the user pick the kind of account to add, with the pointer or the keyboard alone. The
 * constructor makes a row for each item; a click stores the row's type in m_chosen and accepts,
 * while Cancel clears m_chosen and rejects. An event filter on the rows and on Cancel turns Return
 * into a click and the arrows, Home and End into focus moves. Rows that are disabled stay in
 * m_rows, but showEvent and moveFocus pass over them.
 */
#include "VornTrevani/AccountsViews/NewAccountSheet.h"

#include "VornTrevani/AccountsViews/AccountLogo.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// A kind's row: a flat button the keyboard reaches. Its labels cover the
// button's own focus frame, so the row draws its own: a ring in the
// selection colour with a faint fill, as a list draws its current row.
class AccountKindRow final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // The button is painted first and the ring over it. Child labels are painted after their
    // parent, so the fill stays behind the text.
    void paintEvent(QPaintEvent* event) override
    {
        QPushButton::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Takes the Active group by name, so the ring keeps its colour when the window is not the
        // active one.
        QColor ring = palette().color(QPalette::Active, QPalette::Highlight);
        QColor fill = ring;
        fill.setAlphaF(0.12);
        QPainterPath shape;
        // The pen is 2 wide and centred on the path, so an inset of 1.5 puts the stroke between
        // 0.5 and 2.5 from the edge and nothing is cut off.
        shape.addRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
        painter.fillPath(shape, fill);
        painter.setPen(QPen(ring, 2));
        painter.drawPath(shape);
    }
};

} // namespace

NewAccountSheet::NewAccountSheet(QWidget* parent)
    : QDialog(parent)
    , m_cancel(new QPushButton(tr("Cancel"), this))
{
    setObjectName(QStringLiteral("newAccountSheet"));
    setWindowTitle(tr("New Account"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(500);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    for (const NewAccountSheetItem& item : newAccountSheetItems()) {
        auto* row = new AccountKindRow(this);
        row->setObjectName(QStringLiteral("newAccount-") + logoImageName(item.type));
        row->setFlat(true);
        // Tab and the arrows reach every kind; Return or Space chooses it.
        row->setFocusPolicy(Qt::StrongFocus);
        // Keeps the dialog from making the focused row its default button; eventFilter handles
        // Return instead.
        row->setAutoDefault(false);
        row->installEventFilter(this);
        row->setCursor(Qt::PointingHandCursor);
        row->setAccessibleName(item.name);
        // The reason is part of the description, so a screen reader gives it along with the
        // legend.
        row->setAccessibleDescription(item.unavailable.isEmpty() ? item.legend : item.legend + u'\n' + item.unavailable);
        row->setMinimumHeight(64);
        auto* content = new QHBoxLayout(row);
        content->setContentsMargins(12, 12, 12, 12);
        content->setSpacing(0);
        content->addWidget(makeAccountTypeIcon(item.type, 40, row));
        content->addSpacing(10);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new QLabel(item.name, row);
        QFont nameFont = name->font();
        nameFont.setPointSizeF(nameFont.pointSizeF() * 16.0 / 13.0);
        nameFont.setWeight(QFont::Medium);
        name->setFont(nameFont);
        auto* legend = new QLabel(item.legend, row);
        // The labels lie over the button and would take the clicks meant for it, so they let the
        // mouse through.
        for (QLabel* label : {name, legend})
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(name);
        texts->addWidget(legend);
        // A kind this build cannot reach is no door: its row is disabled
        // and says why.
        if (!item.unavailable.isEmpty()) {
            auto* why = new QLabel(item.unavailable, row);
            why->setObjectName(QStringLiteral("unavailable"));
            why->setAttribute(Qt::WA_TransparentForMouseEvents);
            QFont small = why->font();
            small.setPointSizeF(small.pointSizeF() * 11.0 / 13.0);
            why->setFont(small);
            texts->addWidget(why);
            // This flag is what showEvent and moveFocus test to skip the row.
            row->setEnabled(false);
            row->setToolTip(item.unavailable);
            row->unsetCursor();
        }
        content->addLayout(texts);
        content->addStretch(1);
        // The type is copied into the lambda because item ends with its turn of the loop, long
        // before a click.
        connect(row, &QPushButton::clicked, this, [this, type = item.type] {
            m_chosen = type;
            accept();
        });
        // Disabled rows are added too, since rowButton finds a row by its position.
        m_rows.append(row);
        column->addWidget(row);
        column->addWidget(new HorizontalDivider(this));
    }
    column->addSpacing(40);
    auto* cancelRow = new QHBoxLayout;
    cancelRow->addStretch(1);
    m_cancel->setFocusPolicy(Qt::StrongFocus);
    m_cancel->setAutoDefault(false);
    m_cancel->installEventFilter(this);
    cancelRow->addWidget(m_cancel);
    column->addLayout(cancelRow);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_chosen.reset();
        reject();
    });
}

void NewAccountSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The keyboard starts on the first kind: Return adds an AWS account.
    for (QPushButton* row : std::as_const(m_rows))
        if (row->isEnabled()) {
            // The loop ends at the first enabled row; with none enabled, the focus stays where the
            // dialog put it.
            row->setFocus(Qt::TabFocusReason);
            break;
        }
}

bool NewAccountSheet::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keypad Enter and keypad arrows carry this modifier, so it is masked out and they work like
    // the main keys. Shift, Ctrl and the rest still send the key to the base class.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier)
        return QDialog::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // No button of the sheet is its default: Return chooses the one
        // the keyboard is on, as Space does.
        button->click();
        // Reports the key as handled, so the button and the dialog do not act on it again.
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        moveFocus(button, Qt::Key(key->key()));
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

// Moves by one stop without wrapping. With five rows, the fourth disabled, the stops are rows 1,
// 2, 3, 5 and Cancel: Down on row 3 (index 2) goes to row 5 (index 3), and Up on row 1 stays
// there.
void NewAccountSheet::moveFocus(QPushButton* from, Qt::Key key)
{
    // The rows and Cancel in their order, those that can be chosen.
    QList<QPushButton*> stops;
    for (QPushButton* row : std::as_const(m_rows))
        if (row->isEnabled())
            stops.append(row);
    // Cancel is added whatever the rows are, so the list is not empty and End lands on Cancel.
    stops.append(m_cancel);
    // A button that is not a stop gives -1, from which both Up and Down lead to index 0.
    const qsizetype at = stops.indexOf(from);
    qsizetype next = at;
    if (key == Qt::Key_Home)
        next = 0;
    else if (key == Qt::Key_End)
        next = stops.size() - 1;
    else if (key == Qt::Key_Up)
        next = std::max<qsizetype>(at - 1, 0);
    else
        next = std::min<qsizetype>(at + 1, stops.size() - 1);
    if (next >= 0 && next < stops.size())
        stops[next]->setFocus(key == Qt::Key_Up || key == Qt::Key_Home ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

QPushButton* NewAccountSheet::rowButton(AccountType type) const
{
    // The type's number is used as the position, so the items have to be listed in the order of
    // the enum. A position outside the list gives null.
    return m_rows.value(qsizetype(type));
}

} // namespace vorn
