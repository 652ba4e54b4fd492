#pragma once
// A keyring in memory: the settings window's tests need one that works, not
// the desktop's (the accounts' own tests use a real one).

#include "VornTrevani/Accounts/KeyringBackend.h"

#include <QMutex>

#include <map>
#include <string>

namespace vorn::test {

class MemoryKeyring final : public KeyringBackend {
public:
    KeyringAnswer read(const KeyringItem& item) override
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_items.find(key(item));
        return {found == m_items.end() ? std::nullopt : std::optional(found->second), {}};
    }
    std::string write(const KeyringItem& item, const std::string&, const std::string& value) override
    {
        QMutexLocker lock(&m_mutex);
        m_items[key(item)] = value;
        return {};
    }
    std::string remove(const KeyringItem& item) override
    {
        QMutexLocker lock(&m_mutex);
        m_items.erase(key(item));
        return {};
    }

private:
    static std::string key(const KeyringItem& item) { return item.service + '\n' + item.account; }
    QMutex m_mutex;
    std::map<std::string, std::string> m_items;
};

} // namespace vorn::test
