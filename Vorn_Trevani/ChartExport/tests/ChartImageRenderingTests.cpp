// A captured chart made into image files: the exact pixel size, smooth
// scaling, the paper's fill unless transparent (JPEG always filled), each
// format read back; the proposed file names; writes that replace a file
// only when complete; the drag's files; the settings a sheet opens with.

#include "VornTrevani/ChartExport/ChartImageRendering.h"

#include "VornCore/Foundation/Json.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace vorn {
namespace {

// 100 × 50, clear but for a blue square in the middle.
QImage capturedChart()
{
    QImage picture(100, 50, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    // The square covers x 40 to 59 and y 15 to 34, so it is 20 pixels wide and high around the
    // centre. The corners keep alpha 0, which is what the fill tests sample.
    for (int y = 15; y < 35; ++y)
        for (int x = 40; x < 60; ++x)
            picture.setPixelColor(x, y, QColor(0, 0, 255));
    return picture;
}

QImage readBack(const QByteArray& data, const char* format)
{
    QImage image;
    // Data that cannot be decoded leaves the image null, so callers check isNull before they look
    // at pixels.
    image.loadFromData(data, format);
    return image;
}

// One combination of format and transparency choice. The expected corner is a field of its own
// because it does not follow from isTransparent: JPEG has no alpha channel, so its corner is
// filled even when transparency is asked for.
struct FillCase {
    const char* name;
    ChartExportFormat format;
    bool isTransparent;
    const char* readerFormat;
    bool cornerClear;
};

class Fills : public ::testing::TestWithParam<FillCase> {};

TEST_P(Fills, LeaveClearOnlyWhatTheFormatAndChoiceAllow)
{
    const FillCase& c = GetParam();
    const QColor paper(250, 240, 230);
    // Twice the captured size on both axes, so the checks below also show that the picture was
    // scaled and not just placed on a larger bitmap.
    const auto data = renderChartImage(capturedChart(), c.format, c.isTransparent, paper, QSize(200, 100));
    ASSERT_TRUE(data);
    const QImage image = readBack(*data, c.readerFormat);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(200, 100));
    // Two pixels in from the edge, far from the blue square, so only the background decides this
    // colour.
    const QColor corner = image.pixelColor(2, 2);
    if (c.cornerClear) {
        EXPECT_EQ(corner.alpha(), 0);
    } else {
        EXPECT_EQ(corner.alpha(), 255);
        // JPEG is lossy, so a few levels of drift are allowed. The paper's channels lie 10 apart,
        // so a swapped red and blue would be off by 20 and still fail.
        EXPECT_NEAR(corner.red(), paper.red(), 3);
        EXPECT_NEAR(corner.green(), paper.green(), 3);
        EXPECT_NEAR(corner.blue(), paper.blue(), 3);
    }
    // The chart is scaled to the whole bitmap: its square lands in the middle.
    const QColor middle = image.pixelColor(100, 50);
    // Doubling moves the square to x 80 to 119 and y 30 to 69, so (100, 50) lies well inside it,
    // away from edges that smoothing blends. Drawn unscaled at the top left, the 100 × 50 picture
    // would not reach this point at all.
    EXPECT_EQ(middle.alpha(), 255);
    // The limits are loose for the same reason as the paper's tolerance: a lossy format need not
    // return exactly 0 and 255.
    EXPECT_LT(middle.red(), 20);
    EXPECT_GT(middle.blue(), 230);
}

INSTANTIATE_TEST_SUITE_P(Cases, Fills,
    ::testing::Values(FillCase{"PngTransparent", ChartExportFormat::png, true, "png", true},
        FillCase{"PngOpaque", ChartExportFormat::png, false, "png", false},
        FillCase{"JpegTransparentIsFilledAnyway", ChartExportFormat::jpeg, true, "jpeg", false},
        FillCase{"TiffOpaque", ChartExportFormat::tiff, false, "tiff", false},
        FillCase{"TiffTransparent", ChartExportFormat::tiff, true, "tiff", true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ChartImageRendering, GivesNothingForNoAreaOrPastTheBitmapLimits)
{
    const QImage chart = capturedChart();
    // A zero or negative side gives an empty result, not an empty image, so callers have one
    // condition to test.
    EXPECT_FALSE(renderChartImage(chart, ChartExportFormat::png, false, Qt::white, QSize(0, 100)));
    EXPECT_FALSE(renderChartImage(chart, ChartExportFormat::png, false, Qt::white, QSize(100, -1)));
    // Both sides are positive here, so a check for an empty area would let it through; 30000 ×
    // 30000 is 900 million pixels at 4 bytes each.
    EXPECT_FALSE(renderChartImage(chart, ChartExportFormat::png, false, Qt::white, QSize(30000, 30000)))
        << "a 3.6 GB bitmap is never made";
    EXPECT_EQ(description(ChartImageExportError::snapshotFailed), QStringLiteral("The chart could not be captured."));
    EXPECT_EQ(description(ChartImageExportError::encodingFailed), QStringLiteral("The image could not be encoded."));
}

TEST(ChartImageRendering, ProposesTheChartsNameWithTheFormatsOwnExtension)
{
    // A slash in a chart's name would be read as a folder separator, so it becomes a dash and the
    // name stays a single file name.
    EXPECT_EQ(chartExportFileName(QStringLiteral("Sales/Q1"), ChartExportFormat::jpeg), QStringLiteral("Sales-Q1.jpeg"));
    EXPECT_EQ(chartExportFileName(QStringLiteral("Revenue"), ChartExportFormat::png), QStringLiteral("Revenue.png"));
    // Only the slashes change and the dots stay. Without a separator the leading dots can no
    // longer lead out of the chosen folder.
    EXPECT_EQ(chartExportFileName(QStringLiteral("../../etc/x"), ChartExportFormat::tiff), QStringLiteral("..-..-etc-x.tiff"));
    EXPECT_EQ(chartExportFileName(QString(), ChartExportFormat::png), QStringLiteral("Chart.png"));
    // System calls take a path as text ended by a zero character, so one left inside the name
    // would cut it short and lose the extension.
    EXPECT_FALSE(chartExportFileName(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), ChartExportFormat::png)
                     .contains(QChar(u'\0')));
}

TEST(ChartImageRendering, WritesReplaceAFileOnlyWhenComplete)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("chart.png"));
    // An empty string means the write succeeded; any other result is the reason it failed.
    EXPECT_EQ(writeChartImage(path, "first"), QString());
    EXPECT_EQ(writeChartImage(path, "second"), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("second"));
    // The parent folder does not exist, and the write reports that as a failure.
    EXPECT_FALSE(writeChartImage(folder.filePath(QStringLiteral("missing/chart.png")), "x").isEmpty());
    // A directory in the way is not destroyed by a failed write.
    const QString blocked = folder.filePath(QStringLiteral("taken.png"));
    // The folder is given a child so that the check after the refused write can tell an untouched
    // folder from one removed and made again.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
    EXPECT_FALSE(writeChartImage(blocked, "x").isEmpty());
    EXPECT_TRUE(QDir(blocked + QStringLiteral("/inside")).exists());
    // Hidden entries are listed too, since a partial file may have a name that starts with a dot.
    // The blocked folder is not a file, so chart.png is the only entry expected.
    const QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList {QStringLiteral("chart.png")}) << "no partial file is left beside it";
}

