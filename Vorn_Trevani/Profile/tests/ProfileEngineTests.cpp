// The sixteen default cases in the real engine, read into the tab's figures,
// against independent SQL queries over the same generated file.

#include "PipelineTestSupport.h"

#include "VornTrevani/DistributionCharts/TimeDistributionChartModel.h"
#include "VornTrevani/Profile/ProfileCardChart.h"
#include "VornTrevani/Profile/ProfileController.h"
#include "VornTrevani/Profile/ProfileTabModel.h"

#include "VornCore/Preview/PreviewEngine.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace vorn;
using namespace vorn::test;

namespace {

// Every column kind: integers with zeros, negatives and NULLs, reals, text
// with NULLs, booleans with NULLs, dates with NULLs and timestamps.
QByteArray everyKindCsv(int rows)
{
    // Seven columns; a field left empty between two commas is how a NULL is written, which the
    // count of 35 empty days further down relies on.
    QByteArray text = "id,score,amount,city,active,day,seen\n";
    for (int i = 1; i <= rows; ++i) {
        // Scores cycle through -2 to 2. The empty case is tested first, so row 2 holds 0 while row
        // 22, which would also be 0, is NULL because 22 is a multiple of 11.
        const QByteArray score = i % 11 == 0 ? QByteArray() : QByteArray::number(i % 5 - 2);
        // Multiples of 4 are forced to city0 on top of those where i % 7 is 0. That makes city0
        // the clear leader, with 191 of the 534 filled rows, yet keeps it under half, so the
        // column must not be reported as imbalanced.
        const QByteArray city = i % 9 == 0 ? QByteArray() : "city" + QByteArray::number(i % 4 == 0 ? 0 : i % 7);
        const QByteArray active = i % 13 == 0 ? QByteArray() : QByteArray(i % 3 == 0 ? "true" : "false");
        // The day of the month stops at 28, so every month gets a valid date. Row 1 gives
        // 2024-02-02.
        const QByteArray day = i % 17 == 0 ? QByteArray()
                                           : "2024-" + QByteArray::number(1 + i % 12).rightJustified(2, '0') + "-"
                + QByteArray::number(1 + i % 28).rightJustified(2, '0');
        // Hour and day run on different cycles, so timestamps repeat after 120 rows and the
        // distinct count is well below the row count. This column is never empty.
        const QByteArray seen = "2023-05-" + QByteArray::number(1 + i % 30).rightJustified(2, '0') + " "
            + QByteArray::number(i % 24).rightJustified(2, '0') + ":15:00";
        // The id makes every row different and is never empty, so the file has no duplicate rows
        // and no all-NULL rows. The amount mostly grows with the id, as in 1.25 for row 1 and 155
        // for row 600, which gives the pair a strong correlation.
        text += QByteArray::number(i) + "," + score + "," + QByteArray::number(i * 0.25 + (i % 7), 'g', 12) + "," + city
            + "," + active + "," + day + "," + seen + "\n";
    }
    return text;
}

// Members are initialised in the order they are declared: the document must exist before the path,
// because writing the file goes through it. Each test gets its own document and its own copy of
// the file.
class ProfileEngine : public ::testing::Test {
protected:
    // Adds the profile controller's manager to the usual pipeline features, so that
    // profileController() can find one in the document.
    DocumentFeatures features()
    {
        DocumentFeatures all = pipelineFeatures();
        all.managers.push_back(ProfileController::managerType());
        return all;
    }
    PipelineDocument fixture{true, features()};
    QString path = fixture.writeFile("kinds.csv", everyKindCsv(600));

