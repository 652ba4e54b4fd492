#include "SheetLayout.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace {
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
