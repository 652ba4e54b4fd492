/*
 * Builds the row that names a data column: a caption, a table icon, the column's name and a button
 * that leads to the column. The caller receives the row, the name label and the button, and has to
 * set the text, connect the button and place the row in a layout. Qt's parent chain owns the
 * widgets.
 */
#include "DataSourceRow.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace vorn::panels {

namespace {

QLabel* smallLabel(const QString& text, QWidget* parent, bool secondary)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText); // a column's name is data, never markup
    QFont font = label->font();
    font.setPointSizeF(11);
    // The caption keeps the normal weight and gets the dimmer placeholder colour below, so the
    // column's name stands out beside it.
    if (!secondary)
        font.setWeight(QFont::Medium);
    label->setFont(font);
    if (secondary)
        label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

DataSourceRow makeDataSourceRow(QWidget* parent)
{
    DataSourceRow made;
    made.row = new QWidget(parent);
    auto* layout = new QHBoxLayout(made.row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    // A free function has no tr() of its own, so the translation context is named explicitly.
    layout->addWidget(smallLabel(QCoreApplication::translate("DataSourceRow", "Data"), made.row, true));
    auto* icon = new QLabel(made.row);
    const QColor secondary = made.row->palette().color(QPalette::PlaceholderText);
    icon->setPixmap(symbolIcon(QStringLiteral("tablecells"), secondary, QSize(12, 12)).pixmap(QSize(12, 12)));
    layout->addWidget(icon);
    made.column = smallLabel(QString(), made.row, false);
    // Ignored keeps a long name from widening the inspector, and the stretch of 1 gives the label
    // the space the others leave.
    made.column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(made.column, 1);
    made.reveal = new QToolButton(made.row);
    made.reveal->setAutoRaise(true);
    made.reveal->setIcon(symbolIcon(QStringLiteral("arrow.right.circle"), secondary, QSize(14, 14)));
    // The button shows just an icon, so this text serves as its accessible name as well as its
    // tooltip.
    const QString reveal = QCoreApplication::translate("DataSourceRow", "Go to column");
    made.reveal->setAccessibleName(reveal);
    made.reveal->setToolTip(reveal);
    layout->addWidget(made.reveal);
    return made;
}

} // namespace vorn::panels
