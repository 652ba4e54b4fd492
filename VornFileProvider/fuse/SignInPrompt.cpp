/*
 * Turns a failed sign-in into at most one desktop notification. A failure from any thread is
 * queued to the object's own thread, where it is dropped if a prompt is up, being prepared or
 * recently closed. Otherwise a pool thread collects the refused accounts and the text built from
 * them goes back to the main thread to be shown. The notification's id marks the prompt as up
 * until its closed signal arrives.
 */
#include "SignInPrompt.h"

#include "VornFileProvider/Log.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>

namespace vorn::fp {

namespace {

constexpr qint64 quietSeconds = 60;

} // namespace

SignInPrompt::SignInPrompt(std::function<void()> openApplication, std::function<std::vector<RefusedAccount>()> refused,
    QThreadPool* pool, QObject* parent)
    : QObject(parent)
    , m_openApplication(std::move(openApplication))
    , m_refused(std::move(refused))
    , m_pool(pool ? pool : QThreadPool::globalInstance())
{
    connect(&m_notifications, &s3folder::DesktopNotifications::actionInvoked, this, [this](uint id, const QString& key) {
        // Ids of other notifications, or of one already closed, are ignored.
        if (id != m_shown)
            return;
        if (key == u"sign-in" || key == u"default") {
            if (m_openApplication)
                m_openApplication();
        }
        // The id stays set here; the closed handler clears it and starts the quiet time.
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
    // The text is taken out before the hop, because the caller's error may be gone when the queued
    // call runs.
    const QString description = QString::fromStdString(error.description());
    QMetaObject::invokeMethod(this, [this, description] { present(description); }, Qt::QueuedConnection);
}

QString SignInPrompt::explanationFor(const std::vector<RefusedAccount>& refused)
{
    if (refused.empty())
        return tr(explanation);
    const auto named = [](const RefusedAccount& account) {
        const QString number = QString::number(account.accountId);
        return account.name.empty() ? tr("AWS account %1").arg(number)
                                    : tr("AWS account \u201C%1\u201D (%2)").arg(QString::fromStdString(account.name), number);
    };
    QStringList lines;
    for (const RefusedAccount& account : refused) {
        QString problem = QString::fromStdString(account.problem).trimmed();
        // The sentence below adds its own full stop: "Access denied." would otherwise end in two.
        // Trimming comes first, so that a trailing newline cannot hide the stop.
        if (problem.endsWith(u'.'))
            problem.chop(1);
        lines.append(tr("The keys of the %1 no longer work: %2.").arg(named(account), problem));
    }
    lines.append(refused.size() == 1 ? tr("Sign in to give the account a new secret access key.")
                                     : tr("Sign in to give the accounts new secret access keys."));
    return lines.join(u'\n');
}

void SignInPrompt::present(const QString& description)
{
    // m_asking covers the time before an id exists; without it, failures arriving during the query
    // would each start another.
    if (m_shown || m_asking)
        return;
    // Invalid until the first close, so the first prompt is never held back. After 59 whole
    // seconds a failure is still dropped, after 60 it passes.
    if (m_closedAt.isValid() && m_closedAt.secsTo(QDateTime::currentDateTimeUtc()) < quietSeconds)
        return;
    qCInfo(lcFileProviderExtension).noquote() << "prepare(forError:" << description;
    if (!m_refused) {
        notify(tr(explanation));
        return;
    }
    // Which accounts fail is asked of S3: never on the main thread.
    m_asking = true;
    // The worker gets a copy of the function and a guarded pointer, which is looked at only back
    // on the main thread, since the prompt may be destroyed meanwhile.
    QPointer<SignInPrompt> guarded(this);
    m_pool->start([guarded, refused = m_refused] {
        const std::vector<RefusedAccount> found = refused();
        QMetaObject::invokeMethod(qApp, [guarded, found] {
            if (!guarded)
                return;
            guarded->m_asking = false;
            guarded->notify(explanationFor(found));
        }, Qt::QueuedConnection);
    });
}

void SignInPrompt::notify(const QString& body)
{
    m_shown = m_notifications.notify(tr(title), body,
        {{QStringLiteral("sign-in"), tr(signInLabel)}, {QStringLiteral("not-now"), tr(notNowLabel)}});
    // An id of 0 leaves the prompt unshown and starts no quiet time, so the next failure tries
    // again.
    if (!m_shown)
        Log::error("No desktop notification service answered: the sign-in prompt cannot be shown");
}

} // namespace vorn::fp
