/*
 * Converts the three haptic settings to and from JSON.
 */
#include "ChartSpec/Values/HapticPattern.h"

#include "ChartSpec/Codec/JsonCodec.h"

namespace vorn::chart {

// A setting left out of the document becomes none; encode writes the three keys even then, so they
// appear after a round trip.
HapticConfig Codec<HapticConfig>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    HapticConfig config;
    config.snap = reader.read<HapticPattern>("snap", HapticPattern::none);
    config.threshold = reader.read<HapticPattern>("threshold", HapticPattern::none);
    config.commit = reader.read<HapticPattern>("commit", HapticPattern::none);
    return config;
}

Json Codec<HapticConfig>::encode(const HapticConfig& config)
{
    return KeyedWriter().write("snap", config.snap).write("threshold", config.threshold).write("commit", config.commit).take();
}

} // namespace vorn::chart
