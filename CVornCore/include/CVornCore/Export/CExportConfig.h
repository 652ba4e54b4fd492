/*
 * Carries a destination from the code that picks it to the code that writes it. A caller builds
 * one concrete record, which converts implicitly to CAnyExportConfig; that moves it into a
 * heap-allocated wrapper and from then on reaches it through virtual calls. A reader branches on
 * exportType(), then calls as() with the matching record type to get at the fields. Copies are
 * deep, so two owners never share a record.
 */
#pragma once
// Where an export goes, as the engine reads it: one record per kind of
// destination, owned through the type-erased CAnyExportConfig.
//
// The records carry no secret: the credentials of a remote destination come
// with each export call (CExternalCredentials), filed under the same account,
// project, host and port values the record names. Plain values: copy them and
// hand them to any thread. A moved-from CAnyExportConfig may only be assigned
// to or destroyed.

#include "CVornCore/Export/CFormatConfig.h"
#include "CVornCore/Records/PostgresSslMode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

namespace cvorn {

// The engine's destination numbers (exportType()).
enum class CExportType : int32_t {
    // The values are written out, so a new or moved enumerator does not renumber the others.
    local = 0,
    athena = 1,
    bigQuery = 2,
    clickHouse = 3,
    motherDuck = 4,
    postgres = 5,
    snowflake = 6,
};

class CExportConfig {
public:
    virtual ~CExportConfig() = default;
    [[nodiscard]] virtual CExportType exportType() const = 0;

    // Not read by this engine; every record sets them as shown.
    int32_t baseNumber = 0;
    bool baseFlag = true;

protected:
    // Protected, so code outside the records cannot copy through a CExportConfig reference and
    // slice off the derived fields. Declaring the copies leaves the base without move operations,
    // yet the records still move their strings: only the two base fields are copied.
    CExportConfig() = default;
    CExportConfig(const CExportConfig&) = default;
    CExportConfig& operator=(const CExportConfig&) = default;
};

// A file on the local disk.
class CLocalExportConfig final : public CExportConfig {
public:
    // `path`: the plain file-system path (no percent escapes), UTF-8.
    CLocalExportConfig(std::string path, CAnyFormatConfig format)
        : path(std::move(path))
        , format(std::move(format))
    {
    }
    [[nodiscard]] CExportType exportType() const override { return CExportType::local; }

    std::string path;
    CAnyFormatConfig format;
};

class CAthenaExportConfig final : public CExportConfig {
public:
    // Five strings follow each other here, so two swapped arguments still compile; keep call sites
    // in step with this order.
    CAthenaExportConfig(uint64_t accountId, std::string region, std::string catalog, std::string database,
        std::string destinationTableName, std::string destinationS3Location, CAnyFormatConfig format)
        : accountId(accountId)
        , region(std::move(region))
        , catalog(std::move(catalog))
        , database(std::move(database))
        , destinationTableName(std::move(destinationTableName))
        , destinationS3Location(std::move(destinationS3Location))
        , format(std::move(format))
    {
    }
    [[nodiscard]] CExportType exportType() const override { return CExportType::athena; }

    uint64_t accountId;
    std::string region;
    std::string catalog;
    std::string database;
    std::string destinationTableName;
    std::string destinationS3Location;
    CAnyFormatConfig format;
};

class CBigQueryExportConfig final : public CExportConfig {
public:
    // Each parameter has its field's name: in the initializer list the outer name is the field and
    // the inner one the parameter. In a constructor body the bare name would mean the parameter,
    // already moved from.
    CBigQueryExportConfig(std::string projectId, std::string dataset, std::string destinationTableName,
        CAnyFormatConfig format)
        : projectId(std::move(projectId))
        , dataset(std::move(dataset))
        , destinationTableName(std::move(destinationTableName))
        , format(std::move(format))
    {
    }
    [[nodiscard]] CExportType exportType() const override { return CExportType::bigQuery; }

    std::string projectId;
    std::string dataset;
    std::string destinationTableName;
    CAnyFormatConfig format;
};

// Has no format field, unlike the local, Athena and BigQuery records.
class CClickHouseExportConfig final : public CExportConfig {
public:
    CClickHouseExportConfig(std::string host, uint16_t port, bool useTls, std::string database,
        std::string destinationTableName)
        : host(std::move(host))
        , port(port)
        , useTls(useTls)
        , database(std::move(database))
        , destinationTableName(std::move(destinationTableName))
    {
    }
    [[nodiscard]] CExportType exportType() const override { return CExportType::clickHouse; }

    std::string host;
    uint16_t port;
    bool useTls;
    std::string database;
    std::string destinationTableName;
};

class CMotherDuckExportConfig final : public CExportConfig {
public:
    // Stores the three names as given; an empty one is not rejected here.
    CMotherDuckExportConfig(std::string database, std::string schema, std::string table)
        : database(std::move(database))
        , schema(std::move(schema))
        , table(std::move(table))
    {
    }
    [[nodiscard]] CExportType exportType() const override { return CExportType::motherDuck; }

