#include "VornTrevani/ControlsViews/AlertSheet.h"

#include <QCoreApplication>

namespace vorn {

QMessageBox* makeAlertSheet(const SheetAlertItem& item, QWidget* window)
{
    auto* box = new QMessageBox(window);
    box->setObjectName(QStringLiteral("AlertSheet"));
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setText(QString::fromStdString(item.title));
    if (item.message)
        box->setInformativeText(QString::fromStdString(*item.message));
    box->addButton(QCoreApplication::translate("vorn::AlertSheet", "OK"), QMessageBox::AcceptRole);
    return box;
}

} // namespace vorn
