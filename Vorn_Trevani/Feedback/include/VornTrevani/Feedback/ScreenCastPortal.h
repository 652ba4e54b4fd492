#pragma once
// The desktop's screen-cast portal (org.freedesktop.portal.ScreenCast on the
// session bus): its dialog lets the user pick a screen or a window, and that
// choice is the consent to record it. One exchange: CreateSession,
// SelectSources (a monitor or a window, one only), Start (the dialog), then
// OpenPipeWireRemote, which hands over the PipeWire descriptor the stream is
// read through. Each request answers by a Response signal on its own request
// object, listened to before the call so that no answer is missed.
//
// Main thread only; nothing here waits on the bus.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QSize>
#include <QVariantMap>

#include <functional>

namespace vorn {

// One stream of a started session.
struct ScreenCastStream {
    quint32 node = 0;
    QVariantMap properties; // "size" (ii), "position" (ii), "source_type" (u)
};
// As the portal sends it: (ua{sv}).
QDBusArgument& operator<<(QDBusArgument& argument, const ScreenCastStream& stream);
const QDBusArgument& operator>>(const QDBusArgument& argument, ScreenCastStream& stream);

class ScreenCastPortal final : public QObject {
    Q_OBJECT

public:
    explicit ScreenCastPortal(QDBusConnection bus, QObject* parent = nullptr);
    ~ScreenCastPortal() override;

    // Asks the bus, without waiting, whether a screen-cast portal answers
    // there; `done` gets the answer on the main thread (unless `context` went).
    static void probe(QDBusConnection bus, QObject* context, std::function<void(bool available)> done);

    // Starts the exchange; `parentWindow` is the portal's window identifier
    // ("x11:<hex>", or empty). Ends in streamReady, cancelled or failed.
    void start(const QString& parentWindow);
    // Closes the session (the desktop then stops its stream).
    void close();

    [[nodiscard]] bool isActive() const noexcept { return m_step != Step::none || !m_session.isEmpty(); }

signals:
    void streamReady(const QDBusUnixFileDescriptor& pipeWire, quint32 node, QSize size);
    void cancelled();
    void failed(const QString& reason);

private slots:
    void response(uint code, const QVariantMap& results);

private:
    enum class Step { none, createSession, selectSources, start, openRemote };
    void request(Step step, const QString& method, const QVariantList& leading, QVariantMap options);
    void listen(const QString& path);
    void stopListening();
    void fail(const QString& reason);
    void openRemote();

    QDBusConnection m_bus;
    Step m_step = Step::none;
    QString m_session;
    QString m_listeningTo;
    QString m_parentWindow;
    ScreenCastStream m_stream;
    quint64 m_exchange = 0; // answers of an older exchange are ignored
};

} // namespace vorn

Q_DECLARE_METATYPE(vorn::ScreenCastStream)
