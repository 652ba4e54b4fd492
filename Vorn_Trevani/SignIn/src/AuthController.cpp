/*
 * Keeps one session in memory, which applySession() alone replaces before it emits userChanged.
 * Keyring work runs as jobs on a one-thread pool; each job posts its answer back to the
 * application object's event loop, and the members change only there. Two counters sort out late
 * answers: m_attempt for code checks, m_generation for the read that start() makes. A sign-in
 * passes through loginWithCode, the auth call, storeSession() and then applySession().
 */
#include "VornTrevani/SignIn/AuthController.h"

#include "VornTrevani/Accounts/KeyringBackend.h"
#include "VornTrevani/SignIn/BackendFunctions.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QThreadPool>

namespace vorn {

namespace {

KeyringItem sessionItem()
{
    return KeyringItem{AuthController::keyringService, AuthController::keyringAccount, KeyringPlace::current};
}

} // namespace

// Keyring calls wait on the desktop's secret service: they run on one thread
// of their own, in the order they were asked, never on the main thread.
static QThreadPool& keyringPool(QObject* owner)
{
    // The pool is a child of the controller and is found again by its name, so the first keyring
    // call creates it and no member has to hold it.
    auto* pool = owner->findChild<QThreadPool*>(QStringLiteral("keyring"), Qt::FindDirectChildrenOnly);
    if (!pool) {
        pool = new QThreadPool(owner);
        pool->setObjectName(QStringLiteral("keyring"));
        // With one thread, a write queued by a sign-in ends before the removal queued by the
        // sign-out that follows it; with more, the two could swap.
        pool->setMaxThreadCount(1);
    }
    return *pool;
}

AuthController::AuthController(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
}

AuthController::~AuthController()
{
    // The children still exist at this point, so a write or removal queued just before the end is
    // waited for. Without earlier keyring work the pool is new and empty, and the wait returns at
    // once.
    keyringPool(this).waitForDone();
}

void AuthController::start()
{
    // Taken before the read is queued: if this is 0 and a sign-in makes m_generation 1 in the
    // meantime, the stored session is dropped instead of replacing the new one.
    const quint64 generation = m_generation;
    if (!m_services.keyring) {
        m_keyringProblem = tr("No keyring is available: the sign-in lasts until the application quits.");
        // In this branch userChanged is emitted before start() returns, so listeners must already
        // be connected.
        applySession(std::nullopt, false);
        return;
    }
    QPointer<AuthController> self(this);
    // The job holds its own reference to the keyring and touches no member; `self` is looked at
    // only back on the main thread.
    keyringPool(this).start([self, generation, keyring = m_services.keyring] {
        KeyringAnswer answer = keyring->read(sessionItem());
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, generation, answer = std::move(answer)] {
            // A sign-in or sign-out while the keyring answered is newer.
            if (!self || self->m_generation != generation)
                return;
            // Stays empty for a failed read, for a missing item and for an item fromJson()
            // rejects; only the failed read sets the problem text. userChanged follows in all
            // three cases.
            std::optional<SignInSession> session;
            if (!answer.problem.empty())
                self->m_keyringProblem = QString::fromStdString(answer.problem);
            else if (answer.value)
                session = SignInSession::fromJson(QByteArray::fromStdString(*answer.value));
            self->applySession(std::move(session), false);
        }, Qt::QueuedConnection);
    });
}

std::optional<SignInUser> AuthController::currentUser() const
{
    if (!m_session)
        return std::nullopt;
    return m_session->user;
}

QString AuthController::idToken() const
{
    return m_session ? m_session->idToken : QString();
}

void AuthController::completeLogin(const QString& email, const QString& code)
{
    // Counted before anything else, so this call outdates the previous one even when it is refused
    // below. An outdated attempt emits completeLoginStarted but neither of the two end signals.
    const quint64 attempt = ++m_attempt;
    emit completeLoginStarted();
    if (!m_services.backend || !m_services.auth) {
        emit completeLoginFailed(tr("Sign-in is not available in this build."));
        return;
    }
    BackendFunctions::loginWithCode(*m_services.backend, email, code, this, [this, attempt, email](auto outcome) {
        if (attempt != m_attempt)
            return;  // a newer code is being checked
        if (auto* error = std::get_if<CallableError>(&outcome)) {
            emit completeLoginFailed(error->message);
            return;
        }
        const QString link = std::get<QString>(outcome);
        // The attempt is checked again when this second answer arrives, because a newer code or a
        // sign-out may come between the two requests.
        m_services.auth->call(
            QStringLiteral("signInWithEmailLink"), QJsonObject{{"email", email}, {"link", link}}, this,
            [this, attempt](const CallableOutcome& signIn) {
                if (attempt != m_attempt)
                    return;
                if (signIn.error) {
                    emit completeLoginFailed(signIn.error->message);
                    return;
                }
                // The result goes back to JSON so that one parser, with the same required fields,
                // serves both the service's answer and the keyring item. A result that is not an
                // object becomes {} and gives no session.
                std::optional<SignInSession> session = SignInSession::fromJson(
                    QJsonDocument(signIn.result.toObject()).toJson(QJsonDocument::Compact));
                if (!session) {
                    emit completeLoginFailed(tr("The sign-in service answered without a session."));
                    return;
                }
                // Set before applySession(), which reports a sign-in through the view only while
                // the flow is not `none`.
                m_flow = LoginFlowStatus::completed;
                storeSession(session);
                // Emitted before the session is applied: a slot connected directly still sees the
                // previous currentUser() and should wait for userChanged to read the new one.
                emit completeLoginSucceeded();
                applySession(std::move(session), true);
            });
    });
}

void AuthController::signOut()
{
    ++m_attempt;  // a code still being checked no longer signs anyone in
    m_flow = LoginFlowStatus::none;
    storeSession(std::nullopt);
    applySession(std::nullopt, false);
}

void AuthController::applySession(std::optional<SignInSession> session, bool viaSignIn)
{
    ++m_generation;
    const bool someoneBefore = m_session.has_value();
    m_session = std::move(session);
    m_appStarted = true;
    // Worked out before the flow is reset below, since the reset would turn it into false.
    const bool throughView = viaSignIn && m_flow != LoginFlowStatus::none;
    // A sign-in or sign-out ends the flow; the stored sign-in read at start
    // saying no one (after the user may have asked for a code) does not.
    if (viaSignIn || someoneBefore || m_session)
        m_flow = LoginFlowStatus::none;
    emit userChanged(throughView);
}

void AuthController::storeSession(const std::optional<SignInSession>& session)
{
    if (!m_services.keyring)
        return;
    QPointer<AuthController> self(this);
    // An empty string tells the job to remove the item; toJson() of a session always yields at
    // least the braces, so the two cases cannot mix.
    const std::string value = session ? session->toJson().toStdString() : std::string();
    keyringPool(this).start([self, keyring = m_services.keyring, value] {
        const std::string problem = value.empty() ? keyring->remove(sessionItem())
                                                  : keyring->write(sessionItem(), "Vorn Trevani sign-in", value);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, problem] {
            if (self)
                self->m_keyringProblem = problem.empty()
                    ? QString()
                    : tr("The sign-in is kept only until the application quits: %1").arg(QString::fromStdString(problem));
        }, Qt::QueuedConnection);
    });
}

} // namespace vorn
