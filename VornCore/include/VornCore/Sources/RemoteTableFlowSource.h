#pragma once
// What the sources of one remote table share (Athena, BigQuery, ClickHouse,
// MotherDuck, Snowflake, PostgreSQL): the id, the table's name, which is the
// source's title, and the path to the table inside its service. Each kind
// adds the names that place the table (a server, an account, a database and
// schema) and its JSON; its path makes its description ("Postgres > shop >
// public > orders") and its location (the same parts with the separator
// symbol between them).
//
// A value type holding names only: no credentials, no query, no rows. The
// request's credentials are matched to a kind by its key fields.

#include "VornCore/Sources/FlowSource.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class RemoteTableFlowSource : public FlowSource {
public:
    [[nodiscard]] Uuid id() const override { return m_id; }
    void setId(const Uuid& id) noexcept { m_id = id; }
    [[nodiscard]] const std::string& table() const noexcept { return m_table; }
    void setTable(std::string table) { m_table = std::move(table); }

    // The table's name.
    [[nodiscard]] std::string title() const override { return m_table; }
    // The path's parts joined by " > ".
    [[nodiscard]] std::string description() const override;
    // The path's parts with the separator symbol between them.
    [[nodiscard]] RichText formattedUserFriendlyLocation() const override;

protected:
    RemoteTableFlowSource(const Uuid& id, std::string table);

    // The service's name, then the names that place the table, the table last.
    [[nodiscard]] virtual std::vector<std::string_view> locationPath() const = 0;
    [[nodiscard]] bool sameIdAndTable(const RemoteTableFlowSource& other) const
    {
        return m_id == other.m_id && m_table == other.m_table;
    }

private:
    Uuid m_id;
    std::string m_table;
};

} // namespace vorn
