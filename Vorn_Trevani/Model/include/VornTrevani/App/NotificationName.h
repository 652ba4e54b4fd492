#pragma once
// The name of an application notification. Names are compared exactly (letter
// case matters). The constructor is explicit so that posters and observers
// use the shared constants of NotificationNames.h (or their owner's), never a
// literal at the call site.

#include <QHashFunctions>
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
    friend size_t qHash(const NotificationName& name, size_t seed = 0) noexcept
    {
        return qHash(name.m_text, seed);
    }

private:
    QString m_text;
};

} // namespace vorn
