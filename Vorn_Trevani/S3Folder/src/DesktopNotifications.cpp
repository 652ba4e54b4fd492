/*
 * Sends notifications to the desktop's service over the session bus and passes the service's
 * signals on as Qt signals. The constructor subscribes first, so presses and closings reach the
 * private slots, which re-emit them unfiltered; receivers compare the id with the one notify()
 * returned.
 */
#include "VornTrevani/S3Folder/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QStringList>
#include <QVariantMap>

namespace vorn::s3folder {

DesktopNotifications::DesktopNotifications(QObject* parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString interface = QString::fromLatin1(service);
    // The slot is looked up by its text at run time, so renaming it or changing its parameters
    // still compiles but ends delivery.
    bus.connect(QString(), QString::fromLatin1(path), interface, QStringLiteral("ActionInvoked"), this,
        SLOT(onActionInvoked(uint, QString)));
    bus.connect(QString(), QString::fromLatin1(path), interface, QStringLiteral("NotificationClosed"), this,
        SLOT(onClosed(uint, uint)));
}

uint DesktopNotifications::notify(const QString& summary, const QString& body, const QList<Action>& actions, uint replaces)
{
    QStringList actionList;
    // Keys and labels alternate in one flat list: {a, A}, {b, B} becomes a, A, b, B.
    for (const Action& action : actions)
        actionList << action.key << action.label;
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("vorn-trevani"));
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
        QString::fromLatin1(service), QStringLiteral("Notify"));
    // Order and types must match the service's Notify signature; -1 leaves the expiry time to the
    // service.
    call << QStringLiteral("Vorn Trevani") << replaces << QStringLiteral("vorn-trevani") << summary << body << actionList
         << hints << -1;
    // Blocks the caller for up to 5 seconds; an error or timeout gives 0.
    const QDBusReply<uint> reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    return reply.isValid() ? reply.value() : 0;
}

void DesktopNotifications::close(uint id)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
        QString::fromLatin1(service), QStringLiteral("CloseNotification"));
    call << id;
    QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
}

void DesktopNotifications::onActionInvoked(uint id, const QString& key) { emit actionInvoked(id, key); }

void DesktopNotifications::onClosed(uint id, uint reason) { emit closed(id, reason); }

} // namespace vorn::s3folder
