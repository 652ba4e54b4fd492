// The attachment list as a person uses it, offscreen: the header and the
// rows in view, thumbnails replacing icons, removal, collapse and preview.

#include "VornTrevani/FeedbackViews/FeedbackAttachmentList.h"
#include "VornTrevani/FeedbackViews/FeedbackAttachmentModel.h"
#include "VornTrevani/TestSupport/TestSupport.h"
#include "VornTrevani/TestSupport/WidgetTest.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QImage>
#include <QFontMetricsF>
#include <QLabel>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace vorn {
namespace {

// The temporary folder deletes its files when it goes, so each test declares this before the list
// that reads them: locals are destroyed in reverse order and the folder goes last.
struct Files {
    QTemporaryDir folder;
    // Writing a name again truncates the file and returns the same path. The file is closed on
    // return, so the bytes are on disk before the caller attaches it. The default content is 5
    // bytes long.
    QString text(const QString& name, const QByteArray& bytes = "notes")
    {
        QFile out(folder.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    }
    // The suffix of the name picks the format that is written, so it has to be one Qt can save.
    QString image(const QString& name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        // A QImage made from a size alone holds uninitialised pixels, hence the fill.
        image.fill(Qt::red);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
};

TEST(FeedbackAttachmentList, ShowsAtMostFourRowsUnderItsCountAndCollapses)
{
    Files files;
    QWidget form;
    // On the heap because the form is its parent and deletes it.
    auto& list = *new FeedbackAttachmentList(&form);
    QAbstractItemModelTester tester(list.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    form.resize(300, 200);
    // A child counts as visible only while its parents are shown, so without this the check below
    // would pass whatever the list did.
    form.show();
    EXPECT_FALSE(list.isVisible()) << "nothing attached, nothing shown";

    // A file added twice is two attachments.
    list.addFiles({files.text("a.txt"), files.text("b.txt"), files.text("a.txt")});
    ASSERT_EQ(list.attachments().size(), 3);
    EXPECT_TRUE(list.isVisible());
    // The form has no layout, so the test gives the list its height, asked for after the files are
    // in.
    list.resize(300, list.sizeHint().height());
    auto* header = list.findChild<QLabel*>();
    EXPECT_EQ(header->text(), "Attachments (3)");
    EXPECT_EQ(header->font().pixelSize(), 11);
    // The text's advance can be a fraction, and a label 85 wide would cut a text of 85.2, so it is
    // rounded up.
    EXPECT_GE(header->width(), std::ceil(QFontMetricsF(header->font()).horizontalAdvance(header->text())))
        << "the count is read whole";
    EXPECT_EQ(list.listView()->height(), 3 * FeedbackAttachmentList::rowHeight);
    EXPECT_EQ(list.model()->index(0).data(FeedbackAttachmentModel::SizeTextRole).toString(), QLocale().formattedDataSize(5));

    list.addFiles({files.text("c.txt"), files.text("d.txt"), files.text("e.txt")});
    EXPECT_EQ(header->text(), "Attachments (6)");
    EXPECT_EQ(list.listView()->height(), 4 * FeedbackAttachmentList::rowHeight);

    QTest::mouseClick(list.findChild<QToolButton*>("attachmentsDisclosure"), Qt::LeftButton);
    EXPECT_FALSE(list.isExpanded());
    EXPECT_FALSE(list.listView()->isVisible());
    list.setExpanded(true);
    EXPECT_TRUE(list.listView()->isVisible());

    // The remove button of the second row removes that file only.
    const QRect second = list.listView()->visualRect(list.model()->index(1));
    // The button is an area of the row, worked out from the row's rectangle, and both are in the
    // viewport's coordinates, so the click goes there. The rows a, b, a, c, d, e become a, a, c,
    // d, e.
    QTest::mouseClick(list.listView()->viewport(), Qt::LeftButton, {}, FeedbackAttachmentList::removeButtonRect(second).center());
    ASSERT_EQ(list.attachments().size(), 5);
    EXPECT_EQ(QFileInfo(list.attachments().at(1).path).fileName(), "a.txt");
    // The duplicate's remove button takes that row only; the first a.txt stays.
    const QRect duplicate = list.listView()->visualRect(list.model()->index(1));
    QTest::mouseClick(list.listView()->viewport(), Qt::LeftButton, {}, FeedbackAttachmentList::removeButtonRect(duplicate).center());
    ASSERT_EQ(list.attachments().size(), 4);
    EXPECT_EQ(QFileInfo(list.attachments().at(0).path).fileName(), "a.txt");
    EXPECT_EQ(QFileInfo(list.attachments().at(1).path).fileName(), "c.txt");
    // A click beside the button only selects.
    QTest::mouseClick(list.listView()->viewport(), Qt::LeftButton, {}, second.center() - QPoint(second.width() / 4, 0));
    EXPECT_EQ(list.attachments().size(), 4);
}

// Each row's size stands whole at its trailing edge, whatever its digits
// and the fonts: the room it is given is its real width rounded up. Read
// from what the list paints.
TEST(FeedbackAttachmentList, EverySizeShowsWholeBesideItsRemoveButton)
{
    Files files;
    QWidget form;
    auto& list = *new FeedbackAttachmentList(&form);
    form.resize(300, 200);
    form.show();
    QStringList sizes;
    int index = 0;
    // 999 is still counted in bytes, while 1234 is past 1024 and moves to the next unit with
    // decimals, so the texts differ in length as well as in digits.
    for (const int bytes : {5, 87, 999, 1234, 4096, 23456}) {
        list.addFiles({files.text(QStringLiteral("f%1.txt").arg(index++), QByteArray(bytes, 'x'))});
        sizes << QLocale().formattedDataSize(bytes);
    }
    list.resize(300, list.sizeHint().height());
    // The list limits itself to four rows. Six are forced into view here, because a row out of
    // view is not painted and its size would be missing below.
    list.listView()->setFixedHeight(6 * FeedbackAttachmentList::rowHeight);
    test::drainEvents();
    QWidget& rows = *list.listView()->viewport();
    const QStringList painted = test::paintedTexts(rows);
    for (const QString& size : sizes)
        EXPECT_TRUE(painted.contains(size)) << size.toStdString() << " in " << painted.join(", ").toStdString();
    EXPECT_TRUE(test::cutTexts(rows).isEmpty()) << test::cutTexts(rows).join(", ").toStdString();
}

TEST(FeedbackAttachmentList, AnImageGetsItsThumbnailAndSpacePreviewsTheSelectedFile)
{
    Files files;
    FeedbackAttachmentList list;
    QString previewed;
    list.setPreviewer([&](const QString& path) { previewed = path; });
    const QString big = files.image("photo.png", {1200, 600});
    const QString broken = files.text("broken.png", "not an image");
    list.addFiles({files.text("notes.txt"), big, broken});
    list.show();

    ASSERT_TRUE(test::processEventsUntil([&] { return list.model()->hasThumbnail(1); }, 10000));
    const QIcon thumbnail = list.model()->index(1).data(Qt::DecorationRole).value<QIcon>();
    const QSize decoded = thumbnail.availableSizes().value(0);
    // The longer side is brought to 48 and the other follows: 600 * 48 / 1200 = 24.
    EXPECT_EQ(decoded, QSize(48, 24)) << "decoded at 48 pixels, not at full size";
    // A thumbnail that must not come cannot be waited for, so the event loop gets a fixed time in
    // which a wrong one could arrive.
    test::processEventsFor(200);
    EXPECT_FALSE(list.model()->hasThumbnail(0)) << "a text file keeps its icon";
    EXPECT_FALSE(list.model()->hasThumbnail(2)) << "an image that does not decode keeps its icon";
    EXPECT_FALSE(list.model()->index(2).data(Qt::DecorationRole).value<QIcon>().isNull());

    // Space previews the selected file; with none selected, nothing.
    list.listView()->selectionModel()->setCurrentIndex(list.model()->index(0), QItemSelectionModel::NoUpdate);
    QTest::keyClick(list.listView(), Qt::Key_Space);
    EXPECT_TRUE(previewed.isEmpty()) << "the keyboard stands on a row nobody selected";
    list.listView()->setCurrentIndex(list.model()->index(1));
    QTest::keyClick(list.listView(), Qt::Key_Space);
    EXPECT_EQ(previewed, QFileInfo(big).absoluteFilePath());

    // A thumbnail arriving after its file was removed is dropped.
    const QString late = files.image("late.png", {64, 64});
    list.addFiles({late});
    // No events are run between adding and removing, so a result that comes through the event loop
    // finds row 3 gone.
    list.removeAt(3);
    test::processEventsFor(300);
    EXPECT_EQ(list.attachments().size(), 3);
    EXPECT_TRUE(list.model()->hasThumbnail(1));
}

} // namespace
} // namespace vorn
