// The exchange with the desktop's screen-cast portal, against a fake of the
// portal on a private session bus: the fake owns the portal's name on one
// connection, the client talks to it on another.

#include "VornTrevani/Feedback/ScreenCastPortal.h"
#include "VornTrevani/TestSupport/PrivateSessionBus.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace vorn {
namespace {

// The object the fake is registered on, and the prefix of its session and request paths.
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// The portal's session object: it only hears Close.
class FakeSession final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Session")

public:
    bool closed = false;

public slots:
    // Qt exports slots under their C++ names, so this must be spelled exactly like the D-Bus
    // method.
    void Close() { closed = true; }
};

// The ScreenCast interface as the desktop's portal serves it. Each request
// answers at once, then sends its Response on the request's object; the
// code of one step can be set (1: the user cancelled, 2: it failed).
class FakeScreenCastPortal final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.ScreenCast")
    Q_PROPERTY(uint version READ version)
    Q_PROPERTY(uint AvailableSourceTypes READ availableSourceTypes)

public:
    // Must be the connection that owns the portal's name, so that the Response signals come from
    // the same sender as the method replies.
    explicit FakeScreenCastPortal(QDBusConnection bus)
        : m_bus(std::move(bus))
    {
    }

    [[nodiscard]] uint version() const { return 4; }
    // The value is 1 | 2, a screen or a window; the client is expected to pass the same 3 on as
    // "types".
    [[nodiscard]] uint availableSourceTypes() const { return 3; }

    // One recorded method call; parentWindow is filled in only for Start.
    struct Call {
        QString method;
        QVariantMap options;
        QString parentWindow;
    };
    std::vector<Call> calls;
    // Read when the method is called, so a code must be set before the client gets to that step.
    std::map<QString, uint> codes; // by method; 0 when not set
    // One object serves whichever session path was created last, so tests can look at its closed
    // flag without knowing the path.
    FakeSession session;
    // Belongs to the fixture, which opens and closes it.
    int pipeWireFd = -1;

public slots:
    // The trailing QDBusMessage is no D-Bus argument: Qt fills it with the call being handled,
    // which is how the fake learns who is calling.
    QDBusObjectPath CreateSession(const QVariantMap& options, const QDBusMessage& message)
    {
        calls.push_back({QStringLiteral("CreateSession"), options, {}});
        // The path is made from the caller's name and a token of its choice, so the client can
        // work it out for itself.
        const QString path = portalPath + QStringLiteral("/session/") + sender(message) + QLatin1Char('/')
            + options.value(QStringLiteral("session_handle_token")).toString();
        // Registering on a path that is already taken fails, so an earlier registration is cleared
        // first.
        m_bus.unregisterObject(path);
        m_bus.registerObject(path, &session, QDBusConnection::ExportAllSlots);
        // The session handle travels in the results as a plain string, not as an object path.
        return answer(message, QStringLiteral("CreateSession"), options, {{QStringLiteral("session_handle"), path}});
    }

    QDBusObjectPath SelectSources(const QDBusObjectPath&, const QVariantMap& options, const QDBusMessage& message)
    {
        calls.push_back({QStringLiteral("SelectSources"), options, {}});
        return answer(message, QStringLiteral("SelectSources"), options, {});
    }

    QDBusObjectPath Start(const QDBusObjectPath&, const QString& parentWindow, const QVariantMap& options, const QDBusMessage& message)
    {
        calls.push_back({QStringLiteral("Start"), options, parentWindow});
        ScreenCastStream stream;
        stream.node = 42;
        stream.properties = {{QStringLiteral("size"), QVariant::fromValue(QSize(1920, 1080))},
            {QStringLiteral("source_type"), 1u}};
        // Qt can put this list on the bus only once ScreenCastStream has been registered as a
        // D-Bus type.
        return answer(message, QStringLiteral("Start"), options,
            {{QStringLiteral("streams"), QVariant::fromValue(QList<ScreenCastStream>{stream})}});
    }

    // The one step that answers in its reply, without a Response signal. QDBusUnixFileDescriptor
    // duplicates the descriptor, so the fixture still has to close its own.
    QDBusUnixFileDescriptor OpenPipeWireRemote(const QDBusObjectPath&, const QVariantMap& options)
    {
        calls.push_back({QStringLiteral("OpenPipeWireRemote"), options, {}});
        return QDBusUnixFileDescriptor(pipeWireFd);
    }

