#pragma once
// Builders and probes shared by the source, frame, dynamic-frame, conversion
// and preview tests.

#include "VornCore/Errors/VornError.h"
#include "VornCore/Foundation/Json.h"
#include "VornCore/Frame/FlowDataFrame.h"
#include "VornCore/Sources/AnyFlowSource.h"
#include "VornCore/Sources/LocalFlowSource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace vorn::testing {

// The error of type `E` that `run` throws; fails the test when it throws none.
template <class E>
E errorOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const E& error) {
        return error;
    }
    ADD_FAILURE() << "expected the call to throw";
    if constexpr (std::is_same_v<E, DecodingError>)
        return DecodingError(DecodingError::Kind::dataCorrupted, "none");
    else
        return E("none");
}

// The member names of a JSON object, in their written order.
inline std::vector<std::string> keysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// A frame reading the local file at `path` (which need not exist).
inline FlowDataFramePtr localFrame(const std::string& path, const std::string& name = "Local")
{
    return FlowDataFrame::make(Uuid::random(), name, AnyFlowSource(LocalFlowSource(Uuid::random(), FileUrl(path))));
}

// A frame over a copy of `source`, without steps.
template <class Kind>
FlowDataFramePtr frameOver(const Kind& source, const std::string& name = "Frame")
{
    return FlowDataFrame::make(Uuid::random(), name, AnyFlowSource(source));
}

// A private folder in the test temporary folder, removed with everything in
// it when the object ends.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "vorn-core-test")
    {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The path of `name` inside the folder.
    [[nodiscard]] std::string file(const std::string& name) const { return (m_path / name).string(); }
    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace vorn::testing
