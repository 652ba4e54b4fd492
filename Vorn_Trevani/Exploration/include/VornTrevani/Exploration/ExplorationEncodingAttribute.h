#pragma once
// One column attached to one encoding channel of one mark: what an
// attribute pill of the exploration's encodings shows. A column bound to two
// channels gives two attributes.
//
// Pure value; any thread.

#include <ChartSpec/Codec/CodecFwd.h>
#include <ChartSpec/Messages/EncodingMessages.h>
#include <ChartSpec/Support/Hashing.h>

#include <string>
#include <tuple>

namespace vorn {

struct ExplorationEncodingAttribute {
    // The id of the chart item carrying the binding.
    std::string markId;
    chart::EncodingChannel channel = chart::EncodingChannel::color;
    std::string columnName;

    friend bool operator==(const ExplorationEncodingAttribute&, const ExplorationEncodingAttribute&) = default;
};

} // namespace vorn

// Opened as a namespace rather than qualified: Qt's translation scanner
// cannot read a qualified specialisation.
namespace std {

template <>
struct hash<vorn::ExplorationEncodingAttribute> {
    // The channel hashes as its raw text, so the hash does not depend on the
    // enumeration's order.
    size_t operator()(const vorn::ExplorationEncodingAttribute& attribute) const
    {
        vorn::chart::Hasher hasher;
        vorn::chart::hashInto(hasher, attribute.markId);
        vorn::chart::hashInto(hasher, vorn::chart::rawValue(attribute.channel));
        vorn::chart::hashInto(hasher, attribute.columnName);
        return hasher.finish();
    }
};

} // namespace std
