#include "VornTrevani/Accounts/AwsAccountDetailForm.h"

#include "VornTrevani/Accounts/AccountsContext.h"
#include "VornTrevani/Accounts/MultiSelectEntityModel.h"

#include <QFile>

namespace vorn {

namespace {

QStringList csvFields(QStringView line)
{
    QStringList fields;
    for (QStringView field : line.split(u',')) {
        // Blanks around a field go; an empty field is not a column.
        while (!field.isEmpty() && (field.front() == u' ' || field.front() == u'\t'))
            field = field.mid(1);
        while (!field.isEmpty() && (field.back() == u' ' || field.back() == u'\t' || field.back() == u'\r'))
            field.chop(1);
        if (!field.isEmpty())
            fields.append(field.toString());
    }
    return fields;
}

} // namespace

std::optional<std::pair<QString, QString>> awsAccessKeysFromCsv(const QString& text)
{
    QList<QStringView> lines;
    for (QStringView line : QStringView(text).split(u'\n'))
        if (!line.isEmpty() && line != u"\r")
            lines.append(line);
    if (lines.size() < 2)
        return std::nullopt;
    const QStringList header = csvFields(lines[0]);
    const QStringList values = csvFields(lines[1]);
    const qsizetype accessKey = header.indexOf(QStringLiteral("Access key ID"));
    const qsizetype secretKey = header.indexOf(QStringLiteral("Secret access key"));
    if (accessKey < 0 || secretKey < 0 || accessKey >= values.size() || secretKey >= values.size())
        return std::nullopt;
    return std::pair(values[accessKey], values[secretKey]);
}

QString awsRegionName(const QString& code)
{
    for (const SelectableEntity& region : awsRegions())
        if (region.id == code)
            return region.name;
    return code;
}

// The detail sheet ---------------------------------------------------------

AwsAccountDetailForm* AwsAccountDetailForm::make(ExternalAccount& account, QObject* parent)
{
    AwsAccount* aws = account.awsAccount();
    if (!aws)
        return nullptr;
    // Keys that stopped working since they were stored show as refused.
    aws->checkStoredKeys();
    return new AwsAccountDetailForm(account, *aws, parent);
}

AwsAccountDetailForm::AwsAccountDetailForm(ExternalAccount& account, AwsAccount& aws, QObject* parent)
    : AccountDetailForm(account, AccountType::aws, parent)
    , m_aws(&aws)
{
    connect(&aws, &AwsAccount::statusChanged, this, &AccountDetailForm::changed);
    connect(&aws, &AwsAccount::regionSettingsChanged, this, &AccountDetailForm::changed);
    connect(&aws, &AwsAccount::availableOptionsChanged, this, &AccountDetailForm::changed);
    connect(&aws, &AccountObject::attributeChanged, this, &AccountDetailForm::changed);
}

bool AwsAccountDetailForm::isConnected() const
{
    return m_aws && (m_aws->status() == AccountStatus::connected || m_aws->status() == AccountStatus::refused);
}

bool AwsAccountDetailForm::areKeysRefused() const { return m_aws && m_aws->status() == AccountStatus::refused; }

QString AwsAccountDetailForm::keysRefusal() const { return areKeysRefused() ? m_aws->keysRefusal() : QString(); }

QString AwsAccountDetailForm::accountIdText() const
{
    return tr("Account ID: %1").arg(m_aws ? m_aws->accountId() : 0);
}

QString AwsAccountDetailForm::resourceName() const
{
    return m_aws ? m_aws->resourceName().value_or(QString()) : QString();
}

QString AwsAccountDetailForm::regionSummary() const
{
    const QStringList regions = m_aws ? m_aws->searchableRegions() : QStringList();
    if (regions.isEmpty())
        return tr("None selected");
    QStringList names;
    for (const QString& region : regions.mid(0, 2))
        names.append(awsRegionName(region));
    return names.join(QStringLiteral(", "));
}

bool AwsAccountDetailForm::showsSsoWarning() const
{
    return m_aws && !isConnected() && !m_aws->secureValue(QStringLiteral("sessionToken_")).value_or(QString()).isEmpty();
}

bool AwsAccountDetailForm::isDiscoveringRegions() const
{
    return m_findingRegions || (m_aws && m_aws->isUpdatingRegionSettings());
}

void AwsAccountDetailForm::connectWithKeys(
    const QString& accessKey, const QString& secretKey, const QString& sessionToken, const QString& event)
{
    if (!m_aws)
        return;
    QPointer<AwsAccountDetailForm> self(this);
    m_aws->connect(accessKey, secretKey, sessionToken, [self, event](const QString& problem) {
        if (!self)
            return;
        if (problem.isEmpty())
            self->discoverRegions();
        emit self->changed();
        emit self->signInFinished(problem.isEmpty(), event);
    });
}

void AwsAccountDetailForm::connectWithProfile(const AwsImportableProfile& profile)
{
    connectWithKeys(profile.accessKeyId, profile.secretAccessKey, profile.sessionToken, QStringLiteral("AWS Signed In With Profile"));
}

bool AwsAccountDetailForm::importCsvFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (ExternalAccount* account = externalAccount(); account && account->context())
            account->context()->report(QStringLiteral("The access-key file %1 cannot be read: %2").arg(path, file.errorString()));
        return false;
    }
    // An access-key file is a few hundred bytes; anything larger is not one.
    const std::optional<std::pair<QString, QString>> keys = awsAccessKeysFromCsv(QString::fromUtf8(file.read(1 << 20)));
    if (!keys)
        return false;
    connectWithKeys(keys->first, keys->second, QString(), QStringLiteral("AWS Signed In With CSV Credentials"));
    return true;
}

