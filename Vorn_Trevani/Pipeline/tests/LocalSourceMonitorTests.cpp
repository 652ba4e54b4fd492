// Frames follow their files: a change on disk reloads the frames that read
// the file, once per burst, and a file that changes during a computation
// ends with the frame showing the new file only.

#include "PipelineTestSupport.h"

#include "VornTrevani/Document/DocumentItemsManager.h"

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>
#include <VornCore/Preview/ArrowPreviewData.h>

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {


// Changes real files under a running document and checks what the local source monitor does about
// it. Files are either rewritten in place or replaced by an atomic save, and a spy on
// framesReloaded counts the reloads. Because the monitor debounces file events, the tests first
// wait for the expected reload, then often wait past the debounce to show that no further one
// comes, and read a frame's state only after its computation has ended. Row counts differ between
// versions of a file, so a result tells which version it was computed from.
void writeInPlace(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // A failed ASSERT leaves only this helper, not the calling test, and requires the void return
    // type. The file is closed and flushed when `file` goes out of scope, so the content is
    // written by the time the caller continues.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// The category of every line the pipeline writes.
const QByteArray pipelineCategory = QByteArrayLiteral("com.vorntrevani.Pipeline");

// Waits past the debounce of the last event so that any further reload
// would have been made.
void waitPastDebounce()
{
    processEventsFor(3 * DocumentLocalSourceMonitor::debounceMilliseconds);
}

} // namespace

TEST(LocalSourceMonitor, WritesNoLinesPerFrameUnlessItsDebugLinesAreAskedFor)
{
    // Qt gives this variable precedence over setFilterRules, so with it set neither half of the
    // test would control which lines are written.
    if (!qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        GTEST_SKIP() << "QT_LOGGING_RULES is set for this run";
    PipelineDocument fixture;
    const QString path = fixture.writeFile("sales.csv", generatedCsv(10));
    {
        // The inner block ends this capture before the debug rules are switched on. It spans
        // adding, computing and reloading a frame, which must all pass without a line.
        CapturedMessages quiet(pipelineCategory);
        const auto frame = fixture.addFileFrame(path, "sales");
        ASSERT_TRUE(settleFrame(fixture, *frame));
        QSignalSpy reloads(&fixture.monitor(), &DocumentLocalSourceMonitor::framesReloaded);
        writeInPlace(path, generatedCsv(12));
        ASSERT_TRUE(processEventsUntil([&] { return reloads.count() > 0; }));
        ASSERT_TRUE(waitForComputation(*frame));
        EXPECT_TRUE(quiet.messages().isEmpty()) << quiet.messages().join(QLatin1Char('\n')).toStdString();
    }

    // Asked for, the monitor tells what it watches.
    const struct RulesGoBack {
        // A destructor restores the rules even when an ASSERT returns early; otherwise debug
        // output would stay on for later tests in the process. An empty string removes the rules
        // set from code.
        ~RulesGoBack() { QLoggingCategory::setFilterRules(QString()); }
    } rulesGoBack;
    // Must come before the second frame is added, since the line about its watcher is written when
    // that watcher is created.
    QLoggingCategory::setFilterRules(QStringLiteral("com.vorntrevani.Pipeline.debug=true"));
    CapturedMessages asked(pipelineCategory);
    const QString morePath = fixture.writeFile("more.csv", generatedCsv(3));
    const auto other = fixture.addFileFrame(morePath, "more");
    ASSERT_TRUE(settleFrame(fixture, *other));
    EXPECT_TRUE(asked.messages().filter(QStringLiteral("[LocalSourceMonitor] created watcher for: more.csv")).size() == 1)
        << asked.messages().join(QLatin1Char('\n')).toStdString();

    // And what it sees and does when the file changes.
    QSignalSpy reloads(&fixture.monitor(), &DocumentLocalSourceMonitor::framesReloaded);
    writeInPlace(morePath, generatedCsv(4));
    ASSERT_TRUE(processEventsUntil([&] { return reloads.count() > 0; }));
    const QString lines = asked.messages().join(QLatin1Char('\n'));
    // The pattern requires "write" among the bracketed names but leaves the number and any other
    // names open.
    EXPECT_TRUE(lines.contains(QRegularExpression(
        QStringLiteral(R"(\[LocalSourceMonitor\] EVENT on more\.csv: flags=\d+ \[[a-z, ]*write[a-z, ]*\])"))))
        << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("[LocalSourceMonitor] reloadFrames: 1 frame(s) for more.csv")))
        << lines.toStdString();
    // Lets the reload's computation end before the captures and the fixture are torn down.
    ASSERT_TRUE(waitForComputation(*other));
}

