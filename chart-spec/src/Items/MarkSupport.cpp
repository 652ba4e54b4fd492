/*
 * Shared helpers for the mark codecs and their field lists: two decoders that explain how to
 * upgrade old payloads, and two appenders that skip bindings without a field.
 */
#include "ChartSpec/Items/MarkSupport.h"

#include "ChartSpec/Codec/JsonCodec.h"
namespace vorn::chart {

std::vector<SeriesEncoding> decodeSeriesEncodings(const KeyedReader& reader, std::string_view key)
{
    // Checked before the read so that a missing key gives the upgrade hint instead of the reader's
    // general message.
    if (!reader.valueOf(key))
        reader.keyNotFound(key,
            "expected a \"series\" array \u2014 legacy payloads are upgraded by ChartSpecMigration.migrate(_:)");
    return reader.read<std::vector<SeriesEncoding>>(key);
}

CornerRadii decodeCornerRadii(const KeyedReader& reader, std::string_view key)
{
    if (!reader.valueOf(key))
        reader.keyNotFound(key,
            "expected a cornerRadius object \u2014 legacy scalar/absent forms are upgraded by ChartSpecMigration.migrate(_:)");
    try {
        return reader.read<CornerRadii>(key);
    } catch (const DecodingError& error) {
        // Only a type mismatch is reworded, keeping its coding path; other decoding errors pass on
        // unchanged.
        if (error.kind() != DecodingError::Kind::typeMismatch)
            throw;
        throw DecodingError(DecodingError::Kind::typeMismatch,
            "expected a cornerRadius object \u2014 legacy scalar forms are upgraded by ChartSpecMigration.migrate(_:)",
            error.codingPath());
    }
}

void appendField(std::vector<std::string>& fields, const std::string* name)
{
    // A null name means the binding is not tied to a field.
    if (name)
        fields.push_back(*name);
}

void appendLabelField(std::vector<std::string>& fields, const std::optional<MarkLabel>& label)
{
    if (label)
        appendField(fields, label->text.fieldName());
}

} // namespace vorn::chart
