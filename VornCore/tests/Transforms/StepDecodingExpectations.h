#pragma once
// Helpers for the step-kind tests: reading a step object that must fail.

#include "VornCore/Foundation/Json.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorn::testing {

// A step object that a kind must refuse, and the kind of error it reports.
struct RejectedObject {
    std::string name;
    std::string json;
    DecodingError::Kind kind;
};

// The error kind `read(object)` throws, or nothing when it succeeds.
template <class Read>
std::optional<DecodingError::Kind> decodingErrorOf(Read read, const std::string& text)
{
    try {
        read(Json::parse(text));
    } catch (const DecodingError& error) {
        return error.kind();
    }
    return std::nullopt;
}

// Checks every case of `cases` against `read`, one scoped trace per case.
template <class Read>
void expectRejected(Read read, const std::vector<RejectedObject>& cases)
{
    for (const RejectedObject& rejected : cases) {
        SCOPED_TRACE(rejected.name);
        EXPECT_EQ(decodingErrorOf(read, rejected.json), std::optional(rejected.kind));
    }
}

} // namespace vorn::testing
