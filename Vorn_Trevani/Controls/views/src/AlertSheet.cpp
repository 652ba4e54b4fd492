#include "VornTrevani/ControlsViews/AlertSheet.h"

#include <QCoreApplication>
#include <QLabel>

namespace vorn {

QMessageBox* makeAlertSheet(const SheetAlertItem& item, QWidget* window)
{
    auto* box = new QMessageBox(window);
    box->setObjectName(QStringLiteral("AlertSheet"));
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    // Verbatim: a title or message may hold a user's names, which are never
    // read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(QString::fromStdString(item.title));
    if (item.message) {
        box->setInformativeText(QString::fromStdString(*item.message));
        if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            informative->setTextFormat(Qt::PlainText);
    }
    box->addButton(QCoreApplication::translate("vorn::AlertSheet", "OK"), QMessageBox::AcceptRole);
    return box;
}

} // namespace vorn
