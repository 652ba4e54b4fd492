#pragma once
// The source record of an Amazon Athena table.
// Its credentials travel with each request (CExternalCredentials).

#include "CVornCore/Records/CFlowSource.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace cvorn {

class CAthenaFlowSource : public CFlowSourceRecord<CAthenaFlowSource> {
public:
    static constexpr CFlowSourceType kind = CFlowSourceType::athena;

    CAthenaFlowSource(std::string id, uint64_t accountId, std::string region, std::string catalog, std::string database, std::string table)
        : m_id(std::move(id))
        , m_accountId(accountId)
        , m_region(std::move(region))
        , m_catalog(std::move(catalog))
        , m_database(std::move(database))
        , m_table(std::move(table))
    {
    }

    [[nodiscard]] const std::string& id() const noexcept { return m_id; }
    [[nodiscard]] uint64_t accountId() const noexcept { return m_accountId; }
    [[nodiscard]] const std::string& region() const noexcept { return m_region; }
    [[nodiscard]] const std::string& catalog() const noexcept { return m_catalog; }
    [[nodiscard]] const std::string& database() const noexcept { return m_database; }
    [[nodiscard]] const std::string& table() const noexcept { return m_table; }

    // Seed: the kind code; then accountId, S(region), S(catalog), S(database), S(table).
    [[nodiscard]] uint64_t hash() const override;
    // [athena].
    [[nodiscard]] std::vector<CSourceLocation> sourceLocation() const override { return {CSourceLocation::athena}; }
    // "athena_" and the hash in hexadecimal.
    [[nodiscard]] std::string InternalTableName() const override;

private:
    std::string m_id;
    uint64_t m_accountId;
    std::string m_region;
    std::string m_catalog;
    std::string m_database;
    std::string m_table;
};

} // namespace cvorn
