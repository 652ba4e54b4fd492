/*
 * Asks the desktop's portal over D-Bus for one screen or window to record, and hands out a
 * PipeWire descriptor, a node and a size. start() sends the first request, and response() moves
 * the chain on from creating a session to choosing sources, starting, and openRemote(). m_step
 * tells which answer is due, while m_exchange marks replies that belong to a run already closed.
 * The chain ends in one of three signals: the stream, a cancel or a failure.
 */
#include "VornTrevani/Feedback/ScreenCastPortal.h"

#include "FeedbackLogging.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QRandomGenerator>

namespace vorn {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString screenCastInterface = QStringLiteral("org.freedesktop.portal.ScreenCast");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");

// The portal's source types.
constexpr uint monitorSource = 1;
constexpr uint windowSource = 2;

// The token becomes the last element of an object path, where only letters, digits and underscores
// may stand. Zeros pad it to 16 hex digits: 255 gives vorn_00000000000000ff.
QString newToken()
{
    return QStringLiteral("vorn_%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

} // namespace

// The order of the two members is the wire format, so it has to stay the same as in the reading
// operator below.
QDBusArgument& operator<<(QDBusArgument& argument, const ScreenCastStream& stream)
{
    argument.beginStructure();
    argument << stream.node << stream.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ScreenCastStream& stream)
{
    argument.beginStructure();
    argument >> stream.node >> stream.properties;
    argument.endStructure();
    return argument;
}

namespace {

// Qt can only marshal these types once they are registered. The static local runs the registration
// once, however many portals are made.
void registerTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<ScreenCastStream>();
        qDBusRegisterMetaType<QList<ScreenCastStream>>();
        return true;
    }();
    (void)registered;
}

} // namespace

ScreenCastPortal::ScreenCastPortal(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
    registerTypes();
}

ScreenCastPortal::~ScreenCastPortal()
{
    close();
}

// The result comes later from the event loop, even without a bus, so done does not run inside this
// call. The context is both the watcher's parent and the receiver: once it is gone, done is not
// called.
void ScreenCastPortal::probe(QDBusConnection bus, QObject* context, std::function<void(bool)> done)
{
    // Reading the interface's version answers only where the portal runs
    // (or can be started) and has the screen cast.
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    call << screenCastInterface << QStringLiteral("version");
    if (!bus.isConnected()) {
        QMetaObject::invokeMethod(context, [done = std::move(done)] { done(false); }, Qt::QueuedConnection);
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        done(!reply.isError() && reply.value().variant().toUInt() >= 1);
    });
}

void ScreenCastPortal::start(const QString& parentWindow)
{
    close(); // also starts a new exchange: late answers of the last one are ignored
    m_parentWindow = parentWindow;
    if (!m_bus.isConnected())
        return fail(tr("The desktop's screen sharing can't be reached."));
    // This token names the session; request() adds a second one that names the request.
    request(Step::createSession, QStringLiteral("CreateSession"), {}, {{QStringLiteral("session_handle_token"), newToken()}});
}

// Works in each state, also twice in a row. The counter goes up even without a session, since a
// CreateSession call may still be pending then. Clearing m_session keeps a second call from
// sending another Close.
void ScreenCastPortal::close()
{
    stopListening();
    m_step = Step::none;
    ++m_exchange;
    if (m_session.isEmpty())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, m_session, sessionInterface, QStringLiteral("Close"));
    m_bus.asyncCall(call);
    m_session.clear();
}

void ScreenCastPortal::request(Step step, const QString& method, const QVariantList& leading, QVariantMap options)
{
    // The request object's path is known before the call (the sender and
    // the token), so the answer is listened to before it can come.
    const QString token = newToken();
    options.insert(QStringLiteral("handle_token"), token);
    // A bus name such as :1.42 loses its colon and becomes 1_42, so the token vorn_ab is listened
    // to at /request/1_42/vorn_ab under the portal's path.
    QString sender = m_bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    listen(portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token);
    m_step = step;

    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, screenCastInterface, method);
    QVariantList arguments = leading;
    arguments << options;
    call.setArguments(arguments);
    // This reply only names the request object. The user's choice arrives through response(), so
    // the 25 seconds don't limit how long the dialog may stay open.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 25000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, exchange = m_exchange, method] {
        watcher->deleteLater();
        // A call sent in exchange 3 whose reply arrives after close() raised the counter to 4 ends
        // here, before it can disturb the new run.
        if (exchange != m_exchange)
            return;
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError()) {
            qCInfo(lcFeedback) << "ScreenCastPortal:" << method << "refused —" << reply.error().message();
            return fail(tr("The desktop's screen sharing refused the recording."));
        }
        // An older portal names its own request object.
        if (reply.value().path() != m_listeningTo)
            listen(reply.value().path());
    });
}

