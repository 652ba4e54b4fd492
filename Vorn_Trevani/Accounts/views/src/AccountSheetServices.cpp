/*
 * Routes file choosing and usage tracking through optional callbacks: without a file chooser Qt's
 * own dialog opens, and without a tracking callback the event or screen name is simply dropped.
 */
#include "VornTrevani/AccountsViews/AccountSheetServices.h"

#include <QFileDialog>

namespace vorn {

QString AccountSheetServices::chooseFileToOpen(QWidget* parent, const QString& caption, const QString& filter) const
{
    if (chooseFile)
        return chooseFile(parent, caption, filter);
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

void AccountSheetServices::track(const QString& event) const
{
    if (trackEvent)
        trackEvent(event);
}

void AccountSheetServices::screen(const QString& name) const
{
    if (trackScreen)
        trackScreen(name);
}

} // namespace vorn