    // One cell of an independent query over the file, as the engine prints it.
    std::optional<std::string> sql(const std::string& select)
    {
        // The path goes into the query text between single quotes and is also handed over in the
        // list of files the query reads.
        const std::string file = path.toStdString();
        const std::string query = "SELECT " + select + " FROM read_csv('" + file + "')";
        auto outcome = coreEngineManager(*fixture.document)->engine()->engine.previewQuery({"", query, {file}}, 10);
        // An EXPECT rather than an ASSERT, since an ASSERT cannot be used in a function that
        // returns a value. The early return below keeps a failed outcome from being dereferenced.
        EXPECT_TRUE(outcome.isSuccess()) << query;
        if (!outcome.isSuccess())
            return std::nullopt;
        const MaterializedFrame result(*outcome.getValue());
        // Only the first cell is read, so a select passed here must be a single expression that
        // yields one row.
        return result.getStringAt(0, 0).second;
    }
    // A query without a value becomes -1, which no count or length can equal, so the comparison
    // fails instead of passing by accident. The result is never empty; it is an optional only to
    // compare directly with the optional figures.
    std::optional<int64_t> sqlInteger(const std::string& select) { return std::stoll(sql(select).value_or("-1")); }
    // Without a value this is NaN, and EXPECT_NEAR fails for NaN whatever the tolerance.
    double sqlReal(const std::string& select) { return std::stod(sql(select).value_or("nan")); }
};

// The tolerance is relative above 1 and absolute below it: a mean of 300.5 may be off by about
// 3e-7, a value of 0.2 by 1e-9. The ASSERT leaves only this helper when the figure is absent, so
// the calling test goes on to its other figures.
void expectNear(std::optional<double> actual, double expected, const std::string& what)
{
    ASSERT_TRUE(actual) << what;
    EXPECT_NEAR(*actual, expected, 1e-9 * std::max(1.0, std::abs(expected))) << what;
}

} // namespace

