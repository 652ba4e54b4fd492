/*
 * Checks a usage store that sums weighted uses per key and fades them by active days instead of
 * elapsed time. The fixture owns the clock and the list of reports that its stores share.
 * Recording is queued work, so the helpers wait for it before the clock moves again. Scores arrive
 * through a callback, which the fixture turns into a return value by running the event loop.
 */
#include "VornTrevani/Search/SourceUsageStore.h"

#include "VornTrevani/TestSupport/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vorn {
namespace {

// A store over a clock the test turns.
struct UsageFixture : testing::Test {
    QDateTime now = QDateTime(QDate(2025, 3, 3), QTime(9, 0));
    std::vector<QString> reports;
    // Declared last so that it is built after the clock and the reports and destroyed before them:
    // its callbacks use both.
    std::unique_ptr<SourceUsageStore> store = make(QStringLiteral(":memory:"));

    std::unique_ptr<SourceUsageStore> make(const QString& path)
    {
        return std::make_unique<SourceUsageStore>(path, [this] { return now; },
            [this](const QString& report) { reports.push_back(report); });
    }

    // Records and waits: the clock is read when the queued work runs.
    void use(const QStringList& keys, double weight)
    {
        store->recordUse(keys, weight);
        store->waitForIdle();
    }

    SourceUsageStore::Scores scores(SourceUsageStore& of)
    {
        std::optional<SourceUsageStore::Scores> received;
        QObject context;
        of.decayedScores(&context, [&](SourceUsageStore::Scores s) { received = std::move(s); });
        EXPECT_TRUE(test::processEventsUntil([&] { return received.has_value(); }));
        // With no answer the expectation above has already failed; the empty map lets the test go
        // on without reading an empty optional.
        return received.value_or(SourceUsageStore::Scores{});
    }
    SourceUsageStore::Scores scores() { return scores(*store); }

    // Moves the clock to `days` calendar days later and marks the
    // application active (one tick when days > 0).
    void activeDaysLater(int days)
    {
        // The clock is read when the queued work runs: one day at a time.
        for (int i = 0; i < days; ++i) {
            // Each pass is a day of its own, so 10 gives ten ticks where a single jump of ten days
            // would give one; 0 does nothing.
            now = now.addDays(1);
            store->markActive();
            store->waitForIdle();
        }
    }
};

TEST_F(UsageFixture, TheClockMovesOncePerActiveDayWhateverTheGap)
{
    store->markActive();
    EXPECT_EQ(store->storedTick(), 0) << "the first consultation leaves the tick at 0";
    now = now.addSecs(3600);
    store->markActive();
    EXPECT_EQ(store->storedTick(), 0) << "same calendar day";
    now = now.addDays(30);
    store->markActive();
    EXPECT_EQ(store->storedTick(), 1) << "thirty days off are one step";
}

TEST_F(UsageFixture, UsesAddTheirWeightToTheDecayedScore)
{
    use({"local|/a.csv", "local|/a.csv"}, 1.0);
    EXPECT_DOUBLE_EQ(scores().value("local|/a.csv"), 1.0) << "a key named twice is one use";
    use({"local|/a.csv"}, 1.0);
    EXPECT_DOUBLE_EQ(scores().value("local|/a.csv"), 2.0) << "no decay within a day";
    // The first use must already have fixed the starting day: if the first mark did that, only
    // nine ticks would pass and 2.0 would fade to about 1.07.
    activeDaysLater(10);
    EXPECT_DOUBLE_EQ(scores().value("local|/a.csv"), 1.0) << "halved after ten active days";
    use({"local|/a.csv"}, 1.0);
    EXPECT_DOUBLE_EQ(scores().value("local|/a.csv"), 2.0) << "1.0 + 2.0 × 0.5";
}

TEST_F(UsageFixture, AFadedRecordIsPrunedByTheNextUse)
{
    use({"local|/old.csv"}, 1.0);
    use({"local|/quarter.csv"}, 0.25);
    activeDaysLater(23);
    // Another key is used before each check, because a use of the checked key would renew its
    // score.
    use({"local|/other.csv"}, 1.0);
    EXPECT_TRUE(scores().contains("local|/quarter.csv")) << "0.25 × 2^-2.3 ≈ 0.051 stays";
    activeDaysLater(1);
    use({"local|/other.csv"}, 1.0);
    EXPECT_FALSE(scores().contains("local|/quarter.csv")) << "0.25 × 2^-2.4 ≈ 0.047 goes";
    activeDaysLater(19);
    use({"local|/other.csv"}, 1.0);
    EXPECT_NEAR(scores().value("local|/old.csv"), std::pow(2.0, -4.3), 1e-9) << "day 43 of a score of 1.0 stays";
    activeDaysLater(1);
    use({"local|/other.csv"}, 1.0);
    EXPECT_FALSE(scores().contains("local|/old.csv")) << "day 44 goes";
}

TEST_F(UsageFixture, ARecordAheadOfTheClockIsNotDecayed)
{
    // The current tick comes first, the record's second. Unclamped, a difference of -2 would raise
    // the score by 2^0.2, about 1.15.
    EXPECT_DOUBLE_EQ(SourceUsageStore::decayFactor(3, 5), 1.0);
    EXPECT_DOUBLE_EQ(SourceUsageStore::decayFactor(10, 0), 0.5);
}

TEST_F(UsageFixture, ScoresSurviveTheStoreAndAFileOfAnotherKindIsNeverWritten)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("vorn-trevani/SourceUsage.sqlite");
    {
        auto onDisk = make(path);
        ASSERT_TRUE(onDisk->isAvailable()) << (reports.empty() ? std::string() : reports.front().toStdString());
        // Nothing waits here: the store's destructor has to finish the queued write before the
        // file is opened again.
        onDisk->recordUse({"local|/kept.csv"}, 1.0);
    }
    auto reopened = make(path);
    EXPECT_DOUBLE_EQ(scores(*reopened).value("local|/kept.csv"), 1.0);
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions{});

    const QString foreign = folder.filePath("other.sqlite");
    {
        QFile file(foreign);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a database at all, just bytes that are no SQLite header");
    }
    auto refused = make(foreign);
    EXPECT_FALSE(refused->isAvailable());
    EXPECT_FALSE(reports.empty());
    refused->recordUse({"local|/x.csv"}, 1.0);
    // Even a refused store has to call back, or the wait inside scores() fails.
    EXPECT_TRUE(scores(*refused).isEmpty()) << "an unavailable store ranks without usage";
}

} // namespace
} // namespace vorn
