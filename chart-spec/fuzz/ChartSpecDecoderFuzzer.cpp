// Feeds arbitrary bytes to the reader of stored chart specifications, as the
// chart text of a project document.
//
// Properties checked on every input:
// - reading (parse, migration, typed reading) either gives a chart or fails
//   with DecodingError or ChartSpecMigrationError: no crash, hang, other
//   exception or sanitizer report;
// - a chart that reads either writes (or fails with EncodingError for a
//   number that is not finite), and what it writes reads back as an equal
//   chart that writes the same text again.

#include "ChartSpec/Chart/Chart.h"
#include "ChartSpec/Chart/ChartSpecMigration.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void failure(const char* what, std::string_view data)
{
    std::fprintf(stderr, "ChartSpecDecoderFuzzer: %s\n%.*s\n", what, int(std::min<size_t>(data.size(), 4000)), data.data());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::optional<vorn::chart::Chart> chart;
    try {
        chart = vorn::chart::Chart::fromMigratingJson(text);
    } catch (const vorn::DecodingError&) {
        return 0;
    } catch (const vorn::chart::ChartSpecMigrationError&) {
        return 0;
    }
    std::string written;
    try {
        written = chart->jsonString();
    } catch (const vorn::EncodingError&) {
        return 0;
    }
    try {
        const vorn::chart::Chart reread = vorn::chart::Chart::fromMigratingJson(written);
        if (!(reread == *chart))
            failure("a written chart does not read back equal", written);
        if (reread.jsonString() != written)
            failure("a written chart does not write the same text again", written);
    } catch (const std::exception& error) {
        failure(error.what(), written);
    }
    return 0;
}