// What stands at the destination: a link is written through to its file
// (and stays a link), a FIFO, a device or a folder is refused and stays what
// it was, a replaced file keeps its permissions.
TEST(ChartImageRendering, WritesThroughLinksKeepPermissionsAndNeverReplaceASpecialFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString target = folder.filePath(QStringLiteral("real.png"));
    ASSERT_EQ(writeChartImage(target, "old"), QString());
    // Sets a known mode on the old file, to be compared after the write through the link.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    const QString link = folder.filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(writeChartImage(link, "new"), QString());
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link stays a link";
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("new"));
    struct ::stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &status), 0);
    // st_mode also holds the file type, and the mask keeps just the permission bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u) << "the replaced file's permissions";

    const QString fifo = folder.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The link checks that the refusal looks at what stands behind a link, not only at the path
    // itself.
    const QString toFifo = folder.filePath(QStringLiteral("to-pipe.png"));
    ASSERT_TRUE(QFile::link(fifo, toFifo));
    std::vector<QString> special {fifo, toFifo};
    // A device node (only root makes one): the one /dev/full is, made here.
    const QString device = folder.filePath(QStringLiteral("full.png"));
    // The user is tested first, so mknod is tried only as root. Where it is not permitted the
    // device is left out and the FIFO cases still run.
    if (::geteuid() == 0 && ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 7)) == 0)
        special.push_back(device);
    for (const QString& path : special) {
        // Opening a FIFO for writing blocks until a reader appears, and there is none here. The
        // refusal has to come before such an open, or this test would hang.
        const QString failure = writeChartImage(path, "image");
        EXPECT_TRUE(failure.contains(QStringLiteral("not a regular file"))) << path.toStdString() << ": " << failure.toStdString();
        // For the link this is the link's own path, the one the caller passed in.
        EXPECT_TRUE(failure.contains(path)) << "names the file: " << failure.toStdString();
        // lstat does not follow links, so a link would pass the check below whatever it points to.
        // For the link case the FIFO itself is examined instead.
        ASSERT_EQ(::lstat(QFile::encodeName(path == toFifo ? fifo : path).constData(), &status), 0);
        EXPECT_FALSE(S_ISREG(status.st_mode)) << path.toStdString() << " was replaced by a file";
    }
    EXPECT_TRUE(QFileInfo(toFifo).isSymLink());

    // A folder, or a link to one, is refused and keeps what it holds.
    const QString folderHere = folder.filePath(QStringLiteral("shots.png"));
    ASSERT_TRUE(QDir().mkdir(folderHere));
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    ASSERT_TRUE(QFile(folderHere + QStringLiteral("/inside.txt")).open(QIODevice::WriteOnly));
    const QString toFolder = folder.filePath(QStringLiteral("to-shots.png"));
    ASSERT_TRUE(QFile::link(folderHere, toFolder));
    for (const QString& path : {folderHere, toFolder}) {
        const QString failure = writeChartImage(path, "image");
        EXPECT_TRUE(failure.contains(QStringLiteral("it is a folder"))) << path.toStdString() << ": " << failure.toStdString();
        EXPECT_TRUE(QFileInfo(folderHere).isDir());
        EXPECT_EQ(QDir(folderHere).entryList(QDir::Files), QStringList {QStringLiteral("inside.txt")});
    }
    EXPECT_TRUE(QFileInfo(toFolder).isSymLink());
    // QDir::System is needed to list FIFOs and devices, which QDir::Files alone leaves out.
    const QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : left)
        EXPECT_FALSE(name.startsWith(u'.')) << "left beside them: " << name.toStdString();
}

