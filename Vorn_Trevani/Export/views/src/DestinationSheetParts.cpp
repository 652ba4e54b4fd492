#include "VornTrevani/ExportViews/DestinationSheetParts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vorn {

void addDestinationSheetHeader(QVBoxLayout& layout, const QString& title, QDialog& sheet)
{
    auto* heading = new QLabel(title, &sheet);
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    auto* subtitle = new QLabel(QDialog::tr("Rename the table or specify its destination."), &sheet);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    layout.addWidget(heading);
    layout.addWidget(subtitle);
    auto* divider = new QFrame(&sheet);
    divider->setFrameShape(QFrame::HLine);
    layout.addWidget(divider);
}

QLabel* makeCaption(const QString& text, QDialog& sheet)
{
    auto* caption = new QLabel(text, &sheet);
    QFont font = caption->font();
    font.setWeight(QFont::DemiBold);
    caption->setFont(font);
    return caption;
}

void DestinationSheetFooter::show(const std::optional<QString>& message, bool canExport) const
{
    problem->setText(message.value_or(QString()));
    problemIcon->setVisible(message.has_value());
    exportButton->setEnabled(!message && canExport);
}

DestinationSheetFooter addDestinationSheetFooter(QBoxLayout& layout, QDialog& sheet)
{
    DestinationSheetFooter footer;
    auto* row = new QHBoxLayout();
    footer.problemIcon = new QLabel(&sheet);
    footer.problemIcon->setPixmap(sheet.style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(16, 16));
    footer.problem = new QLabel(&sheet);
    footer.problem->setObjectName(QStringLiteral("ExportProblem"));
    footer.problem->setWordWrap(true);
    row->addWidget(footer.problemIcon);
    row->addWidget(footer.problem, 1);
    auto* buttons = new QDialogButtonBox(&sheet);
    buttons->addButton(QDialogButtonBox::Cancel);
    footer.exportButton = buttons->addButton(QDialog::tr("Export"), QDialogButtonBox::AcceptRole);
    footer.exportButton->setDefault(true);
    row->addWidget(buttons);
    layout.addLayout(row);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &sheet, &QDialog::reject);
    return footer;
}

} // namespace vorn
