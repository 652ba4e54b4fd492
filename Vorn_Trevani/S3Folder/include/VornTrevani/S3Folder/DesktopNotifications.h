#pragma once
// Desktop notifications (the freedesktop Notifications service on the
// session bus): a summary, a body and buttons; the service tells which
// button was pressed and when a notification closed. Used by the
// application ("S3 File Provider mounted successfully") and by the file
// system (the sign-in prompt).
//
// The thread it was made on (it listens to the bus's signals there).

#include <QList>
#include <QObject>
#include <QString>

namespace vorn::s3folder {

class DesktopNotifications : public QObject {
    Q_OBJECT

public:
    struct Action {
        QString key;
        QString label;
    };

    static constexpr const char* service = "org.freedesktop.Notifications";
    static constexpr const char* path = "/org/freedesktop/Notifications";

    explicit DesktopNotifications(QObject* parent = nullptr);

    // The notification's id; 0 when no notification service answers.
    uint notify(const QString& summary, const QString& body, const QList<Action>& actions = {}, uint replaces = 0);
    void close(uint id);

signals:
    void actionInvoked(uint id, const QString& key);
    void closed(uint id, uint reason);

private slots:
    void onActionInvoked(uint id, const QString& key);
    void onClosed(uint id, uint reason);
};

} // namespace vorn::s3folder
