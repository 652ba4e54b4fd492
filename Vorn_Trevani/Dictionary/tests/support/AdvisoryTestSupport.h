#pragma once
// Advisories as the engine makes them, for the tests of the advisory centre,
// its views and the benchmarks: a finding of one column of a frame, with its
// values (a null where a value is absent) and their row counts.

#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Preview/Advisory.h>

#include <CVornCore/Preview/CAdvisory.h>

#include <optional>
#include <string>
#include <vector>

namespace vorn::test {

inline Advisory columnAdvisory(const Uuid& frameId, const std::string& frameName, const std::string& column,
    AdvisoryType type, const std::vector<std::optional<std::string>>& values = {}, std::vector<int64_t> counts = {})
{
    cvorn::CAdvisory finding;
    finding.column_name = column;
    finding.type = int32_t(type);
    finding.category = type == AdvisoryType::suggestionFloatToIntCastPotential || type == AdvisoryType::suggestionPotentialNumber
        ? 0
        : 1;
    for (const std::optional<std::string>& value : values)
        finding.values.push_back(value ? cvorn::CAnyDBValue(*value) : cvorn::CAnyDBValue::fromNull());
    finding.counts = std::move(counts);
    return *Advisory::fromCAdvisory(frameId, frameName, FlowSourceType::local, finding);
}

} // namespace vorn::test
