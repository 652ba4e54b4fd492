#pragma once
// Which worksheet of a workbook is read, and how. Every field is given on
// construction; nothing is defaulted.

#include "VornCore/Foundation/JsonFwd.h"

#include <cstddef>
#include <functional>
#include <string>

namespace vorn {

struct ExcelSourceOption {
    ExcelSourceOption(std::string sheet, bool header, bool allVarchar, bool ignoreErrors, bool stopAtEmpty,
        bool emptyAsVarchar, bool normalizeNames);

    std::string sheet;   // the worksheet's name
    bool header;         // the first row holds the column names
    bool allVarchar;     // every column is read as text
    bool ignoreErrors;   // read errors do not fail the read
    bool stopAtEmpty;    // reading stops at the first empty row
    bool emptyAsVarchar; // empty cells count as text when types are inferred
    bool normalizeNames; // column names are normalised

    friend bool operator==(const ExcelSourceOption&, const ExcelSourceOption&) = default;

    // The seven fields as members, in field order; reading requires all.
    [[nodiscard]] Json toJson() const;
    static ExcelSourceOption fromJson(const Json& value);
};

} // namespace vorn

template <>
struct std::hash<vorn::ExcelSourceOption> {
    // In-process use only; never persisted.
    size_t operator()(const vorn::ExcelSourceOption& option) const noexcept;
};
