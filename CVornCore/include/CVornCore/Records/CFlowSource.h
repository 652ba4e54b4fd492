#pragma once
// The engine's record of where a frame's rows come from: the base of the ten
// source records.
//
// Records are immutable values once made, built on the caller's thread from
// a snapshot of the core's source and read by the engine, possibly on a
// background thread. They never refer back to the core's objects; nested
// frames are shared immutable records. Every operation is const and safe to
// call concurrently.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cvorn {

// The engine's source-kind codes. Local files, unions and joins have fixed
// codes; the others are this engine's own. 0 is never a kind.
enum class CFlowSourceType : int32_t {
    athena = 1,
    bigQuery = 2,
    clickhouse = 3,
    union_ = 4, // "union" is a C++ keyword
    join = 5,
    local = 6,
    motherduck = 7,
    snowflake = 8,
    postgres = 9,
    userProvidedQuery = 10,
};

// Where a source's data lives. A file or table kind has the location code
// equal to its source-kind code; the sources that read other frames report
// the locations of those frames.
enum class CSourceLocation : int32_t {
    athena = 1,
    bigQuery = 2,
    clickhouse = 3,
    local = 6,
    motherduck = 7,
    snowflake = 8,
    postgres = 9,
};

class CFlowSource {
public:
    virtual ~CFlowSource() = default;

    // Run-stable: enters the frame's persisted content hash. Every field that
    // changes what the source reads takes part; the source's own id does not.
    [[nodiscard]] virtual uint64_t hash() const = 0;
    [[nodiscard]] virtual CFlowSourceType sourceType() const noexcept = 0;
    // Distinct locations, in the order first met.
    [[nodiscard]] virtual std::vector<CSourceLocation> sourceLocation() const = 0;
    // The name under which the engine keeps a copy of a remote table: the
    // kind's name, "_", and the 16 hexadecimal digits of hash() (so only
    // [a-z0-9_]); empty for local files and the sources that read frames.
    [[nodiscard]] virtual std::string InternalTableName() const { return {}; }
    // Whether contentFingerprint() can tell that the data changed; only
    // local files can.
    [[nodiscard]] virtual bool supportsContentFingerprint() const { return false; }
    [[nodiscard]] virtual std::optional<uint64_t> contentFingerprint() const { return std::nullopt; }

protected:
    CFlowSource() = default;
    CFlowSource(const CFlowSource&) = default;
    CFlowSource& operator=(const CFlowSource&) = default;
};

// Supplies sourceType() for a concrete record `Self`, whose `Self::kind` is
// its source-kind code.
template <class Self>
class CFlowSourceRecord : public CFlowSource {
public:
    [[nodiscard]] CFlowSourceType sourceType() const noexcept override { return Self::kind; }
};

} // namespace cvorn
