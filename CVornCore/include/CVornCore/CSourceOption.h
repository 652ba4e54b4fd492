#pragma once
// The import options of a local file: CSV or Excel.

#include "CVornCore/CCSVSourceOption.h"
#include "CVornCore/CExcelSourceOption.h"

#include <variant>

namespace cvorn {

using CSourceOption = std::variant<CCSVSourceOption, CExcelSourceOption>;

} // namespace cvorn
