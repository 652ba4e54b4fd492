#include "VornTrevani/SignInViews/SignInHeader.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace vorn {

namespace {

QLabel* headerLine(const QString& text, qreal pointSize, QFont::Weight weight, bool secondary, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignHCenter);
    QFont font = label->font();
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    font.setWeight(weight);
    label->setFont(font);
    if (secondary) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
        label->setPalette(palette);
    }
    return label;
}

} // namespace

SignInHeader::SignInHeader(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("applicationIcon"));
    icon->setAlignment(Qt::AlignHCenter);
    icon->setPixmap(QApplication::windowIcon().pixmap(QSize(120, 120)));
    icon->setAccessibleName(tr("Application icon"));
    layout->addWidget(icon);
    layout->addWidget(headerLine(tr("Welcome To"), 12, QFont::Medium, true, this));
    layout->addWidget(headerLine(tr("Vorn Trevani"), 24, QFont::Bold, false, this));
    layout->addWidget(headerLine(versionLine(QApplication::applicationVersion()), 0, QFont::Normal, true, this));
}

QString SignInHeader::versionLine(const QString& version)
{
    return tr("Version %1").arg(version.isEmpty() ? tr("Unknown") : version);
}

} // namespace vorn
