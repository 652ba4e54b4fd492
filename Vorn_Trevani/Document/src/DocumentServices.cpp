#include "VornTrevani/Document/DocumentServices.h"

namespace vorn {

void DocumentServices::capture(const QString& message) const
{
    // Scrubbed here, once for every caller: paths, connection strings and
    // credentials never leave the machine, whoever reports.
    if (captureMessage)
        captureMessage(scrubbedForCrashReport(message));
}

void DocumentServices::track(const QString& event, const QVariantMap& properties) const
{
    if (trackEvent)
        trackEvent(event, properties);
}

int DocumentServices::alert(const Alert& alert) const
{
    return alertPresenter ? alertPresenter->runModal(alert) : -1;
}

} // namespace vorn