    std::string database;
    std::string schema;
    std::string table;
};

class CPostgresExportConfig final : public CExportConfig {
public:
    CPostgresExportConfig(std::string host, uint16_t port, PostgresSslMode sslMode, std::string database,
        std::string schema, std::string destinationTableName)
        : host(std::move(host))
        , port(port)
        , sslMode(sslMode)
        , database(std::move(database))
        , schema(std::move(schema))
        , destinationTableName(std::move(destinationTableName))
    {
    }
    [[nodiscard]] CExportType exportType() const override { return CExportType::postgres; }

    std::string host;
    uint16_t port;
    // Has no default: every construction must choose a mode.
    PostgresSslMode sslMode;
    std::string database;
    std::string schema;
    std::string destinationTableName;
};

class CSnowflakeExportConfig final : public CExportConfig {
public:
    CSnowflakeExportConfig(std::string account, std::string database, std::string schema,
        std::string destinationTableName)
        : account(std::move(account))
        , database(std::move(database))
        , schema(std::move(schema))
        , destinationTableName(std::move(destinationTableName))
    {
    }
    [[nodiscard]] CExportType exportType() const override { return CExportType::snowflake; }

    std::string account;
    std::string database;
    std::string schema;
    std::string destinationTableName;
};

// Owns exactly one destination record. Copying clones the record, moving moves it.
class CAnyExportConfig {
public:
    struct ExportConfigConcept {
        // Must be virtual, as the owning unique_ptr deletes the wrapper through this base.
        virtual ~ExportConfigConcept() = default;
        [[nodiscard]] virtual CExportType exportType() const = 0;
        [[nodiscard]] virtual const std::type_info& typeInfo() const = 0;
        [[nodiscard]] virtual std::unique_ptr<ExportConfigConcept> clone() const = 0;
        // Borrowed from the wrapper and gone with it.
        [[nodiscard]] virtual const CExportConfig& record() const = 0;
    };

    template <class Record>
    struct ExportConfigWrapper final : ExportConfigConcept {
        explicit ExportConfigWrapper(Record value)
            : record_(std::move(value))
        {
        }
        CExportType exportType() const override { return record_.exportType(); }
        // The type the wrapper was made for, which as() compares with; the records are final, so
        // it is also the record's dynamic type.
        const std::type_info& typeInfo() const override { return typeid(Record); }
        std::unique_ptr<ExportConfigConcept> clone() const override
        {
            // record_ is const here, so it is copied into the constructor's parameter and then
            // moved into the new wrapper.
            return std::make_unique<ExportConfigWrapper>(record_);
        }
        const CExportConfig& record() const override { return record_; }
        Record record_;
    };

    // The constraint keeps this implicit conversion from accepting unrelated types. A
    // CPostgresExportConfig, for example, ends up in ExportConfigWrapper<CPostgresExportConfig>,
    // and exportType() then gives postgres (5).
    template <class Record, class = std::enable_if_t<std::is_base_of_v<CExportConfig, std::decay_t<Record>>>>
    CAnyExportConfig(Record record) // NOLINT: implicit, as records are handed over by value
        : m_concept(std::make_unique<ExportConfigWrapper<std::decay_t<Record>>>(std::move(record)))
    {
    }
    CAnyExportConfig(const CAnyExportConfig& other)
        : m_concept(other.m_concept->clone())
    {
    }
    CAnyExportConfig& operator=(const CAnyExportConfig& other)
    {
        // Self-assignment would replace the record with its own clone and leave pointers from as()
        // dangling. Otherwise the clone is made before the old record is released, so a throwing
        // copy leaves this object unchanged.
        if (this != &other)
            m_concept = other.m_concept->clone();
        return *this;
    }
    // Only the pointer changes hands: the record keeps its address, so pointers from as() stay
    // good under the new owner.
    CAnyExportConfig(CAnyExportConfig&&) noexcept = default;
    CAnyExportConfig& operator=(CAnyExportConfig&&) noexcept = default;

    [[nodiscard]] CExportType exportType() const { return m_concept->exportType(); }
    [[nodiscard]] const std::type_info& typeInfo() const { return m_concept->typeInfo(); }
    // The record as its own type, or null when it holds another.
    template <class Record>
    [[nodiscard]] const Record* as() const
    {
        // The match is exact, so asking for the base CExportConfig gives null too. The type check
        // must come before the downcast, which checks nothing itself. The pointer lasts until this
        // object is assigned to or destroyed.
        return typeInfo() == typeid(Record) ? static_cast<const Record*>(&m_concept->record()) : nullptr;
    }

private:
    // Null only after a move, as there is no default constructor; the accessors and copying from
    // this object dereference it unchecked.
    std::unique_ptr<ExportConfigConcept> m_concept;
};

} // namespace cvorn