TEST(LocalSourceMonitor, TwoFramesOnOneFileShareAWatcherAndABurstOfWritesReloadsThemOnce)
{
    PipelineDocument fixture;
    const QString path = fixture.writeFile("sales.csv", generatedCsv(10));
    const auto first = fixture.addFileFrame(path, "first");
    const auto second = fixture.addFileFrame(path, "second");
    ASSERT_TRUE(settleFrame(fixture, *first));
    ASSERT_TRUE(settleFrame(fixture, *second));
    const auto watched = fixture.monitor().watchedSources();
    ASSERT_EQ(watched.size(), 1u);
    // The single entry lists both frames, so one event on the file can reload the two together.
    EXPECT_EQ(watched.begin()->second, (std::set<Uuid>{first->id(), second->id()}));

    QSignalSpy reloads(&fixture.monitor(), &DocumentLocalSourceMonitor::framesReloaded);
    // A loaded machine can stall this loop past the delay between two writes;
    // each such gap may rightly end one burst and start another.
    int gapsPastDebounce = 0;
    QElapsedTimer sinceLastWrite;
    for (int i = 0; i < 5; ++i) {
        // The first round is skipped because the timer has not been started yet.
        if (i > 0 && sinceLastWrite.elapsed() >= DocumentLocalSourceMonitor::debounceMilliseconds)
            ++gapsPastDebounce;
        writeInPlace(path, generatedCsv(20 + i));
        sinceLastWrite.start();
        // Shorter than the debounce, so that the next write normally falls into the same burst,
        // yet long enough to run the event loop in between.
        processEventsFor(20);
    }
    ASSERT_TRUE(processEventsUntil([&] { return reloads.count() > 0; }));
    waitPastDebounce();
    // Without stalls exactly one reload is allowed; with one gap past the debounce, up to two. The
    // wait above gives a surplus reload time to be counted.
    EXPECT_LE(reloads.count(), 1 + gapsPastDebounce) << "one reload for the burst";
    // The signal's second argument is the number of frames reloaded.
    EXPECT_EQ(reloads.front().at(1).toInt(), 2);
    ASSERT_TRUE(waitForComputation(*first));
    ASSERT_TRUE(waitForComputation(*second));
    // The last write has i = 4, so 20 + 4 = 24 rows; a smaller number would mean the frame stopped
    // at an earlier write of the burst.
    EXPECT_EQ(first->state()->shape->nRows, 24u);
    EXPECT_EQ(second->state()->arrowPreview->nRows(), 24);
}

