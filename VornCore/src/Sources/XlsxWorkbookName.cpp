#include "VornCore/Sources/XlsxWorkbookName.h"

namespace vorn {

namespace {

bool equalsIgnoringAsciiCase(std::string_view text, std::string_view lowerCase)
{
    if (text.size() != lowerCase.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != lowerCase[i])
            return false;
    }
    return true;
}

} // namespace

bool isXlsxWorkbookName(std::string_view fileName)
{
    // The suffix after the last dot, as a path extension is; a leading dot
    // starts a hidden file's name, not an extension.
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return false;
    const std::string_view extension = fileName.substr(dot + 1);
    return equalsIgnoringAsciiCase(extension, "xlsx") || equalsIgnoringAsciiCase(extension, "xlsm");
}

} // namespace vorn