private:
    // Turns the caller's unique bus name into a path element: ":1.5" loses its colon and becomes
    // "1_5".
    static QString sender(const QDBusMessage& message)
    {
        QString name = message.service().mid(1);
        name.replace(QLatin1Char('.'), QLatin1Char('_'));
        return name;
    }

    // Shared ending of the three request methods: returns the request's path as the reply and
    // queues the Response signal, with the step's code and results, to follow it.
    QDBusObjectPath answer(const QDBusMessage& message, const QString& method, const QVariantMap& options, const QVariantMap& results)
    {
        const QString path = portalPath + QStringLiteral("/request/") + sender(message) + QLatin1Char('/')
            + options.value(QStringLiteral("handle_token")).toString();
        const auto code = codes.find(method);
        // Queued, so the method's reply goes out first; sent directly, the signal would overtake
        // it. Path, code and results are captured by value because this call has returned by the
        // time the lambda runs.
        QMetaObject::invokeMethod(this, [this, path, code = code == codes.end() ? 0u : code->second, results] {
            QDBusMessage response = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
                QStringLiteral("Response"));
            // The code has to stay a uint, since Qt derives the D-Bus signature from the C++ type
            // and an int would be sent as another type.
            response << code << results;
            m_bus.send(response);
        }, Qt::QueuedConnection);
        return QDBusObjectPath(path);
    }

    QDBusConnection m_bus;
};

class ScreenCastPortalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_bus = std::make_unique<test::PrivateSessionBus>(m_folder.path());
        ASSERT_TRUE(m_bus->problem().isEmpty()) << m_bus->problem().toStdString();
        // Qt keeps connections by name and returns the existing one for a name in use. TearDown
        // must therefore disconnect both names, or a second SetUp would get connections to the old
        // bus.
        fakeBus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(m_bus->address(), QStringLiteral("fakePortal")));
        clientBus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(m_bus->address(), QStringLiteral("portalClient")));
        ASSERT_TRUE(fakeBus->isConnected() && clientBus->isConnected());
        portal = std::make_unique<ScreenCastPortal>(*clientBus);
        fake = std::make_unique<FakeScreenCastPortal>(*fakeBus);
        // The read end of a pipe plays the PipeWire remote: the tests need a valid descriptor but
        // read nothing from it.
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        fake->pipeWireFd = pipe[0];
        m_pipe = {pipe[0], pipe[1]};
        ASSERT_TRUE(fakeBus->registerObject(portalPath, fake.get(), QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        // The name is claimed after the object is registered, so whoever sees the portal appear
        // can already call it.
        ASSERT_TRUE(fakeBus->registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }

    // Client and fake go before the connections they use. A test also calls this by hand, so it
    // must leave the fixture ready for another SetUp.
    void TearDown() override
    {
        portal.reset();
        fake.reset();
        fakeBus.reset();
        clientBus.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("fakePortal"));
        QDBusConnection::disconnectFromBus(QStringLiteral("portalClient"));
        ::close(m_pipe.first);
        ::close(m_pipe.second);
    }

    // What a run reported. If the time limit passes without a signal, it keeps these defaults.
    struct Outcome {
        bool ready = false;
        bool cancelled = false;
        QString failure;
        quint32 node = 0;
        QSize size;
        bool validFd = false;
    };

    // Starts the exchange and turns the event loop until the first of the three closing signals
    // arrives.
    Outcome run(const QString& parentWindow)
    {
        Outcome outcome;
        QObject::connect(portal.get(), &ScreenCastPortal::streamReady, portal.get(),
            [&](const QDBusUnixFileDescriptor& fd, quint32 node, QSize size) {
                outcome.ready = true;
                outcome.validFd = fd.isValid();
                outcome.node = node;
                outcome.size = size;
            });
        QObject::connect(portal.get(), &ScreenCastPortal::cancelled, portal.get(), [&] { outcome.cancelled = true; });
        QObject::connect(portal.get(), &ScreenCastPortal::failed, portal.get(), [&](const QString& reason) { outcome.failure = reason; });
        portal->start(parentWindow);
        test::processEventsUntil([&] { return outcome.ready || outcome.cancelled || !outcome.failure.isEmpty(); }, 10000);
        return outcome;
    }

    std::unique_ptr<QDBusConnection> fakeBus;
    std::unique_ptr<QDBusConnection> clientBus;
    std::unique_ptr<FakeScreenCastPortal> fake;
    std::unique_ptr<ScreenCastPortal> portal;

private:
    QTemporaryDir m_folder;
    std::unique_ptr<test::PrivateSessionBus> m_bus;
    std::pair<int, int> m_pipe{-1, -1};
};

