/*
 * Shows an alert as a modal message box and returns the position of the pressed button in the
 * alert's list of titles.
 */
#include "VornTrevani/ShellViews/DialogAlertPresenter.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace vorn {

DialogAlertPresenter::DialogAlertPresenter(QWidget* parent)
    : m_parent(parent)
{
}

int DialogAlertPresenter::runModal(const Alert& alert)
{
    QWidget* parent = m_parent ? m_parent.data() : QApplication::activeWindow();
    QMessageBox box(parent);
    box.setWindowTitle(QApplication::applicationDisplayName());
    switch (alert.style) {
    case Alert::Style::informational: box.setIcon(QMessageBox::Information); break;
    case Alert::Style::warning: box.setIcon(QMessageBox::Warning); break;
    case Alert::Style::critical: box.setIcon(QMessageBox::Critical); break;
    }
    // Alerts carry names of the user's frames, files and columns, and engine
    // or server texts: shown as written, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(alert.message);
    box.setInformativeText(alert.informativeText);
    // Qt makes this label only once an informative text is set, and the box's own text format does
    // not reach it, so it is looked up here by Qt's internal name, after the text.
    if (auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    const QStringList titles = alert.buttons.isEmpty() ? QStringList{Alert::okTitle()} : alert.buttons;
    const QString cancelTitle = Alert::cancelTitle();
    QList<QAbstractButton*> buttons;
    for (const QString& title : titles)
        buttons.append(box.addButton(title, title == cancelTitle ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    // Return presses the first title and Escape the cancel title, wherever it stands: with
    // {"Delete", "Cancel"}, Return gives 0 and Escape 1.
    box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    const qsizetype cancel = titles.indexOf(cancelTitle);
    if (cancel >= 0)
        box.setEscapeButton(buttons[cancel]);
    box.exec();
    // -1 when the box ended without a button being pressed.
    return int(buttons.indexOf(box.clickedButton()));
}

} // namespace vorn
