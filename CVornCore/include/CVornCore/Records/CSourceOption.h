#pragma once
// The import options of a local file: CSV or Excel.

#include "CVornCore/Records/CCSVSourceOption.h"
#include "CVornCore/Records/CExcelSourceOption.h"

#include <variant>

namespace cvorn {

using CSourceOption = std::variant<CCSVSourceOption, CExcelSourceOption>;

} // namespace cvorn
