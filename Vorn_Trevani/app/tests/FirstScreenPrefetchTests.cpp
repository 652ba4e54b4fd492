// The launch's data files read ahead: the engine handed to the first
// document already holds each file's layout and first rows (seen through a
// file changed behind the engine's back, keeping its size and time), only the
// launch's local data files are read, and a prefetch that goes first ends its
// read and runs no handler.

#include "VornTrevani/App/DocumentFeatures.h"
#include "VornTrevani/App/FirstScreenPrefetch.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Preview/AnalysisFrame.h>
#include <VornCore/Preview/ArrowStreamResult.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/LocalFlowSource.h>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace vorn;

namespace {

// Three rows of a number column; the same number of bytes as `changed`.
const QByteArray original = "a,b\n1,x\n2,y\n3,z\n";
// Two rows of a text column.
const QByteArray changed = "a,b\nqq,xxx\nr,yy\n";

AnalysisFrame frameOf(const QString& path)
{
    const FlowDataFramePtr flow = FlowDataFrame::make(
        Uuid::random(), "file", AnyFlowSource(LocalFlowSource(Uuid::random(), FileUrl(path.toStdString()))));
    return AnalysisFrame(*flow);
}

// The file's contents replaced, its size and modification time kept: to the
// engine's caches it is the file they read.
void replaceKeepingTime(const QString& path, const QByteArray& content)
{
    ASSERT_EQ(original.size(), content.size());
    const auto time = std::filesystem::last_write_time(path.toStdString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(content), content.size());
    file.close();
    std::filesystem::last_write_time(path.toStdString(), time);
}

std::optional<int64_t> previewRows(const PreviewEngine& engine, const QString& path)
{
    const auto stream = engine.getPreviewAsArrow(frameOf(path), {}, FirstScreenPrefetch::firstRowsLimit, true);
    return stream ? stream->rowCount() : std::nullopt;
}

TEST(FirstScreenPrefetch, TheFirstDocumentsEngineHoldsTheFilesLayoutAndFirstRows)
{
    QTemporaryDir folder;
    const QString csv = test::writeTestFile(folder, QStringLiteral("sales.csv"), original);
    const QList<QUrl> launch = {QUrl::fromLocalFile(csv), QUrl::fromLocalFile(folder.filePath(QStringLiteral("missing.csv"))),
        QUrl::fromLocalFile(folder.filePath(QStringLiteral("project.vornproj"))), QUrl(QStringLiteral("vorntrevani://settings/accounts")),
        QUrl::fromLocalFile(folder.path()), QUrl::fromLocalFile(csv)};

    FirstScreenPrefetch prefetch(launch);
    EXPECT_EQ(prefetch.paths(), QStringList{QFileInfo(csv).absoluteFilePath()});
    bool done = false;
    prefetch.whenDone([&done] { done = true; });
    ASSERT_TRUE(test::processEventsUntil([&] { return done; }, 30000));
    EXPECT_TRUE(prefetch.isDone());

    replaceKeepingTime(csv, changed);
    // Not to a document made for anything else (a project the launch names first).
    EXPECT_EQ(prefetch.takeEngine(), nullptr);
    prefetch.offerEngineTo({folder.filePath(QStringLiteral("other.csv"))});
    EXPECT_EQ(prefetch.takeEngine(), nullptr);
    // A document made for the file with the application's features takes the engine that read it.
    prefetch.offerEngineTo({QFileInfo(csv).absoluteFilePath()});
    Document document({}, applicationDocumentFeatures({}, {}, [&prefetch] { return prefetch.takeEngine(); }));
    const DocumentCoreEngineManager* engines = coreEngineManager(document);
    ASSERT_NE(engines, nullptr);
    const std::shared_ptr<PreviewEngine> engine = engines->engine();
    ASSERT_NE(engine, nullptr);
    prefetch.offerEngineTo({QFileInfo(csv).absoluteFilePath()});
    EXPECT_EQ(prefetch.takeEngine(), nullptr) << "the engine goes to one document only";

    const Schema schema = engine->getSchema(frameOf(csv), {});
    ASSERT_EQ(schema.columns.size(), 2U);
    EXPECT_TRUE(schema.columns[0].type.isWholeNumber()) << "the layout read ahead";
    EXPECT_EQ(previewRows(*engine, csv), 3) << "the first rows read ahead";
    const auto firstScreenRows = [](const PreviewEngine& reader, const QString& path) {
        FirstRowsPreview first = reader.getFirstRowsAsArrow(frameOf(path), {}, DataFrameController::firstScreenRows);
        return first.rows ? first.rows->rowCount() : std::nullopt;
    };
    EXPECT_EQ(firstScreenRows(*engine, csv), 3) << "the first screen read ahead, as a view's computation asks for it";

    // What an engine that did not read ahead finds: the test tells the two apart.
    const PreviewEngine fresh;
    EXPECT_FALSE(fresh.getSchema(frameOf(csv), {}).columns[0].type.isWholeNumber());
    EXPECT_EQ(previewRows(fresh, csv), 2);
    EXPECT_EQ(firstScreenRows(fresh, csv), 2);

    // The rows read ahead are the ones a new frame asks for.
    const auto frame = DataFrame::make(
        nullptr, FlowDataFrame::make(Uuid::random(), "file", AnyFlowSource(LocalFlowSource(FileUrl(csv.toStdString())))), std::nullopt);
    EXPECT_EQ(frame->recordLimit, FirstScreenPrefetch::firstRowsLimit);
}

TEST(FirstScreenPrefetch, ALaunchWithoutDataFilesReadsNothing)
{
    QTemporaryDir folder;
    const QString project = test::writeTestFile(folder, QStringLiteral("work.vornproj"), "{}");
    FirstScreenPrefetch prefetch({QUrl::fromLocalFile(project), QUrl::fromLocalFile(folder.filePath(QStringLiteral("gone.csv"))),
        QUrl(QStringLiteral("vorntrevani://settings/accounts")), QUrl(QStringLiteral("s3://bucket/sales.csv"))});
    EXPECT_TRUE(prefetch.paths().isEmpty());
    EXPECT_TRUE(prefetch.isDone());
    EXPECT_EQ(prefetch.takeEngine(), nullptr);
    // The handler still runs, on the next turn of the event loop.
    bool done = false;
    prefetch.whenDone([&done] { done = true; });
    EXPECT_FALSE(done);
    EXPECT_TRUE(test::processEventsUntil([&] { return done; }));
}

TEST(FirstScreenPrefetch, APrefetchThatGoesFirstEndsItsReadAndRunsNoHandler)
{
    QTemporaryDir folder;
    QByteArray rows = "n,text\n";
    for (int row = 0; row < 200000; ++row)
        rows += QByteArray::number(row) + ",row " + QByteArray::number(row) + "\n";
    const QString csv = test::writeTestFile(folder, QStringLiteral("large.csv"), rows);
    bool ran = false;
    // Told on the pool, before the destructor's wait ends.
    std::vector<FirstScreenPrefetch::ReadEnd> ends;
    {
        FirstScreenPrefetch prefetch({QUrl::fromLocalFile(csv)},
            [&ends](const QString&, FirstScreenPrefetch::ReadEnd end) { ends.push_back(end); });
        prefetch.whenDone([&ran] { ran = true; });
    }
    test::processEventsFor(200);
    EXPECT_FALSE(ran);
    // The read did not go on to its end: it never began, or the engine's
    // call was cancelled (a full read would have taken its schema and rows).
    ASSERT_EQ(ends.size(), 1U);
    EXPECT_NE(ends.front(), FirstScreenPrefetch::ReadEnd::read);
    EXPECT_NE(ends.front(), FirstScreenPrefetch::ReadEnd::failed);
}

} // namespace
