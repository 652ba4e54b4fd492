#include "VornTrevani/Document/DocumentServices.h"

namespace vorn {

void DocumentServices::capture(const QString& message) const
{
    if (captureMessage)
        captureMessage(message);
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
