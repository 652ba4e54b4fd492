/*
 * Exercises a reader that shows counted values through a list of row indices, so filtering and
 * sorting change what is visible and leave the counts alone. The tests take one small column from
 * the engine, read it by visible row, then filter, sort and replace the data. They also count the
 * change notifications, which listeners depend on to redraw. Rows outside the visible range must
 * be reported or skipped without failing.
 */
#include "VornCore/Analyses/DistributionReader.h"

#include "AnalysisCoreTestSupport.h"

using namespace vorn;
using vorn::testing::rowsFrame;

namespace {

class Reader : public vorn::testing::AnalysisTest {
protected:
    // Rome ×3, then Oslo, Paris, paris once each, then NULL once.
    ValueCountsColumnPtr cities()
    {
        return engine.getValueCounts(
            *rowsFrame("SELECT unnest(['Paris', 'paris', 'Rome', 'Rome', 'Oslo', 'Rome', NULL]) AS city"), "city",
            credentials, 50000);
    }

    // Walks the visible rows only, so each read must succeed. The null group succeeds too but
    // carries no value, and is written as NULL.
    static std::vector<std::string> visible(const DistributionReader& reader)
    {
        std::vector<std::string> texts;
        for (int64_t row = 0; row < reader.count(); ++row) {
            const auto [read, value] = reader.getValueAt(row);
            EXPECT_TRUE(read);
            texts.push_back(value ? value->toString() : "NULL");
        }
        return texts;
    }
};

} // namespace

TEST_F(Reader, ReadsTheVisibleRowsThroughItsPermutation)
{
    DistributionReader reader(cities());
    EXPECT_EQ(reader.name(), "city");
    EXPECT_EQ(reader.type(), CastableType::String());
    EXPECT_EQ(reader.count(), 5);
    EXPECT_EQ(reader.maxCount(), 5);
    // The index list is one entry longer than the rows: 6 for five rows here, and 1 for an empty
    // result.
    EXPECT_EQ(reader.indices().size(), 6u);
    EXPECT_EQ(visible(reader), (std::vector<std::string>{"Rome", "Oslo", "Paris", "paris", "NULL"}));
    EXPECT_EQ(reader.getCountAt(0), (std::pair<bool, int64_t>{true, 3}));
    // The flag tells whether the row exists, not whether it has a value: row 4 is the null group,
    // row 5 is past the end.
    EXPECT_EQ(reader.getValueAt(4), (std::pair<bool, OptionalDatabaseValue>{true, std::nullopt}));
    EXPECT_EQ(reader.getValueAt(5).first, false);
    EXPECT_EQ(reader.getCountAt(5), (std::pair<bool, int64_t>{false, 0}));

    // Row 5, one past the end, is dropped, so the answer can be shorter than the request.
    const auto values = reader.getValuesAt({0, 4, reader.count()});
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], AnyDatabaseValue(std::string("Rome")));
    EXPECT_EQ(values[1], std::nullopt);
    // Counts come back in row order, not in the order asked: row 0 (Rome, 3), then row 1 (Oslo,
    // 1). Row 9 is skipped.
    EXPECT_EQ(reader.getCountsAt({1, 0, 9}), (std::vector<int64_t>{3, 1}));
}

TEST_F(Reader, FilterSortAndTheirDescriptor)
{
    DistributionReader reader(cities());
    int notifications = 0;
    Connection connection = reader.changed.connect([&] { ++notifications; });

    EXPECT_EQ(reader.getSortDescriptor("value", "nrows"), std::nullopt);
    // The first flag chooses values over counts and the second asks for descending order. The
    // descriptor stores ascending instead, so true here becomes false there.
    reader.sort(false, true);
    EXPECT_EQ(reader.getSortDescriptor("value", "nrows"), (SortDescriptor{"nrows", false}));
    reader.sort(true, false);
    // Capitals sort before small letters, which puts paris after Rome, and the null group stays
    // last.
    EXPECT_EQ(visible(reader), (std::vector<std::string>{"Oslo", "Paris", "Rome", "paris", "NULL"}));

    reader.filter("PAR");
    EXPECT_EQ(reader.getFilterText(), "PAR");
    // Matching ignores case, and the null group has no text to match, so it disappears.
    EXPECT_EQ(visible(reader), (std::vector<std::string>{"Paris", "paris"}));
    // The sort is not described while a filter is on, but it is remembered and returns once the
    // filter is cleared.
    EXPECT_EQ(reader.getSortDescriptor("value", "nrows"), std::nullopt);
    EXPECT_EQ(reader.maxCount(), 5);

    // Clearing the filter brings every row back, sorted again.
    reader.filter("");
    EXPECT_EQ(reader.getFilterText(), "");
    EXPECT_EQ(reader.count(), reader.maxCount());
    EXPECT_EQ(visible(reader), (std::vector<std::string>{"Oslo", "Paris", "Rome", "paris", "NULL"}));
    EXPECT_EQ(reader.getSortDescriptor("value", "nrows"), (SortDescriptor{"value", true}));
    // Two sorts and two filter changes, one notification each.
    EXPECT_EQ(notifications, 4);
}

TEST_F(Reader, NewDataKeepsTheFilterAndSortInForce)
{
    DistributionReader plain(cities());
    int plainNotifications = 0;
    Connection plainConnection = plain.changed.connect([&] { ++plainNotifications; });
    plain.updateData(cities());
    // With no filter and no sort in force, new data alone raises no notification.
    EXPECT_EQ(plainNotifications, 0);

    DistributionReader reader(cities(), DistributionReaderFilterValue{"r"}, DistributionReaderSortValue{true, true});
    // Descending reverses the letter order, so paris comes first. Oslo has no r and drops out.
    EXPECT_EQ(visible(reader), (std::vector<std::string>{"paris", "Rome", "Paris"}));
    int notifications = 0;
    Connection connection = reader.changed.connect([&] { ++notifications; });
    const ValueCountsColumnPtr fresh = cities();
    reader.updateData(fresh);
    EXPECT_EQ(reader.data(), fresh);
    // The same update that was silent for the plain reader notifies twice when both a filter and a
    // sort are in force.
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(visible(reader), (std::vector<std::string>{"paris", "Rome", "Paris"}));
}

TEST_F(Reader, AnEmptyResultReadsNothing)
{
    DistributionReader reader(engine.getValueCounts(*rowsFrame("SELECT 'x' AS v WHERE false"), "v", credentials, 10));
    EXPECT_EQ(reader.count(), 0);
    EXPECT_EQ(reader.maxCount(), 0);
    EXPECT_EQ(reader.indices().size(), 1u);
    EXPECT_FALSE(reader.getValueAt(0).first);
    EXPECT_TRUE(reader.getValuesAt({0, 1}).empty());
    EXPECT_TRUE(reader.getCountsAt({0}).empty());
    reader.filter("x");
    reader.sort(true, true);
    EXPECT_EQ(reader.count(), 0);
}
