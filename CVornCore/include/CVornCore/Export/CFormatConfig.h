#pragma once
// The file formats an export writes, as the engine reads them: one record per
// format, owned through the type-erased CAnyFormatConfig.
//
// Each record answers the two texts the export engine places into its
// statements: copyOptions(), the option list of a COPY statement that writes
// the file, and athenaTableProperties(), the property list of an Athena table
// that holds such files. Both are built only from the record's codes and from
// partition column names written as quoted identifiers, so no outside text can
// change what a statement does.
//
// Plain values: copy, compare and hand them to any thread.

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace cvorn {

// The engine's format numbers (formatType()).
enum class CExportFormatType : int32_t { parquet = 0, csv = 1, jsonLines = 2, excel = 3, arrowIPC = 4 };

// Compression codes: Parquet uses all four, CSV none, GZIP and ZSTD.
enum class CCompressionCode : int32_t { none = 0, gzip = 1, zstd = 2, snappy = 3 };

// Delimiter codes of a CSV file.
enum class CCSVDelimiterCode : int32_t { comma = 0, semicolon = 1, tab = 2, pipe = 3, space = 4, asterisk = 5 };

// The character a delimiter code writes; a comma for a code outside the table.
[[nodiscard]] char delimiterCharacter(CCSVDelimiterCode code) noexcept;

class CFormatConfig {
public:
    virtual ~CFormatConfig() = default;
    [[nodiscard]] virtual CExportFormatType formatType() const = 0;
    [[nodiscard]] virtual std::string copyOptions() const = 0;
    [[nodiscard]] virtual std::string athenaTableProperties() const = 0;

    // Not read by this engine; every record sets them as shown.
    int32_t baseNumber = 0;
    bool baseFlag = true;

protected:
    CFormatConfig() = default;
    CFormatConfig(const CFormatConfig&) = default;
    CFormatConfig& operator=(const CFormatConfig&) = default;
};

class ParquetFormatConfig final : public CFormatConfig {
public:
    ParquetFormatConfig(CCompressionCode compression, std::vector<std::string> partitionColumns)
        : compression(compression)
        , partitionColumns(std::move(partitionColumns))
    {
    }
    [[nodiscard]] CExportFormatType formatType() const override { return CExportFormatType::parquet; }
    // "(FORMAT PARQUET[, COMPRESSION '…'][, PARTITION_BY ("a", "b")])".
    [[nodiscard]] std::string copyOptions() const override;
    // "format='PARQUET'[, write_compression='…']".
    [[nodiscard]] std::string athenaTableProperties() const override;

    int32_t formatNumber = 0;
    CCompressionCode compression;
    std::vector<std::string> partitionColumns;
};

class CommaSeparatedValuesFormatConfig final : public CFormatConfig {
public:
    CommaSeparatedValuesFormatConfig(CCSVDelimiterCode delimiter, CCompressionCode compression, bool header)
        : delimiter(delimiter)
        , compression(compression)
        , header(header)
    {
    }
    [[nodiscard]] CExportFormatType formatType() const override { return CExportFormatType::csv; }
    // "(FORMAT CSV, DELIMITER ',', HEADER TRUE[, COMPRESSION '…'])".
    [[nodiscard]] std::string copyOptions() const override;
    // "format='TEXTFILE', field_delimiter=','[, write_compression='…']".
    [[nodiscard]] std::string athenaTableProperties() const override;

    int32_t formatNumber = 1;
    CCSVDelimiterCode delimiter;
    CCompressionCode compression; // none, gzip or zstd
    bool header;
};

class JsonLinesFormatConfig final : public CFormatConfig {
public:
    [[nodiscard]] CExportFormatType formatType() const override { return CExportFormatType::jsonLines; }
    [[nodiscard]] std::string copyOptions() const override { return "(FORMAT JSON)"; }
    [[nodiscard]] std::string athenaTableProperties() const override { return "format='JSON'"; }

    int32_t formatNumber = 2;
};

class ExcelFormatConfig final : public CFormatConfig {
public:
    explicit ExcelFormatConfig(bool header)
        : header(header)
    {
    }
    [[nodiscard]] CExportFormatType formatType() const override { return CExportFormatType::excel; }
    [[nodiscard]] std::string copyOptions() const override
    {
        return std::string("(FORMAT XLSX, HEADER ") + (header ? "TRUE" : "FALSE") + ")";
    }
    [[nodiscard]] std::string athenaTableProperties() const override { return {}; }

    bool header;
};

class ArrowIPCFormatConfig final : public CFormatConfig {
public:
    [[nodiscard]] CExportFormatType formatType() const override { return CExportFormatType::arrowIPC; }
    [[nodiscard]] std::string copyOptions() const override { return "(FORMAT 'arrow')"; }
    [[nodiscard]] std::string athenaTableProperties() const override { return {}; }

    int32_t formatNumber = 4;
};

// Owns exactly one format record. Copying clones the record, moving moves it.
class CAnyFormatConfig {
public:
    struct FormatConfigConcept {
        virtual ~FormatConfigConcept() = default;
        [[nodiscard]] virtual CExportFormatType formatType() const = 0;
        [[nodiscard]] virtual std::string copyOptions() const = 0;
        [[nodiscard]] virtual std::string athenaTableProperties() const = 0;
        [[nodiscard]] virtual const std::type_info& typeInfo() const = 0;
        [[nodiscard]] virtual std::unique_ptr<FormatConfigConcept> clone() const = 0;
        [[nodiscard]] virtual const CFormatConfig& record() const = 0;
    };

    template <class Record>
    struct FormatConfigWrapper final : FormatConfigConcept {
        explicit FormatConfigWrapper(Record value)
            : record_(std::move(value))
        {
        }
        CExportFormatType formatType() const override { return record_.formatType(); }
        std::string copyOptions() const override { return record_.copyOptions(); }
        std::string athenaTableProperties() const override { return record_.athenaTableProperties(); }
        const std::type_info& typeInfo() const override { return typeid(Record); }
        std::unique_ptr<FormatConfigConcept> clone() const override
        {
            return std::make_unique<FormatConfigWrapper>(record_);
        }
        const CFormatConfig& record() const override { return record_; }
        Record record_;
    };

    template <class Record, class = std::enable_if_t<std::is_base_of_v<CFormatConfig, std::decay_t<Record>>>>
    CAnyFormatConfig(Record record) // NOLINT: implicit, as records are handed over by value
        : m_concept(std::make_unique<FormatConfigWrapper<std::decay_t<Record>>>(std::move(record)))
    {
    }
    CAnyFormatConfig(const CAnyFormatConfig& other)
        : m_concept(other.m_concept->clone())
    {
    }
    CAnyFormatConfig& operator=(const CAnyFormatConfig& other)
    {
        if (this != &other)
            m_concept = other.m_concept->clone();
        return *this;
    }
    CAnyFormatConfig(CAnyFormatConfig&&) noexcept = default;
    CAnyFormatConfig& operator=(CAnyFormatConfig&&) noexcept = default;

    [[nodiscard]] CExportFormatType formatType() const { return m_concept->formatType(); }
    [[nodiscard]] std::string copyOptions() const { return m_concept->copyOptions(); }
    [[nodiscard]] std::string athenaTableProperties() const { return m_concept->athenaTableProperties(); }
    [[nodiscard]] const std::type_info& typeInfo() const { return m_concept->typeInfo(); }
    // The record as its own type, or null when it holds another.
    template <class Record>
    [[nodiscard]] const Record* as() const
    {
        return typeInfo() == typeid(Record) ? static_cast<const Record*>(&m_concept->record()) : nullptr;
    }

private:
    std::unique_ptr<FormatConfigConcept> m_concept;
};

} // namespace cvorn
