#pragma once
// A computed frame of every column kind the filters know, with NULLs, a NaN
// and a repeated value, shared by the tests of one executable.

#include "PipelineTestSupport.h"

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>

#include <gtest/gtest.h>

namespace vorn::test {

inline constexpr const char* kindsQuery =
    "SELECT unnest([1, 2, 3, 4, 5]) AS id, "
    "unnest(['Paris', 'Rome', NULL, 'Oslo', 'Rome']) AS city, "
    "unnest([1.5, CAST('NaN' AS DOUBLE), 3.0, NULL, -2.0]) AS amount, "
    "unnest([DATE '2024-03-01', DATE '2024-03-02', DATE '2024-03-08', NULL, DATE '2024-03-09']) AS day, "
    "unnest([TIMESTAMP '2024-03-01 10:00:00', TIMESTAMP '2024-03-02 23:30:00', TIMESTAMP '2024-03-08 00:00:00', NULL, "
    "TIMESTAMP '2024-03-09 08:00:00']) AS at, "
    "unnest([TIME '10:00:00', TIME '12:30:00', TIME '18:45:10', NULL, TIME '08:00:00']) AS clock, "
    "unnest([true, false, NULL, true, false]) AS flag";

// A frame `name` of `query`, computed with the value counts of its
// `columns` columns, as a frame's view asks for them.
inline void computeCountedFrame(PipelineDocument& fixture, std::shared_ptr<DataFrame>& frame, const char* query,
    const char* name, size_t columns)
{
    frame = fixture.addQueryFrame(query, name);
    ASSERT_TRUE(settleFrame(fixture, *frame));
    fixture.controller(*frame)->computeFrame(true);
    const bool counted = processEventsUntil([&] { return frame->state()->distributions->readers.size() == columns; }, 30000);
    std::string names;
    for (const auto& [column, reader] : frame->state()->distributions->readers)
        names += column + " ";
    ASSERT_TRUE(counted) << "value counts of: " << names << " shape " << frame->state()->shape.has_value() << " errors "
                         << fixture.errorAdvisories().size() << " loading " << frame->state()->isLoadingDistributions;
}

class KindsFrame : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_fixture = new PipelineDocument;
        computeCountedFrame(*s_fixture, s_frame, kindsQuery, "kinds", 7);
    }
    static void TearDownTestSuite()
    {
        s_frame.reset();
        delete s_fixture;
        s_fixture = nullptr;
    }
    static std::shared_ptr<DistributionReader> reader(const std::string& column)
    {
        const auto& readers = s_frame->state()->distributions->readers;
        const auto found = readers.find(column);
        return found == readers.end() ? nullptr : std::make_shared<DistributionReader>(found->second->data());
    }

    static inline PipelineDocument* s_fixture = nullptr;
    static inline std::shared_ptr<DataFrame> s_frame;
};

// A text column of many distinct values, for what a key costs: "v0" …
// "v19999" twice each, then "v" and NULL once each (so the value typed in
// full, "v", comes last but one in the column's order).
class ManyValuesFrame : public ::testing::Test {
protected:
    static constexpr int64_t distinct = 20000;

    static void SetUpTestSuite()
    {
        s_fixture = new PipelineDocument;
        computeCountedFrame(*s_fixture, s_frame,
            "SELECT 'v' || (i % 20000) AS code FROM range(40000) t(i) UNION ALL SELECT 'v' UNION ALL SELECT NULL",
            "many", 1);
    }
    static void TearDownTestSuite()
    {
        s_frame.reset();
        delete s_fixture;
        s_fixture = nullptr;
    }
    static std::shared_ptr<DistributionReader> reader()
    {
        return std::make_shared<DistributionReader>(s_frame->state()->distributions->readers.at("code")->data());
    }

    static inline PipelineDocument* s_fixture = nullptr;
    static inline std::shared_ptr<DataFrame> s_frame;
};

inline OptionalDatabaseValue text(const char* value) { return AnyDatabaseValue(std::string(value)); }

} // namespace vorn::test
