#include "SignInPrompt.h"

#include "VornFileProvider/Log.h"

#include <QMetaObject>

namespace vorn::fp {

namespace {

constexpr qint64 quietSeconds = 60;

} // namespace

SignInPrompt::SignInPrompt(std::function<void()> openApplication, QObject* parent)
    : QObject(parent)
    , m_openApplication(std::move(openApplication))
{
    connect(&m_notifications, &s3folder::DesktopNotifications::actionInvoked, this, [this](uint id, const QString& key) {
        if (id != m_shown)
            return;
        if (key == u"sign-in" || key == u"default") {
            if (m_openApplication)
                m_openApplication();
        }
        m_notifications.close(id);
    });
    connect(&m_notifications, &s3folder::DesktopNotifications::closed, this, [this](uint id, uint) {
        if (id != m_shown)
            return;
        m_shown = 0;
        m_closedAt = QDateTime::currentDateTimeUtc();
    });
}

void SignInPrompt::show(const ProviderError& error)
{
    const QString description = QString::fromStdString(error.description());
    QMetaObject::invokeMethod(this, [this, description] { present(description); }, Qt::QueuedConnection);
}

void SignInPrompt::present(const QString& description)
{
    if (m_shown)
        return;
    if (m_closedAt.isValid() && m_closedAt.secsTo(QDateTime::currentDateTimeUtc()) < quietSeconds)
        return;
    qCInfo(lcFileProviderExtension).noquote() << "prepare(forError:" << description;
    m_shown = m_notifications.notify(tr(title), tr(explanation),
        {{QStringLiteral("sign-in"), tr(signInLabel)}, {QStringLiteral("not-now"), tr(notNowLabel)}});
    if (!m_shown)
        Log::error("No desktop notification service answered: the sign-in prompt cannot be shown");
}

} // namespace vorn::fp