// One request is listened to at a time, so the former path is dropped first.
void ScreenCastPortal::listen(const QString& path)
{
    stopListening();
    m_listeningTo = path;
    m_bus.connect(portalService, path, requestInterface, QStringLiteral("Response"), this, SLOT(response(uint, QVariantMap)));
}

void ScreenCastPortal::stopListening()
{
    if (m_listeningTo.isEmpty())
        return;
    m_bus.disconnect(portalService, m_listeningTo, requestInterface, QStringLiteral("Response"), this, SLOT(response(uint, QVariantMap)));
    m_listeningTo.clear();
}

void ScreenCastPortal::response(uint code, const QVariantMap& results)
{
    const Step step = m_step;
    if (step == Step::none)
        return;
    stopListening();
    // 1: the user cancelled the dialog; anything else but 0: it failed.
    if (code == 1) {
        close();
        emit cancelled();
        return;
    }
    if (code != 0)
        return fail(tr("The desktop's screen sharing ended the recording."));

    switch (step) {
    case Step::createSession: {
        // The handle may come as a string or as an object path; the second reading is tried when
        // the first gives nothing.
        m_session = results.value(QStringLiteral("session_handle")).toString();
        if (m_session.isEmpty())
            m_session = results.value(QStringLiteral("session_handle")).value<QDBusObjectPath>().path();
        if (m_session.isEmpty())
            return fail(tr("The desktop's screen sharing gave no session."));
        // The types 1 | 2 = 3 offer screens and windows alike, and without multiple the user picks
        // a single one.
        request(Step::selectSources, QStringLiteral("SelectSources"), {QVariant::fromValue(QDBusObjectPath(m_session))},
            {{QStringLiteral("types"), monitorSource | windowSource}, {QStringLiteral("multiple"), false}});
        return;
    }
    case Step::selectSources:
        request(Step::start, QStringLiteral("Start"), {QVariant::fromValue(QDBusObjectPath(m_session)), m_parentWindow}, {});
        return;
    case Step::start: {
        QList<ScreenCastStream> streams;
        const QVariant value = results.value(QStringLiteral("streams"));
        // Inside the result map the list can still be in its marshalled form, which the operator
        // above unpacks.
        if (value.canConvert<QDBusArgument>())
            value.value<QDBusArgument>() >> streams;
        else
            streams = value.value<QList<ScreenCastStream>>();
        if (streams.isEmpty())
            return fail(tr("Nothing was chosen to record."));
        m_stream = streams.first();
        openRemote();
        return;
    }
    case Step::none:
    case Step::openRemote:
        return;
    }
}

// This call returns the descriptor in its own reply, with no request object, so there is nothing
// to listen to.
void ScreenCastPortal::openRemote()
{
    m_step = Step::openRemote;
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, screenCastInterface, QStringLiteral("OpenPipeWireRemote"));
    call << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariantMap();
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 25000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, exchange = m_exchange] {
        watcher->deleteLater();
        if (exchange != m_exchange)
            return;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
        if (reply.isError() || !reply.value().isValid())
            return fail(tr("The desktop's screen sharing gave no stream."));
        // The session stays open on success, because the stream depends on it; close() or the
        // destructor ends it.
        m_step = Step::none;
        QSize size;
        const QVariant sizeValue = m_stream.properties.value(QStringLiteral("size"));
        if (sizeValue.canConvert<QDBusArgument>()) {
            // Const matters here: on a non-const QDBusArgument, beginStructure() would pick the
            // overload that writes.
            const QDBusArgument argument = sizeValue.value<QDBusArgument>();
            int width = 0;
            int height = 0;
            argument.beginStructure();
            argument >> width >> height;
            argument.endStructure();
            size = QSize(width, height);
        } else {
            size = sizeValue.toSize();
        }
        // The descriptor's wrapper closes it with the last copy, so a receiver has to keep a copy
        // or duplicate the descriptor. A portal that gives no size leaves an invalid QSize.
        emit streamReady(reply.value(), m_stream.node, size);
    });
}

// Closing comes before the signal, so a slot may call start() again without its new exchange being
// closed afterwards.
void ScreenCastPortal::fail(const QString& reason)
{
    close();
    emit failed(reason);
}

} // namespace vorn