// The run is started the way the tab starts it, through considerAutoRun(), and the test compares
// figures only after the job has reported its end. Expected values come from sql(), which reads
// the file itself and shares no figures with the profile.
TEST_F(ProfileEngine, EveryFigureOfTheDefaultCasesMatchesAnIndependentQuery)
{
    const auto frame = fixture.addFileFrame(path, "kinds");
    ASSERT_TRUE(settleFrame(fixture, *frame));
    ProfileController& controller = *profileController(*fixture.document);
    ProfileTabModel model(frame, controller);
    // The spy is connected before the run starts, so the signal cannot be missed.
    QSignalSpy finished(&controller, &ProfileController::jobDidFinish);
    ASSERT_EQ(model.considerAutoRun(), ProfileTabModel::AutoRun::started);
    ASSERT_TRUE(processEventsUntil([&] { return finished.count() == 1; }, 60000));
    // Checked case by case first, so that a failed case shows up with its name and error and not
    // only as a missing figure below.
    for (const auto& [type, result] : controller.results(frame->id()))
        EXPECT_EQ(result.status, ProfileCaseResult::Status::completed)
            << caseName(type) << " " << result.error.value_or("");
    // The signal's third argument is true for a run that went through and false for a cancelled
    // one, as the other test shows.
    EXPECT_TRUE(finished.at(0).at(2).toBool());

    const auto& data = model.columnData();
    const int64_t rows = *sqlInteger("count(*)");
    for (const std::string& name : model.columnOrder()) {
        const ProfileColumnData& column = data.at(name);
        // Quoted, so that a column name cannot be taken for an SQL keyword.
        const std::string c = "\"" + name + "\"";
        EXPECT_EQ(column.totalRows, rows) << name;
        EXPECT_EQ(column.missingCount, sqlInteger("count(*) - count(" + c + ")")) << name;
        // count(DISTINCT) leaves NULLs out, so the figure must too: city has 7 distinct values,
        // not 8.
        EXPECT_EQ(column.distinctCount, sqlInteger("count(DISTINCT " + c + ")")) << name;
    }
    for (const char* name : {"id", "score", "amount"}) {
        const ProfileColumnData& column = data.at(name);
        const std::string c = name;
        expectNear(column.mean, sqlReal("avg(" + c + ")"), c + " mean");
        expectNear(column.numericMedian, sqlReal("median(" + c + ")"), c + " median");
        // The sample deviation, which divides by n - 1; a population deviation would miss the
        // tolerance on 600 rows.
        expectNear(column.standardDeviation, sqlReal("stddev_samp(" + c + ")"), c + " std");
        expectNear(column.minimum, sqlReal("min(" + c + ")"), c + " min");
        expectNear(column.maximum, sqlReal("max(" + c + ")"), c + " max");
        // A NULL is neither zero nor negative, so the empty scores must not enter these two
        // counts.
        EXPECT_EQ(column.zeroCount, sqlInteger("count(*) FILTER (WHERE " + c + " = 0)")) << c;
        EXPECT_EQ(column.negativeCount, sqlInteger("count(*) FILTER (WHERE " + c + " < 0)")) << c;
    }
    const ProfileColumnData& city = data.at("city");
    // Every city name has five characters, so all four length figures come out as 5. Empty cells
    // must not count as length 0, or the minimum and the mean would drop.
    EXPECT_EQ(city.minLength, sqlInteger("min(length(city))"));
    EXPECT_EQ(city.maxLength, sqlInteger("max(length(city))"));
    expectNear(city.meanLength, sqlReal("avg(length(city))"), "mean length");
    expectNear(city.medianLength, sqlReal("median(length(city))"), "median length");
    // The share is the largest group over the filled cells only, and must be strictly more than
    // half. Here it is 191 / 534, about 0.36, so both sides are false.
    EXPECT_EQ(city.imbalanceDetected,
        sqlReal("(SELECT max(n) FROM (SELECT count(*) AS n FROM read_csv('" + path.toStdString()
            + "') WHERE city IS NOT NULL GROUP BY city)) / count(city)")
            > 0.5);
    // The most frequent values: every listed value with its own count.
    ASSERT_FALSE(city.frequencyEntries.empty());
    EXPECT_LE(city.frequencyEntries.size(), 10u);
    for (const FrequencyEntry& entry : city.frequencyEntries)
        EXPECT_EQ(entry.count, sqlInteger("count(*) FILTER (WHERE city = '" + entry.value + "')")) << entry.value;
    // Together with the counts above, this proves the list complete: it may stop at ten values,
    // but with seven cities it must hold all seven.
    EXPECT_EQ(static_cast<int64_t>(city.frequencyEntries.size()), std::min<int64_t>(10, *city.distinctCount));

    const ProfileColumnData& active = data.at("active");
    // NULL fails both filters, so the two counts add up to the filled rows, 185 + 369 = 554, and
    // not to 600.
    EXPECT_EQ(active.trueCount, sqlInteger("count(*) FILTER (WHERE active)"));
    EXPECT_EQ(active.falseCount, sqlInteger("count(*) FILTER (WHERE NOT active)"));

    for (const char* name : {"day", "seen"}) {
        const ProfileColumnData& column = data.at(name);
        const std::string c = name;
        // Compared as text, so the figure must be spelled exactly as the engine prints the value.
        EXPECT_EQ(column.earliest, sql("min(" + c + ")")) << c;
        EXPECT_EQ(column.latest, sql("max(" + c + ")")) << c;
        // The cast lets the date and the timestamp column share one query. The span keeps its
        // fraction: seen runs from May 1 00:15 to May 30 23:15, about 29.96 days, while day covers
        // 362 whole days.
        expectNear(column.spanDays,
            sqlReal("(epoch(max(" + c + ")::TIMESTAMP) - epoch(min(" + c + ")::TIMESTAMP)) / 86400.0"), c + " span");
    }

    // The date columns' charts count their empty cells as the figures do:
    // the null bar's rows and share are the column's missing ones.
    for (const char* name : {"day", "seen"}) {
        // The histogram may arrive after the job has finished, so events are processed until it is
        // there. The ASSERT stops the test before the chart would be built without it.
        ASSERT_TRUE(processEventsUntil([&] { return model.columnData().at(name).timeDistribution != nullptr; }, 60000))
            << name << "'s time histogram";
        const ProfileColumnData& column = model.columnData().at(name);
        TimeDistributionChartModel chart(column.type);
        chart.update(profileCardChartData(column), {column.timeDistributionGranularity});
        EXPECT_EQ(chart.nullsCount(), column.missingCount) << name;
        EXPECT_EQ(chart.nullsCount(), sqlInteger("count(*) - count(" + std::string(name) + ")")) << name;
        // The chart's sum includes the null bar, so it equals all rows and not just the filled
        // ones.
        EXPECT_EQ(chart.sumFreq(), column.totalRows) << name;
    }
    // A literal, so that a change to the generated file is noticed even if the profile and the SQL
    // still agree: 600 / 17 gives 35 empty days.
    EXPECT_EQ(data.at("day").missingCount, 35) << "the file as written";

    const auto stats = model.statistics();
    // The statistics come in a fixed order: missing cells, duplicate rows, null rows. The first
    // counts cells over all seven columns: 54 + 66 + 46 + 35 = 201 of 4200, a share of about
    // 0.048.
    EXPECT_EQ(stats[0].count, sqlInteger("count(*) * 7 - count(id) - count(score) - count(amount) - count(city) - "
                                         "count(active) - count(day) - count(seen)"));
    expectNear(stats[0].fraction, static_cast<double>(*stats[0].count) / (7.0 * static_cast<double>(rows)), "share");
    EXPECT_EQ(stats[1].count, sqlInteger("count(*) - (SELECT count(*) FROM (SELECT DISTINCT * FROM read_csv('"
                                         + path.toStdString() + "')))"));
    EXPECT_EQ(stats[2].count, sqlInteger("count(*) FILTER (WHERE id IS NULL AND score IS NULL AND amount IS NULL AND "
                                         "city IS NULL AND active IS NULL AND day IS NULL AND seen IS NULL)"));

    // The correlation table holds the pair of id and amount with its value.
    const auto& correlations = model.correlationTable();
    ASSERT_TRUE(correlations);
    bool found = false;
    for (int64_t row = 0; row < correlations->nRows(); ++row) {
        const auto a = stringValue(*correlations, "column_a", row);
        const auto b = stringValue(*correlations, "column_b", row);
        // The pair may be stored in either order, so both are accepted; the flag makes the test
        // fail if neither is present.
        if ((a == "id" && b == "amount") || (a == "amount" && b == "id")) {
            found = true;
            expectNear(doubleValue(*correlations, "correlation", row), sqlReal("corr(id, amount)"), "correlation");
        }
    }
    EXPECT_TRUE(found);
    // The alerts follow: the identifier is unique.
    const auto& alerts = model.alerts();
    // The 0 is the position of id in the column order, which is part of what makes two alerts
    // equal.
    EXPECT_NE(std::find(alerts.begin(), alerts.end(), ProfileAlert{ProfileAlertType::unique, "id", 0}), alerts.end());
}

