#pragma once
// How the engine reads an Excel workbook: the options of a local file source.

#include <string>

namespace cvorn {

struct CExcelSourceOption {
    std::string sheet;
    bool header = false;
    bool allVarchar = false;
    bool ignoreErrors = false;
    bool stopAtEmpty = false;
    bool emptyAsVarchar = false;
    bool normalizeNames = false;

    friend bool operator==(const CExcelSourceOption&, const CExcelSourceOption&) = default;
};

} // namespace cvorn