void AwsAccountDetailForm::accessKeysConnected()
{
    discoverRegions();
    emit changed();
}

void AwsAccountDetailForm::discoverRegions()
{
    if (!m_aws || !m_aws->accessKey() || !m_aws->hasSecret(QStringLiteral("secretAccessKey_")))
        return;
    m_findingRegions = true;
    emit changed();
    QPointer<AwsAccountDetailForm> self(this);
    // A failure is reported by the account; the spinner stops either way
    // (region settings still being filled in keep it going).
    m_aws->discoverRegions([self](const QString&) {
        if (!self)
            return;
        self->m_findingRegions = false;
        emit self->changed();
    });
}

void AwsAccountDetailForm::setSearchableRegions(const QStringList& regions)
{
    if (m_aws)
        m_aws->setSearchableRegions(regions);
}

void AwsAccountDetailForm::setWorkgroup(const QString& region, const QString& workgroup)
{
    if (m_aws)
        (void)m_aws->setWorkgroup(region, workgroup);
}

void AwsAccountDetailForm::setS3Location(const QString& region, const QString& location)
{
    if (m_aws)
        (void)m_aws->setS3Location(region, location);
}

void AwsAccountDetailForm::disconnect()
{
    if (m_aws)
        m_aws->disconnect();
    emit changed();
}

// The access-key sign-in ---------------------------------------------------

AwsSignInForm::AwsSignInForm(AwsAccount& account, Purpose purpose, QObject* parent)
    : QObject(parent)
    , m_account(&account)
    , m_purpose(purpose)
{
    if (purpose == Purpose::replacing)
        m_accessKey = account.accessKey().value_or(QString());
}

void AwsSignInForm::set(QString& field, const QString& value)
{
    if (field == value)
        return;
    field = value;
    m_errorVisible = false;
    emit changed();
}

void AwsSignInForm::setAccessKey(const QString& text) { set(m_accessKey, text); }
void AwsSignInForm::setSecretKey(const QString& text) { set(m_secretKey, text); }
void AwsSignInForm::setSessionToken(const QString& text) { set(m_sessionToken, text); }

bool AwsSignInForm::canConnect() const
{
    return m_account && !m_connecting && !m_accessKey.isEmpty() && !m_secretKey.isEmpty();
}

void AwsSignInForm::connectAccount()
{
    if (!canConnect())
        return;
    m_connecting = true;
    m_errorVisible = false;
    emit changed();
    QPointer<AwsSignInForm> self(this);
    // The keys go to the validation as typed.
    const auto finished = [self](const QString& problem) {
        if (!self)
            return;
        self->m_connecting = false;
        self->m_errorVisible = !problem.isEmpty();
        self->m_errorText = problem.isEmpty() ? QString() : problem;
        emit self->changed();
        if (problem.isEmpty())
            emit self->connected();
    };
    if (m_purpose == Purpose::replacing)
        m_account->replaceKeys(m_accessKey, m_secretKey, m_sessionToken, finished);
    else
        m_account->connect(m_accessKey, m_secretKey, m_sessionToken, finished);
}

} // namespace vorn
