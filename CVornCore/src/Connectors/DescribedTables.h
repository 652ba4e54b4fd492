#pragma once
// The tables one service described, each asked of the server once: a
// frame's query asks for a table's columns when it binds and again when it
// scans, an export before it writes. A service is made for one request
// (RemoteService.h), so what it learnt is never stale for long.
//
// One thread at a time, as the service that holds it. References stay
// valid while the holder lives.

#include "Remote/RemoteService.h"

#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace cvorn {

template <class Description>
class DescribedTables {
public:
    // The description of `name`, from `describe()` the first time it is asked.
    template <class Describe>
    const Description& of(const RemoteTableName& name, Describe&& describe)
    {
        auto key = std::make_tuple(name.database, name.schema, name.table);
        if (const auto found = m_tables.find(key); found != m_tables.end())
            return found->second;
        return m_tables.emplace(std::move(key), std::forward<Describe>(describe)()).first->second;
    }

private:
    std::map<std::tuple<std::string, std::string, std::string>, Description> m_tables;
};

} // namespace cvorn
