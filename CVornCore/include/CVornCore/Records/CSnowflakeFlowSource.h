#pragma once
// The source record of a Snowflake table.
// Its credentials travel with each request (CExternalCredentials).

#include "CVornCore/Records/CFlowSource.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace cvorn {

class CSnowflakeFlowSource : public CFlowSourceRecord<CSnowflakeFlowSource> {
public:
    static constexpr CFlowSourceType kind = CFlowSourceType::snowflake;

    CSnowflakeFlowSource(std::string id, std::string account, std::string database, std::string schema, std::string table)
        : m_id(std::move(id))
        , m_account(std::move(account))
        , m_database(std::move(database))
        , m_schema(std::move(schema))
        , m_table(std::move(table))
    {
    }

    [[nodiscard]] const std::string& id() const noexcept { return m_id; }
    [[nodiscard]] const std::string& account() const noexcept { return m_account; }
    [[nodiscard]] const std::string& database() const noexcept { return m_database; }
    [[nodiscard]] const std::string& schema() const noexcept { return m_schema; }
    [[nodiscard]] const std::string& table() const noexcept { return m_table; }

    // Seed: the kind code; then S(account), S(database), S(schema), S(table).
    [[nodiscard]] uint64_t hash() const override;
    // [snowflake].
    [[nodiscard]] std::vector<CSourceLocation> sourceLocation() const override { return {CSourceLocation::snowflake}; }
    // "snowflake_" and the hash in hexadecimal.
    [[nodiscard]] std::string InternalTableName() const override;

private:
    std::string m_id;
    std::string m_account;
    std::string m_database;
    std::string m_schema;
    std::string m_table;
};

} // namespace cvorn
