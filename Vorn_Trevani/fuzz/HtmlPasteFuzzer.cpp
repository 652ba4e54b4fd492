// Feeds arbitrary bytes to the reading of a pasted HTML table, as the
// clipboard of a web page's copy brings them.
//
// Properties checked on every input:
// - reading ends (no crash, hang, out-of-memory or sanitizer report), with
//   rows or refused as too large to paste;
// - a refused paste gives no row; every row holds one or two cells, each
//   trimmed of white space.

#include "VornTrevani/Pasteboard/HtmlTableParser.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void failure(const char* what)
{
    std::fprintf(stderr, "HtmlPasteFuzzer: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const vorn::HtmlTableRows read = vorn::readHTMLTableRows(html);
    if (read.tooLarge && !read.rows.isEmpty())
        failure("a paste refused as too large gave rows");
    for (const QStringList& row : read.rows) {
        if (row.isEmpty() || row.size() > 2)
            failure("a row without one or two cells");
        for (const QString& cell : row)
            if (cell != cell.trimmed())
                failure("a cell's text is not trimmed");
    }
    return 0;
}