TEST_F(ScreenCastPortalTest, HandsOverTheChosenStreamAfterOneDialog)
{
    // A window handle in the portal's X11 form, checked below to reach Start unchanged.
    const Outcome outcome = run(QStringLiteral("x11:1f"));
    ASSERT_TRUE(outcome.ready) << outcome.failure.toStdString();
    EXPECT_TRUE(outcome.validFd);
    EXPECT_EQ(outcome.node, 42u);
    EXPECT_EQ(outcome.size, QSize(1920, 1080));

    std::vector<QString> methods;
    for (const auto& call : fake->calls)
        methods.push_back(call.method);
    EXPECT_EQ(methods, (std::vector<QString>{"CreateSession", "SelectSources", "Start", "OpenPipeWireRemote"}));
    // One screen or one window, and every request with a token of its own.
    const QVariantMap& select = fake->calls.at(1).options;
    EXPECT_EQ(select.value("types").toUInt(), 3u);
    EXPECT_FALSE(select.value("multiple").toBool());
    QSet<QString> tokens;
    // Covers the three calls that make a request; OpenPipeWireRemote is left out because it has
    // none.
    for (size_t i = 0; i < 3; ++i)
        tokens.insert(fake->calls.at(i).options.value("handle_token").toString());
    EXPECT_EQ(tokens.size(), 3);
    // Three different values could still include one empty string from a call without a token, so
    // that is ruled out separately.
    EXPECT_FALSE(tokens.contains(QString()));
    EXPECT_EQ(fake->calls.at(2).parentWindow, "x11:1f");

    portal->close();
    // Close travels over the bus, so the flag is set only after events have been processed.
    EXPECT_TRUE(test::processEventsUntil([&] { return fake->session.closed; }));
}

TEST_F(ScreenCastPortalTest, ACancelledDialogOrAFailedStepEndsTheSession)
{
    struct Case {
        const char* method;
        uint code;
        bool cancelled;
    };
    // Code 1 must come out as cancelled and code 2 as a failure, at the last step as well as at an
    // earlier one.
    for (const Case& c : {Case{"Start", 1, true}, Case{"SelectSources", 2, false}, Case{"Start", 2, false}}) {
        SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.code));
        // Each case gets a new bus, client and fake, so that closed starts as false and no code is
        // left over from the case before.
        TearDown();
        SetUp();
        // Has to follow SetUp, which creates the fake anew, and precede the run.
        fake->codes[QString::fromLatin1(c.method)] = c.code;
        const Outcome outcome = run({});
        EXPECT_FALSE(outcome.ready);
        EXPECT_EQ(outcome.cancelled, c.cancelled);
        // Exactly one of the two is reported: a cancelled dialog carries no failure text, and a
        // failed step must have some.
        EXPECT_EQ(outcome.failure.isEmpty(), c.cancelled);
        EXPECT_TRUE(test::processEventsUntil([&] { return fake->session.closed; })) << "the session stays open";
        EXPECT_FALSE(portal->isActive());
    }
}

TEST_F(ScreenCastPortalTest, ProbeFindsThePortalOnlyWhereOneAnswers)
{
    // Stays empty until the callback runs, which keeps "no answer yet" apart from "not available".
    std::optional<bool> found;
    QObject context;
    ScreenCastPortal::probe(*clientBus, &context, [&](bool available) { found = available; });
    ASSERT_TRUE(test::processEventsUntil([&] { return found.has_value(); }, 10000));
    EXPECT_TRUE(*found);

    // Only the name is given up; the fake's object stays registered on its connection, so the
    // probe has to notice that nobody owns the name.
    ASSERT_TRUE(fakeBus->unregisterService(QStringLiteral("org.freedesktop.portal.Desktop")));
    // Without this, the first result would end the second wait at once.
    found.reset();
    ScreenCastPortal::probe(*clientBus, &context, [&](bool available) { found = available; });
    ASSERT_TRUE(test::processEventsUntil([&] { return found.has_value(); }, 10000));
    EXPECT_FALSE(*found);
}

} // namespace
} // namespace vorn

#include "ScreenCastPortalTests.moc"
