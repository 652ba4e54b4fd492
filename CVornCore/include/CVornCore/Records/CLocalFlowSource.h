#pragma once
// The source record of a local file, with its optional import options.

#include "CVornCore/Records/CFlowSource.h"
#include "CVornCore/Records/CSourceOption.h"

#include <optional>
#include <string>
#include <utility>

namespace cvorn {

class CLocalFlowSource : public CFlowSourceRecord<CLocalFlowSource> {
public:
    static constexpr CFlowSourceType kind = CFlowSourceType::local;

    // `id` is the core source's identifier text; `path` the plain file
    // system path (no percent escapes), UTF-8.
    CLocalFlowSource(std::string id, std::string path)
        : m_id(std::move(id))
        , m_path(std::move(path))
    {
    }
    CLocalFlowSource(std::string id, std::string path, CCSVSourceOption option)
        : m_id(std::move(id))
        , m_path(std::move(path))
        , m_sourceOption(std::move(option))
    {
    }
    CLocalFlowSource(std::string id, std::string path, CExcelSourceOption option)
        : m_id(std::move(id))
        , m_path(std::move(path))
        , m_sourceOption(std::move(option))
    {
    }

    [[nodiscard]] const std::string& id() const noexcept { return m_id; }
    [[nodiscard]] const std::string& path() const noexcept { return m_path; }
    [[nodiscard]] const std::optional<CSourceOption>& sourceOption() const noexcept { return m_sourceOption; }

    // Seed: the kind code; S(path); the option's tag (0 none, 1 CSV, 2 Excel);
    // then the option's fields in declaration order (texts by S, booleans as
    // 0/1, integers widened with their sign).
    [[nodiscard]] uint64_t hash() const override;
    // [local].
    [[nodiscard]] std::vector<CSourceLocation> sourceLocation() const override { return {CSourceLocation::local}; }
    [[nodiscard]] bool supportsContentFingerprint() const override { return true; }
    // Folds the file's size and modification time (nanoseconds) into the
    // hash; nothing when the file cannot be examined. Reads the file system
    // on every call: it tells whether cached results of the file are stale.
    [[nodiscard]] std::optional<uint64_t> contentFingerprint() const override;

private:
    std::string m_id;
    std::string m_path;
    std::optional<CSourceOption> m_sourceOption;
};

} // namespace cvorn
