#pragma once
// The name of an application notification. Names are compared exactly (letter
// case matters). The constructor is explicit so that posters and observers
// use the shared constants of NotificationNames.h (or their owner's), never a
// literal at the call site.

#include <QString>

namespace vorn {

class NotificationName {
public:
    explicit NotificationName(QString text)
        : m_text(std::move(text))
    {
    }

    [[nodiscard]] const QString& text() const noexcept { return m_text; }

    friend bool operator==(const NotificationName& a, const NotificationName& b) noexcept
    {
        return a.m_text == b.m_text;
    }

private:
    QString m_text;
};

} // namespace vorn

// Declares `function()`, the shared constant of one notification name: made
// once, on first use, from its exact `text`. Used inside
// namespace vorn::NotificationNames by the headers that own the names.
#define VORN_NOTIFICATION_NAME(function, text)                                 \
    inline const ::vorn::NotificationName& function()                          \
    {                                                                          \
        static const ::vorn::NotificationName name(QStringLiteral(text));      \
        return name;                                                           \
    }
