#pragma once
// The owning holder of one step record of any class: how a list of steps
// travels inside a frame record and into the engine's analyses.
//
// A value: copying deep-copies the record. It always holds a record (there
// is no empty state, not even after a move, which copies). The held record
// is reachable only as const, so a holder is an immutable snapshot.

#include "CVornCore/Records/CTransform.h"

#include <concepts>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace cvorn {

class CAnyTransform {
public:
    // Wraps a copy of `record`.
    template <class Record>
        requires std::derived_from<Record, CTransform>
    explicit CAnyTransform(const Record& record)
        : m_record(record.clone())
    {
    }

    CAnyTransform(const CAnyTransform& other);
    CAnyTransform& operator=(const CAnyTransform& other);
    ~CAnyTransform();

    [[nodiscard]] const CTransform& record() const noexcept { return *m_record; }
    // The record as `Record`, or nullptr when it is of another class.
    template <class Record>
    [[nodiscard]] const Record* as() const noexcept
    {
        return dynamic_cast<const Record*>(m_record.get());
    }

    [[nodiscard]] int32_t kindCode() const noexcept { return m_record->kindCode(); }
    [[nodiscard]] uint64_t hash() const { return m_record->hash(); }
    // The class of the held record.
    [[nodiscard]] const std::type_info& type() const noexcept { return m_record->type(); }
    [[nodiscard]] std::vector<std::string> outColumns() const { return m_record->outColumns(); }
    [[nodiscard]] std::vector<std::string> inColumns() const { return m_record->inColumns(); }
    [[nodiscard]] std::vector<std::string> resultColumns(const std::vector<std::string>& inputColumns) const
    {
        return m_record->resultColumns(inputColumns);
    }

private:
    std::unique_ptr<const CTransform> m_record;
};

} // namespace cvorn