TEST(LocalSourceMonitor, AFileReplacedByAnAtomicSaveIsFollowedOnAndOtherFilesOfItsFolderAreNot)
{
    PipelineDocument fixture;
    const QString path = fixture.writeFile("sales.csv", generatedCsv(10));
    const auto frame = fixture.addFileFrame(path);
    ASSERT_TRUE(settleFrame(fixture, *frame));
    QSignalSpy reloads(&fixture.monitor(), &DocumentLocalSourceMonitor::framesReloaded);

    // QSaveFile writes a temporary file and renames it over the path on commit. The path then
    // names a different file, and a watch bound to the old one would hear nothing more.
    QSaveFile save(path);
    ASSERT_TRUE(save.open(QIODevice::WriteOnly));
    save.write(generatedCsv(15));
    ASSERT_TRUE(save.commit());
    ASSERT_TRUE(processEventsUntil([&] { return reloads.count() == 1; }));
    ASSERT_TRUE(waitForComputation(*frame));
    EXPECT_EQ(frame->state()->shape->nRows, 15u);

    // The watch now follows the new file.
    waitPastDebounce();
    // Written in place, so only a watch on the replacement file can notice it. The wait before it
    // keeps this write out of the first burst, which lets the count go from 1 to 2.
    writeInPlace(path, generatedCsv(16));
    ASSERT_TRUE(processEventsUntil([&] { return reloads.count() == 2; }));
    ASSERT_TRUE(waitForComputation(*frame));
    EXPECT_EQ(frame->state()->shape->nRows, 16u);

    // Other entries of the folder (a log being written beside the data) do
    // not recompute the frame.
    waitPastDebounce();
    // Creating the log changes the folder itself, and the writes below change a neighbouring file;
    // neither may count as a change of sales.csv.
    const QString log = fixture.writeFile("unrelated.log", "x");
    for (int i = 0; i < 5; ++i) {
        writeInPlace(log, QByteArray::number(i));
        processEventsFor(20);
    }
    waitPastDebounce();
    EXPECT_EQ(reloads.count(), 2);
}

TEST(LocalSourceMonitor, AFileThatChangesWhileItsFrameComputesEndsInTheNewVersionOnly)
{
    PipelineDocument fixture;
    // The large file gives the computation started below enough work that the rewrite is likely to
    // arrive while it runs.
    const QString path = fixture.writeFile("sales.csv", generatedCsv(200000));
    const auto frame = fixture.addFileFrame(path);
    ASSERT_TRUE(settleFrame(fixture, *frame));
    QSignalSpy reloads(&fixture.monitor(), &DocumentLocalSourceMonitor::framesReloaded);

    fixture.controller(*frame)->computeFrame(true);
    // The old ids run from 1 to 200,000, so no new id can be mistaken for one of them.
    writeInPlace(path, generatedCsv(300, 1000000)); // ids from 1,000,000
    ASSERT_TRUE(processEventsUntil([&] { return reloads.count() == 1; }));
    ASSERT_TRUE(waitForComputation(*frame));
    waitPastDebounce();
    // Waited for again because a surplus reload during the debounce would have started another
    // computation, and the state is to be read after the last one.
    ASSERT_TRUE(waitForComputation(*frame));
    EXPECT_EQ(reloads.count(), 1) << "one recomputation after the change";
    EXPECT_EQ(frame->state()->shape->nRows, 300u);
    EXPECT_EQ(frame->state()->arrowPreview->nRows(), 300);
    EXPECT_EQ(frame->state()->arrowPreview->stringValue(0, 0), "1000000");
    // Ids are unique, so the value counts hold one row per id: 300. Counts left over from the old
    // file, or mixed with it, would give a different number.
    EXPECT_EQ(frame->state()->distributions->readers.at("id")->data()->nRows(), 300) << "value counts of the new file";
}

TEST(LocalSourceMonitor, ARefreshFollowsTheFramesThatRemain)
{
    PipelineDocument fixture;
    const auto kept = fixture.addFileFrame(fixture.writeFile("a.csv", generatedCsv(3)), "a");
    const auto removed = fixture.addFileFrame(fixture.writeFile("b.csv", generatedCsv(3)), "b");
    ASSERT_TRUE(settleFrame(fixture, *kept));
    ASSERT_TRUE(settleFrame(fixture, *removed));
    EXPECT_EQ(fixture.monitor().watchedSources().size(), 2u);
    // The test still holds `removed`, so the watch has to end because the frame left the document,
    // not because the frame was destroyed.
    fixture.document->itemsManager()->deleteItems({removed}, true);
    // The watched sources are read only after pending events have run, so a refresh queued by the
    // deletion is included.
    drainEvents();
    const auto watched = fixture.monitor().watchedSources();
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched.begin()->second, std::set<Uuid>{kept->id()});
}