// A name whose extension says another image format is refused (JPEG bytes
// in "chart.tiff" open as neither); names without one, or with the format's
// own in any spelling, are fine.
TEST(ChartImageRendering, RefusesAFileNameThatNamesAnotherFormat)
{
    struct Case {
        const char* name;
        ChartExportFormat format;
        bool refused;
    };
    // The comparison ignores case and accepts both spellings, jpg and jpeg or tif and tiff. An
    // extension that names no image format, such as .data, passes, and in png.folder/chart the
    // folder's name does not count.
    const Case cases[] = {
        {"chart.tiff", ChartExportFormat::jpeg, true}, {"chart.TIF", ChartExportFormat::png, true},
        {"chart.jpg", ChartExportFormat::png, true}, {"chart.png", ChartExportFormat::tiff, true},
        {"chart.jpg", ChartExportFormat::jpeg, false}, {"chart.JPEG", ChartExportFormat::jpeg, false},
        {"chart.tif", ChartExportFormat::tiff, false}, {"chart.png", ChartExportFormat::png, false},
        {"chart", ChartExportFormat::png, false}, {"chart.data", ChartExportFormat::jpeg, false},
        {"png.folder/chart", ChartExportFormat::tiff, false},
    };
    for (const Case& c : cases) {
        const QString path = QStringLiteral("/tmp/") + QString::fromLatin1(c.name);
        const QString problem = fileNameFormatProblem(path, c.format);
        EXPECT_EQ(!problem.isEmpty(), c.refused) << c.name << " as " << rawValue(c.format) << ": " << problem.toStdString();
        // A refusal has to tell the user both which name was refused and which extension would fit
        // the chosen format.
        if (c.refused)
            EXPECT_TRUE(problem.contains(QFileInfo(path).fileName()) && problem.contains(u'.' + fileExtension(c.format)))
                << problem.toStdString();
    }
}

TEST(ChartImageRendering, DragFilesLiveInFoldersOfTheirOwnUnderOneTemporaryFolder)
{
    const QString first = newChartDragFolder();
    const QString second = newChartDragFolder();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);
    // The two folders differ but share one parent, so drags with equal file names do not collide.
    EXPECT_EQ(QFileInfo(first).dir(), QFileInfo(second).dir());
    EXPECT_TRUE(QFileInfo(first).absolutePath().startsWith(QDir::tempPath()));
    const QString path = writeChartDragFile(first, QStringLiteral("Sales.png"), "small");
    ASSERT_EQ(path, QDir(first).filePath(QStringLiteral("Sales.png")));
    // The second write replaces the first under the same path, so a path handed out for the small
    // image leads to the full-size one afterwards.
    EXPECT_EQ(writeChartDragFile(first, QStringLiteral("Sales.png"), "full size"), path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("full size"));
    // This name would put the file in the shared parent folder, outside the drag's own; the empty
    // path reports the refusal.
    EXPECT_TRUE(writeChartDragFile(first, QStringLiteral("../Sales.png"), "x").isEmpty());
}

TEST(ChartImageRendering, OpensWithTheChartsSettingsElseTheLastElseTheDefaults)
{
    // Each value given here differs from its counterpart in the settings below, so a result mixed
    // from both would equal neither.
    const ChartExportSettings stored {842, 595, ChartExportUnit::centimeters, ChartExportFormat::tiff, 2, true};
    const ChartExportSettings last {600, 400, ChartExportUnit::inches, ChartExportFormat::jpeg, 1, false};
    EXPECT_EQ(initialChartExportSettings(stored, last.toJson()), stored);
    EXPECT_EQ(initialChartExportSettings(std::nullopt, last.toJson()), last);
    // Remembered settings that cannot be read count as none, and the result is the full set of
    // defaults.
    EXPECT_EQ(initialChartExportSettings(std::nullopt, Json::parse(R"({"width":"wide"})")), ChartExportSettings {});
    const ChartExportSettings defaults = initialChartExportSettings(std::nullopt, std::nullopt);
    EXPECT_EQ(defaults, ChartExportSettings {});
    EXPECT_EQ(defaults.pixelSize(), QSize(3840, 2160));
}

} // namespace
} // namespace vorn
