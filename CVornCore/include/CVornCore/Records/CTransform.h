#pragma once
// The engine's record of one pipeline step: the base of every step record.
//
// Records are immutable values once made: built on the caller's thread right
// before an engine call, then read (possibly on a background thread that
// compiles them into SQL) and dropped. They never refer back to the core's
// frames or steps. Every operation is const and safe to call concurrently.
//
// The records do no validation: empty lists, empty texts and codes outside
// their tables are stored and passed on unchanged; the SQL compiler rejects
// what it cannot execute.

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace cvorn {

class CTransform {
public:
    virtual ~CTransform() = default;

    // The engine's kind code of the record class (CSortTransform::code, …).
    [[nodiscard]] virtual int32_t kindCode() const noexcept = 0;
    // Run-stable: enters the frame's persisted content hash.
    [[nodiscard]] virtual uint64_t hash() const = 0;
    // The record's run-time class.
    [[nodiscard]] const std::type_info& type() const noexcept { return typeid(*this); }

    // The columns the step writes or creates.
    [[nodiscard]] virtual std::vector<std::string> outColumns() const = 0;
    // The columns the step reads.
    [[nodiscard]] virtual std::vector<std::string> inColumns() const { return {}; }
    // The frame's columns after the step, given those before it. Membership
    // tests compare names byte for byte.
    [[nodiscard]] virtual std::vector<std::string> resultColumns(const std::vector<std::string>& inputColumns) const
    {
        return inputColumns;
    }

    // A new record of the same class holding a copy of every field.
    [[nodiscard]] virtual std::unique_ptr<CTransform> clone() const = 0;

protected:
    CTransform() = default;
    CTransform(const CTransform&) = default;
    CTransform& operator=(const CTransform&) = default;
};

// Supplies kindCode() and clone() for a concrete record `Self` deriving from
// `Base` (CTransform or CSingleColumnTransform); `Self::code` is its kind code.
template <class Self, class Base = CTransform>
class CTransformRecord : public Base {
public:
    using Base::Base;

    [[nodiscard]] int32_t kindCode() const noexcept override { return Self::code; }
    [[nodiscard]] std::unique_ptr<CTransform> clone() const override
    {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

} // namespace cvorn
