#include "ChartSpecTestSupport.h"

namespace vorn::chart::testing {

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
