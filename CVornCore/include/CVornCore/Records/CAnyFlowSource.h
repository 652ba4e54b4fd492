#pragma once
// The source record of a frame record, of any kind.
//
// A value that shares its immutable record between copies (copying is cheap
// and never aliases anything mutable). It always holds a record: there is no
// empty state, not even after a move, which copies.

#include "CVornCore/Records/CFlowSource.h"

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cvorn {

class CAnyFlowSource {
public:
    // Wraps a copy of `record`.
    template <class Record>
        requires std::derived_from<Record, CFlowSource>
    explicit CAnyFlowSource(Record record)
        : m_record(std::make_shared<const Record>(std::move(record)))
    {
    }

    CAnyFlowSource(const CAnyFlowSource&) = default;
    CAnyFlowSource& operator=(const CAnyFlowSource&) = default;
    ~CAnyFlowSource() = default;

    [[nodiscard]] const CFlowSource& record() const noexcept { return *m_record; }
    // The record as `Record`, or nullptr when it is of another kind.
    template <class Record>
    [[nodiscard]] const Record* as() const noexcept
    {
        return dynamic_cast<const Record*>(m_record.get());
    }

    [[nodiscard]] uint64_t hash() const { return m_record->hash(); }
    [[nodiscard]] CFlowSourceType sourceType() const noexcept { return m_record->sourceType(); }
    [[nodiscard]] std::vector<CSourceLocation> sourceLocation() const { return m_record->sourceLocation(); }
    [[nodiscard]] std::string InternalTableName() const { return m_record->InternalTableName(); }
    [[nodiscard]] bool supportsContentFingerprint() const { return m_record->supportsContentFingerprint(); }
    [[nodiscard]] std::optional<uint64_t> contentFingerprint() const { return m_record->contentFingerprint(); }

private:
    std::shared_ptr<const CFlowSource> m_record;
};

} // namespace cvorn
