/*
 * Stacks the application icon above a greeting, the name and the version, with headerLine building
 * each line of text. Icon and version are read from QApplication once, in the constructor, so both
 * must be set before a header is created.
 */
#include "VornTrevani/SignInViews/SignInHeader.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Sizes are the design's points, one to a logical pixel.
QLabel* headerLine(const QString& text, int pixelSize, QFont::Weight weight, bool secondary, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignHCenter);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    if (secondary) {
        QPalette palette = label->palette();
        // The dimmer colour comes from the label's own palette, so it goes with the desktop's
        // theme at the time of creation.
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
    layout->addWidget(headerLine(tr("Welcome To"), 16, QFont::Medium, true, this));
    layout->addWidget(headerLine(tr("Vorn Trevani"), 32, QFont::Bold, false, this));
    layout->addWidget(headerLine(versionLine(QApplication::applicationVersion()), 12, QFont::Normal, true, this));
}

QString SignInHeader::versionLine(const QString& version)
{
    // An empty version gives "Version Unknown", and "1.4" gives "Version 1.4".
    return tr("Version %1").arg(version.isEmpty() ? tr("Unknown") : version);
}

} // namespace vorn
