/*
 * Builds a placeholder page with a bold title over a dimmed note, both centred. The title's
 * wording comes from titleOf, which chooses it by the page's kind and reads the name through
 * page.item, so the item must not be null.
 */
#include "UnavailablePage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vorn {

namespace {

QString titleOf(const DocumentPage& page)
{
    const QString name = QString::fromStdString(page.item->name());
    switch (page.kind) {
    case DocumentPageKind::changeHistory:
        return QObject::tr("Change History for “%1”").arg(name);
    case DocumentPageKind::profile:
        return QObject::tr("Profile for “%1”").arg(name);
    case DocumentPageKind::dictionary:
        return QObject::tr("Dictionary for %1").arg(name);
    case DocumentPageKind::frame:
    case DocumentPageKind::exploration:
        return name;
    }
    // Reached only by a value outside the listed kinds; the switch has no default case.
    return name;
}

} // namespace

UnavailablePage::UnavailablePage(const DocumentPage& page, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("UnavailablePage"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto* title = new QLabel(titleOf(page), this);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    auto* note = new QLabel(tr("This page is not available in this version yet."), this);
    note->setForegroundRole(QPalette::PlaceholderText);
    auto* layout = new QVBoxLayout(this);
    // This stretch and the equal one after the note share the spare height, keeping the labels in
    // the middle.
    layout->addStretch(1);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(note, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

} // namespace vorn
