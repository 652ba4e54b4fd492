/*
 * Signs a Google account in, keeps its secrets and profile in the account's stored values, and
 * lists its projects, storage buckets and BigQuery tables. Credentials come from a browser
 * sign-in, an authorized-user file or a service account key, and connect() checks whichever it
 * finds by going online. A successful connect leads to afterConnect(), which fetches the profile,
 * then the projects, then the buckets. Cloud listings run through runInBackground(), whose work
 * returns a second function that applies the result to the account. Changes to stored values are
 * written out by saveAccountsStore(), so it follows the setValue() calls it is meant to persist.
 */
#include "VornTrevani/Accounts/GoogleAccount.h"

#include "AccountSupport.h"
#include "AccountsLogging.h"
#include "GoogleHttp.h"

#include "VornTrevani/Accounts/AccountsContext.h"
#include "VornTrevani/Accounts/GoogleBrowserSignIn.h"
#include "VornTrevani/Platform/MainThread.h"

#include <VornCore/Foundation/Json.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>

#include <memory>

namespace vorn {

using namespace accounts;

namespace {

// The order matters: signInWithGoogle() checks the granted scopes from index 3 on, so the three
// identity scopes have to stay in front. The two behind them are those whose refusal leads to a
// second round.
const QStringList signInScopes = {QStringLiteral("openid"), QStringLiteral("email"), QStringLiteral("profile"),
    QStringLiteral("https://www.googleapis.com/auth/cloudplatformprojects.readonly"),
    QStringLiteral("https://www.googleapis.com/auth/bigquery")};
const char* const cloudPlatformScope = "https://www.googleapis.com/auth/cloud-platform";
// disconnect() clears the secrets named here. A new secret attribute has to be added to this list,
// or it outlives a disconnect.
const char* const secretAttributes[] = {"idToken_", "accessToken_", "refreshToken_", "defaultCredentials_", "serviceCredentials_"};

// Qt does not expand the shell's tilde. ~/key.json becomes the home directory plus /key.json,
// since mid(1) keeps the slash; a form such as ~name/key.json is returned unchanged.
QString expandedPath(const QString& path)
{
    if (path == u"~")
        return QDir::homePath();
    if (path.startsWith(u"~/"))
        return QDir::homePath() + path.mid(1);
    return path;
}

// A JSON member as a text; empty when absent or not a text.
QString textMember(const Json& json, const char* name)
{
    // A failed parse yields a discarded value, which is not an object, so callers may pass a parse
    // result unchecked and get an empty text.
    const auto found = json.is_object() ? json.find(name) : json.end();
    return found != json.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

// Google writes some claims as texts ("true", "1712345678"); either form reads.
std::optional<qint64> integerMember(const Json& json, const char* name)
{
    const auto found = json.is_object() ? json.find(name) : json.end();
    if (found == json.end())
        return std::nullopt;
    // A number with a fraction, or a text that is not a whole number, yields none instead of a
    // rounded value.
    if (found->is_number_integer())
        return found->get<qint64>();
    if (found->is_string()) {
        bool ok = false;
        const qint64 value = QString::fromStdString(found->get<std::string>()).toLongLong(&ok);
        if (ok)
            return value;
    }
    return std::nullopt;
}

bool booleanMember(const Json& json, const char* name)
{
    const auto found = json.is_object() ? json.find(name) : json.end();
    if (found == json.end())
        return false;
    if (found->is_boolean())
        return found->get<bool>();
    // Among texts, just the exact lower-case word counts as true. A number such as 1 reads as
    // false.
    return found->is_string() && found->get<std::string>() == "true";
}

QString base64Url(const std::string& bytes)
{
    // The parts of a JWT use the URL alphabet without padding: a single byte gives two characters,
    // not two followed by ==.
    return QString::fromLatin1(QByteArray::fromStdString(bytes).toBase64(
        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The refresh-token exchange's fields of an authorized-user JSON text; none
// when the text is not such an object.
struct AuthorizedUser {
    QString clientId;
    QString clientSecret;
    QString refreshToken;
};

std::optional<AuthorizedUser> authorizedUserOf(const QString& text)
{
    const Json json = Json::parse(text.toStdString(), nullptr, false);
    AuthorizedUser user{textMember(json, "client_id"), textMember(json, "client_secret"), textMember(json, "refresh_token")};
    // textMember() cannot tell a missing member from an empty one, so presence and type are tested
    // separately: an empty client_secret is accepted, an absent one is not. contains() has to come
    // before the const operator[], which requires the key to exist.
    if (!json.is_object() || !json.contains("client_id") || !json.contains("client_secret") || !json.contains("refresh_token")
        || !json["client_id"].is_string() || !json["client_secret"].is_string() || !json["refresh_token"].is_string())
        return std::nullopt;
    return user;
}

QByteArray refreshForm(const QString& clientId, const QString& clientSecret, const QString& refreshToken)
{
    QList<QPair<QString, QString>> form = {{QStringLiteral("client_id"), clientId},
        {QStringLiteral("refresh_token"), refreshToken}, {QStringLiteral("grant_type"), QStringLiteral("refresh_token")}};
    // A client without a secret leaves the field out instead of sending it empty. Index 1 places
    // it right after client_id.
    if (!clientSecret.isEmpty())
        form.insert(1, {QStringLiteral("client_secret"), clientSecret});
    return google::formBody(form);
}

} // namespace

// Stored values ---------------------------------------------------------------

std::optional<GoogleCredentials> googleCredentialsOf(const QVariantHash& values, const SecretReader& secrets)
{
    GoogleCredentials::ProjectBucketMap buckets;
    const QVariantMap stored = exactValue<QVariantMap>(values.value(QStringLiteral("rawBucketByProject"))).value_or(QVariantMap());
    for (auto each = stored.begin(); each != stored.end(); ++each) {
        const Json json = Json::parse(each.value().toString().toStdString(), nullptr, false);
        // An entry that does not describe a bucket is left out, and the credentials are still
        // built with the remaining ones.
        try {
            buckets.emplace(each.key().toStdString(), GoogleCloudStorageBucket::fromJson(json).name);
        } catch (const std::exception&) {
        }
    }
    // Presence decides, not emptiness.
    if (std::optional<std::string> json = secrets(QStringLiteral("defaultCredentials_")))
        return GoogleCredentials::withDefaultAccountCredentialsJson(std::move(*json), std::move(buckets));
    // The file credentials rank above the access token here: an account that holds both
    // defaultCredentials_ and accessToken_ gets the former, whereas connect() tries the token
    // first.
    if (std::optional<std::string> json = secrets(QStringLiteral("serviceCredentials_")))
        return GoogleCredentials::withServiceAccountJson(std::move(*json), std::move(buckets));
    if (std::optional<std::string> token = secrets(QStringLiteral("accessToken_")))
        return GoogleCredentials::withToken(std::move(*token), std::move(buckets));
    return std::nullopt;
}

GoogleAccount::GoogleAccount(const QString& id, const QString& externalAccountId, AccountsContext& context)
    : AccountKindObject(AccountType::google, id, externalAccountId, context)
{
    // The timer fires once, and a successful renewal arms it again through scheduleRefresh(). A
    // failed one puts its message on the account and leaves the timer stopped until something else
    // schedules it.
    m_refreshTimer.setSingleShot(true);
    QObject::connect(&m_refreshTimer, &QTimer::timeout, this, [this] {
        refreshAccessToken([this](bool success, const QString& message) {
            if (!success)
                if (ExternalAccount* account = externalAccount())
                    account->setStatusMessage(message);
        });
    });
}

GoogleAccount::~GoogleAccount() = default;

QNetworkAccessManager& GoogleAccount::network()
{
    // Created at the first request and owned by the account as its child, so it goes away together
    // with it.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    return *m_network;
}

void GoogleAccount::setStatus(AccountStatus status)
{
    // Setting the same status again emits nothing, so listeners are told of real changes alone.
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged();
}

std::vector<GoogleProject> GoogleAccount::projects() const
{
    std::vector<GoogleProject> projects;
    for (const QString& text : textList(QStringLiteral("rawProjects"))) {
        // Each project is stored as a JSON text of its own, so one that cannot be read is dropped
        // without losing its neighbours.
        const Json json = Json::parse(text.toStdString(), nullptr, false);
        try {
            projects.push_back(GoogleProject::fromJson(json));
        } catch (const std::exception&) {
        }
    }
    return projects;
}

void GoogleAccount::setProjects(const std::vector<GoogleProject>& projects)
{
    QStringList stored;
    for (const GoogleProject& project : projects)
        stored.append(QString::fromStdString(project.toJson().dump()));
    setValue(QStringLiteral("rawProjects"), stored);
}

QMap<QString, GoogleCloudStorageBucket> GoogleAccount::bucketByProject() const
{
    QMap<QString, GoogleCloudStorageBucket> buckets;
    const QVariantMap stored = textMap(QStringLiteral("rawBucketByProject"));
    for (auto each = stored.begin(); each != stored.end(); ++each) {
        // As with the projects, one bucket text that does not parse costs just its own entry. The
        // project id is the key of the map and is not taken from the JSON.
        const Json json = Json::parse(each.value().toString().toStdString(), nullptr, false);
        try {
            buckets.insert(each.key(), GoogleCloudStorageBucket::fromJson(json));
        } catch (const std::exception&) {
        }
    }
    return buckets;
}

void GoogleAccount::setBucketByProject(const QMap<QString, GoogleCloudStorageBucket>& buckets)
{
    QVariantMap stored;
    for (auto each = buckets.begin(); each != buckets.end(); ++each)
        stored.insert(each.key(), QString::fromStdString(each.value().toJson().dump()));
    setValue(QStringLiteral("rawBucketByProject"), stored);
}

std::optional<GoogleCredentials> GoogleAccount::credentials() const
{
    // Adapts the account's secure values to the reader that googleCredentialsOf() expects.
    // listTables() passes a reader of its own to the same function, so both follow one set of
    // rules. A stored but empty secret stays present, because the optional is carried over and not
    // tested for emptiness.
    return googleCredentialsOf(values(), [this](const QString& attribute) -> std::optional<std::string> {
        const std::optional<QString> secret = secureValue(attribute);
        return secret ? std::optional<std::string>(secret->toStdString()) : std::nullopt;
    });
}

void GoogleAccount::setSearchableProjects(const QStringList& projects)
{
    setValue(QStringLiteral("rawSearchableProjects"), projects);
    // The list is stored first, then the chosen buckets are brought in line with it. That may take
    // a background listing, so the selection can change some time after this returns.
    updateBucketSelection(projects);
}

// Clears secrets, profile, projects and bucket selection, and saves. The status is not touched
// here, so callers that want the account shown as disconnected set it themselves.
void GoogleAccount::disconnect()
{
    // Stopped before the secrets go, so no renewal is left waiting for a refresh token that has
    // been removed.
    m_refreshTimer.stop();
    for (const char* attribute : secretAttributes)
        (void)setSecureValue(std::nullopt, QLatin1String(attribute), false);
    for (const char* attribute : {"email", "name", "picture", "locale", "givenName", "familyName"})
        setValue(QLatin1String(attribute), {});
    setValue(QStringLiteral("emailVerified"), false);
    setValue(QStringLiteral("issued"), qint64(0));
    setValue(QStringLiteral("expiration"), qint64(0));
    setProjects({});
    // With an empty list, updateBucketSelection() takes its direct path, so the selection is
    // emptied without a background listing.
    setSearchableProjects({});
    if (AccountsContext* owner = context())
        owner->saveAccountsStore();
}

// Sign-in ---------------------------------------------------------------------

QUrl GoogleAccount::signInPage() const
{
    return m_signIn ? m_signIn->authorizationPage() : QUrl();
}

void GoogleAccount::signInWithGoogle(QObject* receiver, SignInHandler handler)
{
    AccountsContext* owner = context();
    if (!owner)
        return;
    // The QPointer turns null when the receiver is destroyed, so a sign-in that ends after its
    // dialog has closed calls nobody. A null receiver counts the same way and gets no report.
    const auto report = [weakReceiver = QPointer<QObject>(receiver), handler](bool success, const QString& message) {
        if (weakReceiver && handler)
            handler(success, message, QLatin1String(signedInEvent));
    };
    if (m_signIn)
        m_signIn->cancel();
    setStatus(AccountStatus::connecting);
    // One more round asks again for scopes the first did not grant (once).
    auto rounds = std::make_shared<int>(0);
    auto run = std::make_shared<std::function<void()>>();
    *run = [this, owner, report, rounds, run] {
        const AccountsEnvironment& environment = owner->environment();
        auto* signIn = new GoogleBrowserSignIn(environment.google,
            QUrl(QString::fromStdString(environment.endpoints().googleOAuthToken)), signInScopes, environment.openBrowser,
            network(), this);
        // Kept so that signInPage() and cancelSignIn() reach the round that is running; a second
        // round puts its own object here.
        m_signIn = signIn;
        signIn->start([this, signIn, report, rounds, run](GoogleBrowserSignIn::Ending ending,
                          const std::optional<GoogleBrowserSignIn::Tokens>& tokens, const QString& problem) {
            // Deletion waits for the event loop, because this callback may still be running inside
            // the sign-in object.
            signIn->deleteLater();
            if (ending == GoogleBrowserSignIn::Ending::cancelled || ending == GoogleBrowserSignIn::Ending::failed) {
                // A sign-in that was cancelled or could not run leaves the
                // stored credentials as they were.
                setStatus(hasSecret(QStringLiteral("accessToken_")) ? AccountStatus::connected : AccountStatus::disconnected);
                report(false, problem);
                return;
            }
            // Any other ending without tokens clears what was stored, unlike the two endings
            // above.
            if (!tokens) {
                disconnect();
                setStatus(AccountStatus::disconnected);
                report(false, problem);
                return;
            }
            const bool granted = std::ranges::all_of(signInScopes.mid(3),
                [&tokens](const QString& scope) { return tokens->grantedScopes.contains(scope); });
            // The post-increment lets one repeat through. In the first round the count is 0 and
            // the sign-in starts over; in the second it is 1, so the tokens are kept even if a
            // scope is still missing. The count is raised only when a scope was refused.
            if (!granted && (*rounds)++ == 0) {
                (*run)();
                return;
            }
            // An answer without an ID token clears the stored one; otherwise fetchProfile(), which
            // looks at the ID token first, would show the identity of an earlier sign-in.
            QString failure = setSecureValue(tokens->idToken.isEmpty() ? std::nullopt : std::optional(tokens->idToken),
                QStringLiteral("idToken_"), false).problem;
            if (failure.isEmpty())
                failure = setSecureValue(tokens->accessToken, QStringLiteral("accessToken_"), false).problem;
            // An answer without a refresh token leaves the stored one in place. As with the access
            // token above, nothing more is written once a step has failed.
            if (failure.isEmpty() && !tokens->refreshToken.isEmpty())
                failure = setSecureValue(tokens->refreshToken, QStringLiteral("refreshToken_"), false).problem;
            if (!failure.isEmpty()) {
                setStatus(AccountStatus::disconnected);
                report(false, failure);
                return;
            }
            if (AccountsContext* current = context()) {
                const qint64 now = current->environment().currentTime().toSecsSinceEpoch();
                setValue(QStringLiteral("issued"), now);
                // Zero stands for an unknown expiration: scheduleRefresh() then sets no timer, and
                // connect() does not regard the token as due. With now at 1,000,000 and a lifetime
                // of 3600, the stored value is 1,003,600.
                setValue(QStringLiteral("expiration"), tokens->expiresIn > 0 ? now + tokens->expiresIn : qint64(0));
                current->saveAccountsStore(&failure);
            }
            // Has to follow the writes above, because it reads the stored expiration and refresh
            // token.
            scheduleRefresh();
            setStatus(AccountStatus::connected);
            // The tokens are in place by now, so a text left in failure by the save accompanies a
            // success instead of turning it into a failure.
            report(true, failure);
        });
    };
    (*run)();
}

void GoogleAccount::cancelSignIn()
{
    if (m_signIn)
        m_signIn->cancel();
}

// Files -------------------------------------------------------------------------

namespace {

using Reporter = std::function<void(bool success, const QString& message)>;

// The outcome report to the handler, unless its receiver is gone.
Reporter reporterFor(QObject* receiver, GoogleAccount::SignInHandler handler)
{
    // The handler is moved into the closure because the report is made after the import function
    // has returned, when the network answers.
    return [weakReceiver = QPointer<QObject>(receiver), handler = std::move(handler)](bool success, const QString& message) {
        if (weakReceiver && handler)
            handler(success, message, QLatin1String(GoogleAccount::signedInEvent));
    };
}

// The text of a credentials file, or the message of why there is none.
std::optional<QString> readCredentialsFile(const QString& path, QString* message, QString* reportable)
{
    // A missing file fills message alone, while a file that exists but cannot be opened fills
    // reportable as well. beginFileImport() uses that difference to decide whether the context
    // gets a report.
    if (!QFileInfo::exists(path)) {
        qCInfo(lcAccounts).noquote() << "File does not exist at path:" << path;
        *message = QCoreApplication::translate("vorn::GoogleAccount", "File does not exist at path: %1").arg(path);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The report stays in English: it is read by the developers.
        *reportable = QStringLiteral("Failed to read file at path ") + path + QStringLiteral(": ") + file.errorString();
        *message = QCoreApplication::translate("vorn::GoogleAccount", "Failed to read file at path %1: %2")
                       .arg(path, file.errorString());
        return std::nullopt;
    }
    // A key file is small; anything larger is not one.
    const QByteArray bytes = file.read(1 << 20);
    return QString::fromUtf8(bytes);
}

} // namespace

// The common start of both file imports. When reading fails, the status is already back to
// disconnected and the failure reported, so the caller simply returns on none. Stored credentials
// are untouched at this stage. Without a context it returns none before anything is set or
// reported.
std::optional<QString> GoogleAccount::beginFileImport(const QString& path, const std::function<void(bool, const QString&)>& report)
{
    AccountsContext* owner = context();
    if (!owner)
        return std::nullopt;
    setStatus(AccountStatus::connecting);
    QString message;
    QString reportable;
    std::optional<QString> text = readCredentialsFile(expandedPath(path), &message, &reportable);
    if (!text) {
        if (!reportable.isEmpty())
            owner->report(reportable);
        setStatus(AccountStatus::disconnected);
        report(false, message);
    }
    return text;
}

// The file is accepted in two steps: its refresh token has to yield an access token, and that
// token has to pass validateAccessToken(). What is stored in the end is the text of the file, not
// the token, so later connects repeat the exchange.
void GoogleAccount::importDefaultCredentialsFile(const QString& path, QObject* receiver, SignInHandler handler)
{
    const Reporter report = reporterFor(receiver, std::move(handler));
    const std::optional<QString> text = beginFileImport(path, report);
    if (!text)
        return;
    const std::optional<AuthorizedUser> user = authorizedUserOf(*text);
    if (!user) {
        qCInfo(lcAccounts) << "Invalid credentials data.";
        setStatus(AccountStatus::disconnected);
        disconnect();
        report(false, tr("Invalid credentials data."));
        return;
    }
    google::postForm(network(), QUrl(QString::fromStdString(context()->environment().endpoints().googleOAuthToken)),
        refreshForm(user->clientId, user->clientSecret, user->refreshToken), this,
        [this, text = *text, report](const google::HttpAnswer& answer) {
            // The parse does not throw, so an error page or an empty body also ends up in the
            // branch for a missing token.
            const QString token = textMember(Json::parse(answer.body.toStdString(), nullptr, false), "access_token");
            if (token.isEmpty()) {
                qCInfo(lcAccounts) << "Failed to fetch access token.";
                setStatus(AccountStatus::disconnected);
                disconnect();
                report(false, tr("Failed to fetch access token."));
                return;
            }
            validateAccessToken(token, [this, text, report](bool success, const QString& failureMessage) {
                if (!success) {
                    setStatus(AccountStatus::disconnected);
                    disconnect();
                    report(false, failureMessage);
                    return;
                }
                const QString failure = setSecureValue(text, QStringLiteral("defaultCredentials_"), false).problem;
                // validateAccessToken() has already set the status to connected; it is taken back
                // here when the secret could not be stored.
                setStatus(failure.isEmpty() ? AccountStatus::connected : AccountStatus::disconnected);
                if (AccountsContext* current = context())
                    current->saveAccountsStore();
                report(failure.isEmpty(), failure);
            });
        });
}

// The service account's proof: a JWT signed with the key file's private key,
// exchanged at the configured token endpoint. The assertion's audience is
// that endpoint too, never the file's "token_uri": a file must not send a
// signed assertion elsewhere.
class GoogleAccountFlows {
public:
    // The step at which the exchange stopped, with none for success. message() turns the others
    // into text for the user.
    enum class Failure { none, invalid, serialisation, signing, token };

    // Local failures call completion before this function returns, whereas a network answer calls
    // it later. Callers must therefore be ready for both, and set their connecting status before
    // the call.
    static void requestServiceAccessToken(GoogleAccount& account, const QString& keyFile,
        std::function<void(Failure failure)> completion)
    {
        AccountsContext* owner = account.context();
        if (!owner) {
            completion(Failure::invalid);
            return;
        }
        const Json key = Json::parse(keyFile.toStdString(), nullptr, false);
        const QString email = textMember(key, "client_email");
        const QString privateKey = textMember(key, "private_key");
        // The file's address is checked for form alone, as one of the marks of a service account
        // key; it is not where the request goes.
        const QUrl tokenUri(textMember(key, "token_uri"), QUrl::StrictMode);
        if (!key.is_object() || !key.contains("client_email") || !key.contains("private_key") || !key["client_email"].is_string()
            || !key["private_key"].is_string() || !tokenUri.isValid() || tokenUri.isEmpty()) {
            qCInfo(lcAccounts) << "Invalid service account credentials.";
            completion(Failure::invalid);
            return;
        }
        const std::string audience = owner->environment().endpoints().googleOAuthToken;
        const AccountsEnvironment& environment = owner->environment();
        // Google accepts at most an hour for such an assertion. The expiration is computed before
        // the issue time is read, so a clock that ticks between the two lines makes the span 3599
        // seconds and not 3601.
        const qint64 expires = environment.currentTime().toSecsSinceEpoch() + 3600;
        const qint64 issued = environment.currentTime().toSecsSinceEpoch();
        const Json header = {{"alg", "RS256"}, {"typ", "JWT"}};
        const Json claims = {{"iss", email.toStdString()}, {"scope", cloudPlatformScope}, {"aud", audience},
            {"exp", expires}, {"iat", issued}};
        std::string signingInput;
        // dump() throws on text that is not valid UTF-8, which is why both parts are built inside
        // the try.
        try {
            // The signature covers exactly these characters, the two encoded parts and the dot, so
            // the same string is reused in the request below and not built again.
            signingInput = (base64Url(header.dump()) + u'.' + base64Url(claims.dump())).toStdString();
        } catch (const std::exception&) {
            completion(Failure::serialisation);
            return;
        }
        const std::optional<std::string> signature = signJWT(signingInput, privateKey.toStdString());
        if (!signature) {
            qCInfo(lcAccounts) << "Failed to sign JWT: the private key is not an unencrypted RSA key in PKCS#8 form.";
            completion(Failure::signing);
            return;
        }
        // The form is put together by hand: base64url text and the dots between the parts need no
        // escaping in a form body.
        const QByteArray body = "grant_type=urn:ietf:params:oauth:grant-type:jwt-bearer&assertion="
            + QByteArray::fromStdString(signingInput + "." + *signature);
        google::postForm(account.network(), QUrl(QString::fromStdString(audience)), body, &account,
            [completion](const google::HttpAnswer& answer) {
                const QString token = textMember(Json::parse(answer.body.toStdString(), nullptr, false), "access_token");
                completion(token.isEmpty() ? Failure::token : Failure::none);
            });
    }

    static QString message(Failure failure)
    {
        // There is no default case, so a compiler can warn when a new Failure value lacks a
        // message. The return after the switch serves values outside the list.
        switch (failure) {
        case Failure::none:
            return {};
        case Failure::invalid:
            return GoogleAccount::tr("Invalid service account credentials.");
        case Failure::serialisation:
            return GoogleAccount::tr("Failed to create JWT header or payload.");
        case Failure::signing:
            return GoogleAccount::tr("Failed to sign the JWT.");
        case Failure::token:
            return GoogleAccount::tr("Failed to fetch access token using service account.");
        }
        return {};
    }
};

void GoogleAccount::importServiceCredentialsFile(const QString& path, QObject* receiver, SignInHandler handler)
{
    const Reporter report = reporterFor(receiver, std::move(handler));
    const std::optional<QString> text = beginFileImport(path, report);
    if (!text)
        return;
    // The token obtained here proves that the key works and is then dropped. Unlike the
    // authorized-user import, no validateAccessToken() follows: receiving a token is enough. The
    // text is copied into the callback because the local one is gone when the answer comes.
    GoogleAccountFlows::requestServiceAccessToken(*this, *text,
        [this, text = *text, report](GoogleAccountFlows::Failure failure) {
            if (failure != GoogleAccountFlows::Failure::none) {
                setStatus(AccountStatus::disconnected);
                disconnect();
                report(false, GoogleAccountFlows::message(failure));
                return;
            }
            const QString problem = setSecureValue(text, QStringLiteral("serviceCredentials_"), false).problem;
            setStatus(problem.isEmpty() ? AccountStatus::connected : AccountStatus::disconnected);
            if (AccountsContext* current = context())
                current->saveAccountsStore();
            report(problem.isEmpty(), problem);
        });
}

// Connection ------------------------------------------------------------------

void GoogleAccount::validateAccessToken(const QString& token, std::function<void(bool, const QString&)> completion)
{
    // A token passes when the answer has status 200, is JSON and names an email as a text. The
    // status moves to connecting first and is settled in the callback before completion hears of a
    // success.
    AccountsContext* owner = context();
    if (!owner)
        return;
    setStatus(AccountStatus::connecting);
    // The token goes in the body, never in the URL (where logs keep it).
    google::postForm(network(), owner->environment().google.tokenInfoUrl,
        google::formBody({{QStringLiteral("access_token"), token}}), this,
        [this, completion, token](const google::HttpAnswer& answer) {
            // The completion may be empty, so the calls below go through this check.
            const auto done = [&completion](bool success, const QString& message) {
                if (completion)
                    completion(success, message);
            };
            if (answer.transportFailed || answer.body.isNull()) {
                disconnect();
                setStatus(AccountStatus::disconnected);
                // The token is handed over so that it can be removed from the error text before
                // that reaches the user.
                done(false, redactSecrets(answer.transportError, {token.toStdString()}));
                return;
            }
            if (answer.status != 200) {
                setStatus(AccountStatus::disconnected);
                done(false, tr("Cannot parse HTTP Response. Check connection"));
                disconnect();
                return;
            }
            const Json json = Json::parse(answer.body.toStdString(), nullptr, false);
            if (json.is_discarded()) {
                if (AccountsContext* current = context())
                    current->report(QStringLiteral("The token information of a Google account is not JSON."));
                setStatus(AccountStatus::disconnected);
                done(false, tr("Failed to decode token info: the answer is not JSON."));
                return;
            }
            // A token granted without the email scope has no email in its answer and is therefore
            // refused below, with an empty message.
            if (json.is_object() && json.contains("email") && json["email"].is_string()) {
                setStatus(AccountStatus::connected);
                done(true, QString());
                return;
            }
            setStatus(AccountStatus::disconnected);
            done(false, QString());
        });
}

void GoogleAccount::refreshAccessToken(std::function<void(bool, const QString&)> completion)
{
    AccountsContext* owner = context();
    // Both a context and a refresh token are needed; without either, completion gets its failure
    // at once and no request is made.
    const std::optional<QString> refreshToken = secureValue(QStringLiteral("refreshToken_"));
    if (!owner || !refreshToken) {
        if (completion)
            completion(false, tr("The account has no sign-in to refresh."));
        return;
    }
    // The refresh token belongs to the client that signed in through the browser, so the
    // configured client is used. The file imports send the client id and secret from their file
    // instead.
    const GoogleOAuthSettings& settings = owner->environment().google;
    google::postForm(network(), QUrl(QString::fromStdString(owner->environment().endpoints().googleOAuthToken)),
        refreshForm(settings.clientId, settings.clientSecret, *refreshToken), this,
        [this, completion](const google::HttpAnswer& answer) {
            const Json json = Json::parse(answer.body.toStdString(), nullptr, false);
            const QString token = textMember(json, "access_token");
            AccountsContext* current = context();
            if (token.isEmpty() || !current) {
                // The most telling reason wins: the transport error, then error_description, then
                // error, then the HTTP status. A body of {"error":"invalid_grant"} gives
                // invalid_grant, and an empty body with status 400 gives HTTP status 400.
                const QString reason = textMember(json, "error_description").isEmpty() ? textMember(json, "error")
                                                                                        : textMember(json, "error_description");
                if (completion)
                    completion(false, tr("Google did not renew the sign-in (%1).")
                                          .arg(answer.transportFailed ? answer.transportError
                                                  : reason.isEmpty()   ? tr("HTTP status %1").arg(answer.status)
                                                                       : reason));
                return;
            }
            // The access token is replaced, and the ID token too if the answer holds a new one.
            // The stored refresh token stays, so the next renewal uses the same one.
            QString problem = setSecureValue(token, QStringLiteral("accessToken_"), false).problem;
            if (const QString idToken = textMember(json, "id_token"); problem.isEmpty() && !idToken.isEmpty())
                problem = setSecureValue(idToken, QStringLiteral("idToken_"), false).problem;
            const qint64 now = current->environment().currentTime().toSecsSinceEpoch();
            const std::optional<qint64> lifetime = integerMember(json, "expires_in");
            setValue(QStringLiteral("issued"), now);
            // An answer without a lifetime stores 0, so scheduleRefresh() below arms no timer.
            setValue(QStringLiteral("expiration"), lifetime ? now + *lifetime : qint64(0));
            current->saveAccountsStore();
            scheduleRefresh();
            // A token that could not be stored is reported as a failure, although the server did
            // renew it.
            if (completion)
                completion(problem.isEmpty(), problem);
        });
}

void GoogleAccount::scheduleRefresh()
{
    // Stopped first, so an earlier schedule does not survive when the conditions below no longer
    // hold.
    m_refreshTimer.stop();
    AccountsContext* owner = context();
    if (!owner || !hasSecret(QStringLiteral("refreshToken_")) || expiration() <= 0)
        return;
    const qint64 now = owner->environment().currentTime().toSecsSinceEpoch();
    // With 3600 seconds left and a margin of, say, 300, the timer runs for 3300 seconds. The upper
    // bound of one day keeps the milliseconds, 86,400,000, within an int; a token that lives
    // longer is simply renewed after a day.
    const qint64 due = expiration() - owner->environment().google.refreshMarginSeconds;
    // At least a second apart: a token that lives shorter than the margin
    // is renewed every second, not in a loop.
    m_refreshTimer.start(int(std::clamp<qint64>(due - now, 1, 24 * 3600) * 1000));
}

// Looks for the access token, then the authorized-user text, then the service account key, and
// tries the first that is present and not empty. A failure ends the attempt; it does not move on
// to the next kind.
void GoogleAccount::connect(Completion completion)
{
    AccountsContext* owner = context();
    if (!owner)
        return;
    // A secret stored as an empty text counts as absent here, while googleCredentialsOf() goes by
    // presence alone.
    const auto nonEmpty = [this](const char* attribute) -> std::optional<QString> {
        std::optional<QString> secret = secureValue(QLatin1String(attribute));
        return secret && !secret->isEmpty() ? secret : std::nullopt;
    };
    if (const std::optional<QString> token = nonEmpty("accessToken_")) {
        const qint64 now = owner->environment().currentTime().toSecsSinceEpoch();
        // An expiration of 0 is unknown and so not due. With an expiration of 10,000 and a margin
        // of 300, the token is due from 9,700 on. A due token without a refresh token is still
        // validated as it is, further below.
        const bool due = expiration() > 0 && expiration() - owner->environment().google.refreshMarginSeconds <= now;
        if (due && hasSecret(QStringLiteral("refreshToken_"))) {
            setStatus(AccountStatus::connecting);
            refreshAccessToken([this, completion](bool refreshed, const QString& message) {
                if (!refreshed) {
                    if (ExternalAccount* account = externalAccount())
                        account->setStatusMessage(message);
                    setStatus(AccountStatus::disconnected);
                    afterConnect(false, completion);
                    return;
                }
                // The token is read again because refreshAccessToken() has just stored a new one;
                // the one read at the top is the old one.
                validateAccessToken(secureValue(QStringLiteral("accessToken_")).value_or(QString()),
                    [this, completion](bool success, const QString&) { afterConnect(success, completion); });
            });
            return;
        }
        scheduleRefresh();
        validateAccessToken(*token, [this, completion](bool success, const QString&) { afterConnect(success, completion); });
        return;
    }
    if (const std::optional<QString> text = nonEmpty("defaultCredentials_")) {
        setStatus(AccountStatus::connecting);
        const std::optional<AuthorizedUser> user = authorizedUserOf(*text);
        // The stored text is left in place here, whereas the import of an unusable file also
        // disconnects.
        if (!user) {
            qCInfo(lcAccounts) << "Invalid credentials data.";
            setStatus(AccountStatus::disconnected);
            if (completion)
                completion(false);
            return;
        }
        google::postForm(network(), QUrl(QString::fromStdString(owner->environment().endpoints().googleOAuthToken)),
            refreshForm(user->clientId, user->clientSecret, user->refreshToken), this,
            [this, completion](const google::HttpAnswer& answer) {
                const QString token = textMember(Json::parse(answer.body.toStdString(), nullptr, false), "access_token");
                if (token.isEmpty()) {
                    qCInfo(lcAccounts) << "Failed to fetch access token.";
                    setStatus(AccountStatus::disconnected);
                    if (completion)
                        completion(false);
                    return;
                }
                // The token serves for this check and is not stored.
                // fetchDefaultCredentialsProfile() later makes an exchange of its own.
                validateAccessToken(token, [this, completion](bool success, const QString&) { afterConnect(success, completion); });
            });
        return;
    }
    if (const std::optional<QString> text = nonEmpty("serviceCredentials_")) {
        setStatus(AccountStatus::connecting);
        // The key is tried by requesting a token, as at its import, and nothing new is stored.
        // When the key itself is unusable, the callback runs before connect() returns.
        GoogleAccountFlows::requestServiceAccessToken(*this, *text, [this, completion](GoogleAccountFlows::Failure failure) {
            // The status follows the outcome here too: a working service
            // account shows as connected after a restart.
            setStatus(failure == GoogleAccountFlows::Failure::none ? AccountStatus::connected : AccountStatus::disconnected);
            afterConnect(failure == GoogleAccountFlows::Failure::none, completion);
        });
        return;
    }
    // Nothing usable is stored, so the account ends as disconnected without any request.
    setStatus(AccountStatus::disconnected);
    if (completion)
        completion(false);
}

void GoogleAccount::afterConnect(bool success, const Completion& completion)
{
    // The caller hears of the outcome first and does not wait for the profile, projects and
    // buckets, which arrive afterwards.
    if (completion)
        completion(success);
    if (!success)
        return;
    fetchProfile();
    // The callback ignores the listed projects and reads searchableProjects() instead, because
    // listProjects() has by then reduced that list to projects that still exist. After a failed
    // listing the list is unchanged, and its buckets are requested all the same.
    if (credentials())
        listProjects([this](const std::vector<GoogleProject>&) { refreshAvailableBuckets(searchableProjects()); });
    else
        refreshAvailableBuckets({});
}

// Profile ---------------------------------------------------------------------

void GoogleAccount::fetchProfile()
{
    AccountsContext* owner = context();
    if (!owner)
        return;
    const auto nonEmpty = [this](const char* attribute) -> std::optional<QString> {
        std::optional<QString> secret = secureValue(QLatin1String(attribute));
        return secret && !secret->isEmpty() ? secret : std::nullopt;
    };
    // The first source that is not empty decides. The ID token leads because it carries name,
    // picture and locale, whereas the user info path writes a fixed name. The service account key
    // needs no request at all.
    if (const std::optional<QString> idToken = nonEmpty("idToken_"))
        fetchIdentity(*idToken);
    else if (const std::optional<QString> text = nonEmpty("defaultCredentials_"))
        fetchDefaultCredentialsProfile(*text);
    else if (const std::optional<QString> key = nonEmpty("serviceCredentials_"))
        readServiceAccountProfile(*key);
    else if (const std::optional<QString> token = nonEmpty("accessToken_"))
        fetchUserInfo(*token);
}

void GoogleAccount::fetchIdentity(const QString& idToken)
{
    AccountsContext* owner = context();
    google::postForm(network(), owner->environment().google.tokenInfoUrl,
        google::formBody({{QStringLiteral("id_token"), idToken}}), this, [this](const google::HttpAnswer& answer) {
            // A failed request leaves the profile as it was and is not reported.
            if (answer.transportFailed || answer.status != 200)
                return;
            const Json json = Json::parse(answer.body.toStdString(), nullptr, false);
            if (json.is_discarded()) {
                if (AccountsContext* current = context())
                    current->report(QStringLiteral("The identity of a Google account is not JSON."));
                return;
            }
            if (!json.is_object())
                return;
            applyIdentityClaims(json);
            if (AccountsContext* current = context())
                current->saveAccountsStore();
            // applyIdentityClaims() has just replaced the expiration with that of the ID token, so
            // the timer is computed anew.
            scheduleRefresh();
        });
}

void GoogleAccount::applyIdentityClaims(const Json& json)
{
    // An absent claim gives a null value. One that is present but empty, or not a text, gives an
    // empty text.
    const auto claim = [&json](const char* name) {
        const QString text = textMember(json, name);
        return text.isEmpty() && !json.contains(name) ? QVariant() : QVariant(text);
    };
    setValue(QStringLiteral("email"), claim("email"));
    setValue(QStringLiteral("emailVerified"), booleanMember(json, "email_verified"));
    setValue(QStringLiteral("name"), claim("name"));
    // Strict parsing refuses a malformed address, and then no picture is stored.
    const QUrl picture(textMember(json, "picture"), QUrl::StrictMode);
    setValue(QStringLiteral("picture"), picture.isValid() && !picture.isEmpty() ? QVariant(picture.toString()) : QVariant());
    setValue(QStringLiteral("locale"), claim("locale"));
    setValue(QStringLiteral("givenName"), claim("given_name"));
    setValue(QStringLiteral("familyName"), claim("family_name"));
    // Absent times become 0, which scheduleRefresh() reads as an unknown expiration.
    setValue(QStringLiteral("issued"), integerMember(json, "iat").value_or(0));
    setValue(QStringLiteral("expiration"), integerMember(json, "exp").value_or(0));
}

void GoogleAccount::fetchDefaultCredentialsProfile(const QString& credentials)
{
    const std::optional<AuthorizedUser> user = authorizedUserOf(credentials);
    if (!user)
        return;
    AccountsContext* owner = context();
    // The same exchange as in connect(), made again because that token was not kept. This one is
    // used for the user info request and then dropped as well.
    google::postForm(network(), QUrl(QString::fromStdString(owner->environment().endpoints().googleOAuthToken)),
        refreshForm(user->clientId, user->clientSecret, user->refreshToken), this,
        [this](const google::HttpAnswer& answer) {
            if (answer.transportFailed) {
                qCInfo(lcAccounts).noquote() << "Error fetching access token:" << answer.transportError;
                return;
            }
            const QString token = textMember(Json::parse(answer.body.toStdString(), nullptr, false), "access_token");
            if (token.isEmpty()) {
                qCInfo(lcAccounts) << "Failed to parse token response.";
                return;
            }
            fetchUserInfo(token);
        });
}

void GoogleAccount::readServiceAccountProfile(const QString& key)
{
    AccountsContext* owner = context();
    const Json json = Json::parse(key.toStdString(), nullptr, false);
    if (!json.is_object()) {
        owner->report(QStringLiteral("A service account key file is not a JSON object."));
        return;
    }
    // The profile comes from the key itself: a fixed name and the key's email. A missing, empty or
    // non-text email clears the stored one.
    setValue(QStringLiteral("name"), QStringLiteral("Service Account"));
    const QString email = textMember(json, "client_email");
    setValue(QStringLiteral("email"), email.isEmpty() ? QVariant() : QVariant(email));
    owner->saveAccountsStore();
}

void GoogleAccount::fetchUserInfo(const QString& token)
{
    AccountsContext* current = context();
    if (!current)
        return;
    google::getWithBearer(network(), current->environment().google.userInfoUrl, token, this,
        [this](const google::HttpAnswer& answer) {
            if (answer.transportFailed) {
                qCInfo(lcAccounts).noquote() << "Error fetching user profile:" << answer.transportError;
                return;
            }
            const Json json = Json::parse(answer.body.toStdString(), nullptr, false);
            if (!json.is_object())
                return;
            setValue(QStringLiteral("email"), textMember(json, "email").isEmpty() ? QVariant() : textMember(json, "email"));
            // Google's user info answers name this flag email_verified or verified_email,
            // depending on the version of the service; either one counts.
            setValue(QStringLiteral("emailVerified"), booleanMember(json, "email_verified") || booleanMember(json, "verified_email"));
            // The name is a fixed label; a name in the answer is not used.
            setValue(QStringLiteral("name"), QStringLiteral("Credentials file profile"));
            const QUrl picture(textMember(json, "picture"), QUrl::StrictMode);
            setValue(QStringLiteral("picture"), picture.isValid() && !picture.isEmpty() ? QVariant(picture.toString()) : QVariant());
            if (AccountsContext* saving = context())
                saving->saveAccountsStore();
        });
}

// Projects and buckets ----------------------------------------------------------

void GoogleAccount::listProjects(std::function<void(const std::vector<GoogleProject>&)> completion)
{
    AccountsContext* owner = context();
    const std::optional<GoogleCredentials> credentials = this->credentials();
    // Without a context or credentials, completion gets an empty list, the same as after a failed
    // listing, so callers cannot tell the two apart from the list.
    if (!owner || !credentials) {
        if (completion)
            completion({});
        return;
    }
    const cvorn::CCloudEndpoints endpoints = owner->environment().endpoints();
    // The outer function makes the blocking request using its own copies of the credentials and
    // endpoints. Members of the account are used in the returned function alone, and new code that
    // reads or writes the account belongs there too.
    owner->runInBackground(this, [this, owner, credentials = *credentials, endpoints, completion]() -> std::function<void()> {
        std::optional<std::vector<GoogleProject>> listed;
        QString problem;
        try {
            listed = listGCPProjects(credentials, endpoints);
        } catch (const std::exception& failure) {
            problem = failureText(failure, {});
        }
        return [this, owner, listed, problem, completion] {
            // After a failure the stored projects and the searchable ones stay as they were.
            if (!listed) {
                owner->report(problem);
                if (completion)
                    completion({});
                return;
            }
            setProjects(*listed);
            // Keeps those searchable projects that still exist, in their order. With a and b
            // stored and b and c listed, b remains; c is not added by itself.
            QStringList kept;
            for (const QString& project : searchableProjects())
                if (std::ranges::any_of(*listed, [&project](const GoogleProject& each) {
                        return QString::fromStdString(each.projectId) == project;
                    }))
                    kept.append(project);
            // Besides storing the list, this updates the bucket selection and saves, so no
            // separate save is needed for the projects set above.
            setSearchableProjects(kept);
            if (completion)
                completion(*listed);
        };
    });
}

namespace {

using BucketLists = QMap<QString, std::vector<GoogleCloudStorageBucket>>;

// The buckets of each project in turn, stopping at the first failure (its
// text in `problem`) with what was listed before.
BucketLists bucketsOf(const QStringList& projects, const GoogleCredentials& credentials,
    const cvorn::CCloudEndpoints& endpoints, QString* problem)
{
    BucketLists listed;
    for (const QString& project : projects) {
        try {
            // A project without buckets gets an entry with an empty list, whereas one that was not
            // reached has no entry. The caller that picks a default has to handle both.
            listed.insert(project, listGCSBuckets(project.toStdString(), credentials, endpoints));
        } catch (const std::exception& failure) {
            *problem = failureText(failure, {});
            break;
        }
    }
    return listed;
}

} // namespace

void GoogleAccount::updateBucketSelection(const QStringList& projects)
{
    AccountsContext* owner = context();
    if (!owner)
        return;
    // Removes the choices of projects outside the list. It writes the selection only if something
    // was removed but saves in either case, because the project list set by
    // setSearchableProjects() has to be saved as well.
    const auto dropOthers = [this, projects] {
        QMap<QString, GoogleCloudStorageBucket> selection = bucketByProject();
        bool changed = false;
        for (auto each = selection.begin(); each != selection.end();) {
            if (projects.contains(each.key())) {
                ++each;
            } else {
                // erase() returns the next element, so the iterator is advanced by hand only in
                // the other branch.
                each = selection.erase(each);
                changed = true;
            }
        }
        if (changed)
            setBucketByProject(selection);
        if (AccountsContext* current = context())
            current->saveAccountsStore();
    };
    const QMap<QString, GoogleCloudStorageBucket> selection = bucketByProject();
    // Each project already has its bucket, which also holds for an empty list, so no listing is
    // needed.
    if (std::ranges::all_of(projects, [&selection](const QString& project) { return selection.contains(project); })) {
        dropOthers();
        return;
    }
    // Stays set until the result has been applied; bucketsChanged marks both the beginning and the
    // end of the update.
    m_updatingBuckets = true;
    emit bucketsChanged();
    const std::optional<GoogleCredentials> credentials = this->credentials();
    const cvorn::CCloudEndpoints endpoints = owner->environment().endpoints();
    owner->runInBackground(this, [this, owner, projects, credentials, endpoints, dropOthers]() -> std::function<void()> {
        QString problem;
        // Without credentials nothing is listed, and projects that lack a bucket stay without one.
        const BucketLists listed = credentials ? bucketsOf(projects, *credentials, endpoints, &problem) : BucketLists();
        return [this, owner, projects, listed, problem, dropOthers] {
            if (!problem.isEmpty())
                owner->report(problem);
            // Read again, since the selection may have changed while the listing ran. Earlier
            // choices are kept, and a project without one gets the first bucket listed: x for a
            // project with x and y.
            QMap<QString, GoogleCloudStorageBucket> chosen = bucketByProject();
            for (const QString& project : projects)
                if (!chosen.contains(project) && listed.contains(project) && !listed.value(project).empty())
                    chosen.insert(project, listed.value(project).front());
            setBucketByProject(chosen);
            m_bucketsByProject = listed;
            m_updatingBuckets = false;
            emit bucketsChanged();
            // Comes last, so that it works on the merged selection and the save covers it.
            dropOthers();
        };
    });
}

void GoogleAccount::refreshAvailableBuckets(const QStringList& projects)
{
    AccountsContext* owner = context();
    const std::optional<GoogleCredentials> credentials = this->credentials();
    // Without a context or credentials there is nothing to offer, so the lists are emptied and
    // listeners told at once.
    if (!owner || !credentials) {
        m_bucketsByProject.clear();
        emit bucketsChanged();
        return;
    }
    const cvorn::CCloudEndpoints endpoints = owner->environment().endpoints();
    // Fills the lists to choose from and leaves the chosen buckets alone; that is the task of
    // updateBucketSelection().
    owner->runInBackground(this, [this, owner, projects, credentials = *credentials, endpoints]() -> std::function<void()> {
        QString problem;
        const BucketLists listed = bucketsOf(projects, credentials, endpoints, &problem);
        return [this, owner, listed, problem] {
            if (!problem.isEmpty())
                owner->report(problem);
            // After a failure this holds the projects listed before it, and it replaces the
            // earlier lists entirely.
            m_bucketsByProject = listed;
            emit bucketsChanged();
        };
    });
}

// Works from its arguments and touches no member of the account, so values and secrets have to be
// gathered by the caller.
std::vector<MonitorTableResult> GoogleAccount::listTables(const QVariantHash& values, const SecretReader& secrets,
    const cvorn::CCloudEndpoints& endpoints, ListingNotes& notes)
{
    qCInfo(lcAccounts) << "START GOOGLE MONITOR";
    const std::optional<GoogleCredentials> credentials = googleCredentialsOf(values, secrets);
    if (!credentials) {
        qCInfo(lcAccounts) << "END GOOGLE MONITOR — missing credentials";
        return {};
    }
    // The secrets are noted before the first request, so that the failure texts made below can be
    // cleared of them.
    for (const std::optional<std::string>* secret :
        {&credentials->token(), &credentials->defaultAccountCredentialsJson(), &credentials->serviceAccountJson()})
        if (*secret)
            notes.secrets.push_back(**secret);
    std::vector<MonitorTableResult> rows;
    for (const QString& project : listOf(values, "rawSearchableProjects")) {
        std::vector<BigQueryTable> tables;
        try {
            tables = listBigQueryTables(project.toStdString(), *credentials, endpoints);
        } catch (const VornError& failure) {
            // One project that fails is noted and skipped, and the others are still listed. Just
            // VornError is handled this way; another exception ends the whole listing.
            notes.skippedFailures.append(failureText(failure, notes.secrets));
            continue;
        }
        for (const BigQueryTable& table : tables)
            rows.push_back({QString::fromStdString(table.id()), QString::fromStdString(table.table),
                {{QStringLiteral("projectId"), QString::fromStdString(table.projectId)},
                    {QStringLiteral("dataset"), QString::fromStdString(table.dataset)},
                    {QStringLiteral("region"), QString::fromStdString(table.region)}}});
    }
    qCInfo(lcAccounts).noquote() << "END GOOGLE MONITOR WITH" << rows.size() << "RESULTS";
    return rows;
}

} // namespace vorn