TEST_F(ProfileEngine, CancellingARunStopsItsEngineCallsPromptly)
{
    // A frame whose cases take long: a query over many generated rows, in a
    // document whose frames compute nothing themselves.
    PipelineDocument quiet(false, features());
    const auto frame = quiet.addQueryFrame("SELECT i, i % 7 AS g, i * 0.5 AS v FROM range(300000000) t(i)", "big");
    ProfileController& controller = *profileController(*quiet.document);
    QSignalSpy finished(&controller, &ProfileController::jobDidFinish);
    // Both cases have to compare values across all 300 million rows, which keeps them busy far
    // longer than the wait below.
    controller.startJob(frame, {ProfileCase::duplicateRows(), ProfileCase::uniquenessAnalysis({})});
    QTest::qWait(400);
    // Without this check, a run that had already ended would leave nothing to cancel and the
    // timing below would prove nothing.
    ASSERT_TRUE(controller.activeJob(frame->id())) << "the cases ended before they could be cancelled";
    QElapsedTimer clock;
    clock.start();
    controller.cancelJob(frame->id());
    // Two limits with different purposes: 30 seconds keeps a cancel that never ends from hanging
    // the test, while 3 seconds is what counts as prompt.
    ASSERT_TRUE(processEventsUntil([&] { return finished.count() == 1; }, 30000));
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_FALSE(finished.at(0).at(2).toBool());
    // Nothing completed: no profile is kept.
    EXPECT_TRUE(controller.results(frame->id()).empty());
}
