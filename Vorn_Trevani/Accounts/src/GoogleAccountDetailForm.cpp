/*
 * Shows the state of one Google account and turns the user's actions into calls on it. The
 * account's signals are passed on as changed(), after which a view reads the getters again. A
 * browser sign-in and both credential imports end in signInFinished(), which on success loads the
 * profile and project list and saves the account. m_signingIn and m_cancelling carry a browser
 * sign-in from its start to that end. Methods test m_google before using it.
 */
#include "VornTrevani/Accounts/GoogleAccountDetailForm.h"

#include "VornTrevani/Accounts/AccountsContext.h"
#include "VornTrevani/Accounts/GoogleAccount.h"

namespace vorn {

// Returns null when the account holds no GoogleAccount, so callers must test the result.
GoogleAccountDetailForm* GoogleAccountDetailForm::make(ExternalAccount& account, QObject* parent)
{
    GoogleAccount* google = account.googleAccount();
    return google ? new GoogleAccountDetailForm(account, *google, parent) : nullptr;
}

GoogleAccountDetailForm::GoogleAccountDetailForm(ExternalAccount& account, GoogleAccount& google, QObject* parent)
    : AccountDetailForm(account, AccountType::google, parent)
    , m_google(&google)
{
    // chooseBucket() emits no changed() of its own and leaves the notice to these connections.
    connect(&google, &GoogleAccount::statusChanged, this, &AccountDetailForm::changed);
    connect(&google, &GoogleAccount::bucketsChanged, this, &AccountDetailForm::changed);
    connect(&google, &AccountObject::attributeChanged, this, &AccountDetailForm::changed);
}

bool GoogleAccountDetailForm::isConnected() const
{
    return m_google && m_google->status() == AccountStatus::connected;
}

QString GoogleAccountDetailForm::identityName() const
{
    return m_google ? m_google->name().value_or(QString()) : QString();
}

QString GoogleAccountDetailForm::identityEmail() const
{
    return m_google ? m_google->email().value_or(QString()) : QString();
}

// The result follows the order of the searchable ids, not of the projects, and drops ids without a
// known project: ids b, x, a with projects a, b give b, a.
std::vector<GoogleProject> GoogleAccountDetailForm::searchableProjectList() const
{
    std::vector<GoogleProject> list;
    if (!m_google)
        return list;
    const std::vector<GoogleProject> projects = m_google->projects();
    for (const QString& id : m_google->searchableProjects()) {
        const auto found = std::ranges::find_if(
            projects, [&id](const GoogleProject& project) { return QString::fromStdString(project.projectId) == id; });
        if (found != projects.end())
            list.push_back(*found);
    }
    return list;
}

// Names at most the first two projects: A, B, C gives "A, B". "None selected" also appears when
// ids are set but none matches a known project.
QString GoogleAccountDetailForm::projectSummary() const
{
    const std::vector<GoogleProject> projects = searchableProjectList();
    if (projects.empty())
        return tr("None selected");
    QStringList names;
    for (size_t i = 0; i < projects.size() && i < 2; ++i)
        names.append(QString::fromStdString(projects[i].name));
    return names.join(QStringLiteral(", "));
}

bool GoogleAccountDetailForm::isUpdatingBuckets() const
{
    return m_google && m_google->isUpdatingBuckets();
}

void GoogleAccountDetailForm::signInFinished(bool success, const QString& message, const QString& event)
{
    m_signingIn = false;
    // The exchange clears the flag while reading it, so one cancel silences one failure and the
    // next failure is reported again.
    if (!success) {
        // The user's own cancel needs no alert.
        if (!std::exchange(m_cancelling, false))
            emit signInFailed(message.isEmpty() ? tr("There was an issue loading credentials.") : message);
        emit changed();
        return;
    }
    // A cancel that came too late is dropped: the success counts.
    m_cancelling = false;
    emit signedIn(event);
    if (!m_google)
        return;
    m_google->fetchProfile();
    // Set before changed() so a view already sees the fetch running, and before the listing starts
    // so the callback is what clears it.
    m_fetchingProjects = true;
    emit changed();
    // The listing may end after this form is gone, so the callback holds a guarded pointer instead
    // of a bare this.
    QPointer<GoogleAccountDetailForm> self(this);
    // Without credentials the list is empty; listing stores the projects.
    m_google->listProjects([self](const std::vector<GoogleProject>& projects) {
        if (!self)
            return;
        self->m_fetchingProjects = false;
        QStringList ids;
        for (const GoogleProject& project : projects)
            ids.append(QString::fromStdString(project.projectId));
        if (self->m_google) {
            // Selects every listed project, replacing any earlier choice; an empty listing empties
            // the selection.
            self->m_google->setSearchableProjects(ids);
            if (AccountsContext* context = self->m_google->context())
                context->saveAccountsStore();
        }
        emit self->changed();
    });
}

void GoogleAccountDetailForm::signInWithGoogle()
{
    if (!m_google)
        return;
    // Both flags are set before the call, so an outcome reported from within it is not overwritten
    // afterwards.
    m_cancelling = false;
    m_signingIn = true;
    m_google->signInWithGoogle(this, [this](bool success, const QString& message, const QString& event) {
        signInFinished(success, message, event);
    });
    emit changed();
}

void GoogleAccountDetailForm::cancelSignIn()
{
    if (!m_google || !m_signingIn)
        return;
    // Set first, in case the cancelled outcome arrives inside cancelSignIn(). m_signingIn stays
    // true until signInFinished() clears it.
    m_cancelling = true;
    m_google->cancelSignIn();
}

void GoogleAccountDetailForm::importLocalProfile()
{
    importDefaultCredentials(QLatin1String(localProfilePath));
}

// Imports share the ending of the browser sign-in but leave m_signingIn alone, so cancelSignIn()
// does not act on them.
void GoogleAccountDetailForm::importDefaultCredentials(const QString& path)
{
    if (!m_google)
        return;
    m_google->importDefaultCredentialsFile(path, this, [this](bool success, const QString& message, const QString& event) {
        signInFinished(success, message, event);
    });
    emit changed();
}

void GoogleAccountDetailForm::importServiceCredentials(const QString& path)
{
    if (!m_google)
        return;
    m_google->importServiceCredentialsFile(path, this, [this](bool success, const QString& message, const QString& event) {
        signInFinished(success, message, event);
    });
    emit changed();
}

void GoogleAccountDetailForm::setSearchableProjects(const QStringList& projectIds)
{
    if (!m_google)
        return;
    m_google->setSearchableProjects(projectIds);
    if (AccountsContext* context = m_google->context())
        context->saveAccountsStore();
    emit changed();
}

// Accepts only a bucket the account offers for this project. An unknown project yields an empty
// list, so nothing is changed or saved.
void GoogleAccountDetailForm::chooseBucket(const QString& projectId, const QString& bucketName)
{
    if (!m_google)
        return;
    const auto offered = m_google->bucketsByProject().value(projectId);
    const auto found = std::ranges::find_if(
        offered, [&bucketName](const GoogleCloudStorageBucket& bucket) { return QString::fromStdString(bucket.name) == bucketName; });
    if (found == offered.end())
        return;
    // Works on a copy of the whole map: insert replaces this project's bucket and keeps those of
    // other projects.
    QMap<QString, GoogleCloudStorageBucket> chosen = m_google->bucketByProject();
    chosen.insert(projectId, *found);
    m_google->setBucketByProject(chosen);
    if (AccountsContext* context = m_google->context())
        context->saveAccountsStore();
}

void GoogleAccountDetailForm::disconnect()
{
    if (!m_google)
        return;
    // Comes first so that a pending browser sign-in ends as the user's own cancel, without an
    // alert; does nothing when none is running.
    cancelSignIn();
    m_google->setStatus(AccountStatus::disconnected);
    m_google->disconnect();
    emit changed();
}

} // namespace vorn
