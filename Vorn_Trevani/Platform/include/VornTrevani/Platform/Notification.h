#pragma once
// One delivered application notification: its name, the object that posted
// it (or that it is about; may be null), and its payload map.
//
// Payloads are outside the observer's control, so observers read them with
// the typed readers below: a missing key or a value of another type answers
// nothing (std::nullopt), and the handler ignores it. Values are never
// converted (the number 3 is not the text "3").

#include "VornTrevani/Platform/ExactValue.h"
#include "VornTrevani/Platform/NotificationName.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace vorn {

struct Notification {
    NotificationName name;
    // Weak: a notification queued from another thread may outlive its object.
    QPointer<QObject> object;
    QVariantMap userInfo;

    // The value under `key` when it holds exactly a T.
    template <class T>
    [[nodiscard]] std::optional<T> value(const QString& key) const
    {
        const auto it = userInfo.constFind(key);
        if (it == userInfo.constEnd())
            return std::nullopt;
        return exactValue<T>(*it);
    }

    [[nodiscard]] std::optional<QString> string(const QString& key) const { return value<QString>(key); }
    [[nodiscard]] std::optional<bool> boolean(const QString& key) const { return value<bool>(key); }
    // A QStringList, or a QVariantList whose every element is a QString.
    [[nodiscard]] std::optional<QStringList> stringList(const QString& key) const;
};

} // namespace vorn
