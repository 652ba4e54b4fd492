/*
 * Keeps one process-wide set of optional hooks for capturing messages, tracking events and showing
 * alerts, where an unset hook is skipped. A scoped object swaps in another set and puts the
 * previous one back when destroyed.
 */
#include "VornTrevani/Document/DocumentEnvironment.h"

#include <utility>

namespace vorn {

DocumentEnvironment& DocumentEnvironment::current()
{
    static DocumentEnvironment environment;
    return environment;
}

void DocumentEnvironment::capture(const QString& message) const
{
    if (captureMessage)
        captureMessage(message);
}

void DocumentEnvironment::track(const QString& event, const QVariantMap& properties) const
{
    if (trackEvent)
        trackEvent(event, properties);
}

int DocumentEnvironment::alert(const Alert& alert) const
{
    // Callers must expect -1, which here means no presenter was set.
    return alertPresenter ? alertPresenter->runModal(alert) : -1;
}

ScopedDocumentEnvironment::ScopedDocumentEnvironment(DocumentEnvironment environment)
    : m_previous(std::exchange(DocumentEnvironment::current(), std::move(environment)))
{
}

ScopedDocumentEnvironment::~ScopedDocumentEnvironment()
{
    // Nested scopes must end in reverse order of creation, or a stale environment is restored.
    DocumentEnvironment::current() = std::move(m_previous);
}

} // namespace vorn
