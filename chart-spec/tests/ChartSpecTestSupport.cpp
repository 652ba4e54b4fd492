/*
 * Loads fixture files and turns decoding errors into one comparable line of text.
 */
#include "ChartSpecTestSupport.h"

#include <fstream>
#include <sstream>

namespace vorn::chart::testing {

std::string fixture(const std::string& name)
{
    // Binary mode keeps the stored bytes, which the byte-for-byte comparisons rely on.
    std::ifstream file(std::string(CHART_SPEC_FIXTURES) + "/" + name, std::ios::binary);
    // A file that can't be opened is recorded as a failure, but the function goes on and returns
    // empty text.
    EXPECT_TRUE(file) << name;
    std::stringstream text;
    text << file.rdbuf();
    std::string content = text.str();
    while (!content.empty() && content.back() == '\n')
        content.pop_back();
    return content;
}

// The message follows the path, as in "dataCorrupted at type: Unknown ...".
std::string describe(const DecodingError& error)
{
    const char* kind = "dataCorrupted";
    switch (error.kind()) {
    case DecodingError::Kind::keyNotFound:
        kind = "keyNotFound";
        break;
    case DecodingError::Kind::valueNotFound:
        kind = "valueNotFound";
        break;
    case DecodingError::Kind::typeMismatch:
        kind = "typeMismatch";
        break;
    case DecodingError::Kind::dataCorrupted:
        break;
    }
    return std::string(kind) + " at " + pathOf(error) + ": " + error.what();
}

} // namespace vorn::chart::testing
