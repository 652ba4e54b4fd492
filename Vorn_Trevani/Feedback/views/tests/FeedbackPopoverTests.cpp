// The feedback form as a person uses it, offscreen, against the loopback
// fake of the backend and its storage (the same server takes the PUTs).

#include "ScriptedAlertPresenter.h"

#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"
#include "VornTrevani/ControlsViews/StatusSpinner.h"
#include "VornTrevani/Feedback/FeedbackAPIClient.h"
#include "VornTrevani/Feedback/FeedbackSubmissionController.h"
#include "VornTrevani/FeedbackViews/FeedbackAttachmentList.h"
#include "VornTrevani/Feedback/FeedbackRecordingFolder.h"
#include "VornTrevani/FeedbackViews/FeedbackPopover.h"
#include "VornTrevani/TestSupport/FakeHttpServer.h"
#include "VornTrevani/TestSupport/TestSupport.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include <QSignalSpy>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::FakeHttpServer;
using Phase = FeedbackSubmissionController::Phase;

// Two presigned URLs on the fake itself.
const QString withUploads = QStringLiteral(
    R"(200:{"feedbackId":"f1","uploadURLs":[)"
    R"({"filename":"notes.txt","key":"k1","uploadURL":"http://127.0.0.1:{{port}}/put/1","expiresInSeconds":600},)"
    R"({"filename":"notes (2).txt","key":"k2","uploadURL":"http://127.0.0.1:{{port}}/put/2","expiresInSeconds":600}]})");

// A click on the category's segment, as a person picks it.
void pickCategory(FeedbackPopover& popover, int segment)
{
    // The segment's position equals the category's number: 0 is bug, 1 is featureRequest and 2 is
    // the plain comment.
    QTest::mouseClick(popover.categoryPicker()->buttons().at(size_t(segment)), Qt::LeftButton);
}

// The popover on its real controller and client, with only the server, the token, the waits, the
// file picker and the alerts scripted. The order of the members matters: each is built from those
// above it and destroyed before them, so the popover, which reads chosen and holds a pointer to
// alerts, has to stay last.
struct Form {
    // Takes the server's replies in the order the requests will meet them, each a status with an
    // optional body after a colon. The picker returns whatever chosen holds at the moment of the
    // click, so a test can change it between clicks.
    explicit Form(QStringList answers)
        : server(std::move(answers))
        , client(server.url("/v1"), network)
        // The retries' waits pass at once.
        , controller(client, [] { return QStringLiteral("token"); },
                     [](std::chrono::milliseconds, QObject* context, std::function<void()> then) {
                         // Queued, not called on the spot, so the code that asked for the wait
                         // returns before the retry runs. With context as the receiver, Qt drops
                         // the call if that object is destroyed first.
                         QMetaObject::invokeMethod(context, std::move(then), Qt::QueuedConnection);
                     })
        , popover(controller, [this](QWidget*) { return chosen; }, &alerts)
    {
        popover.showBelow(nullptr);
    }
    // The relative path may name subfolders, which are created, so that two files can share one
    // name. The file is closed on return and its size can be read from disk.
    QString file(const QString& relative, const QByteArray& bytes)
    {
        const QString path = folder.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    // Runs the event loop until the submission has ended either way, and returns false after ten
    // seconds without an end. The caller checks which end it was. A phase still failed from an
    // earlier attempt satisfies it too, so a retry has to have started before this is called.
    bool settled()
    {
        return test::processEventsUntil(
            [&] { return controller.phase() == Phase::finished || controller.phase() == Phase::failed; }, 10000);
    }

    QTemporaryDir folder;
    FakeHttpServer server;
    QNetworkAccessManager network;
    FeedbackAPIClient client;
    FeedbackSubmissionController controller;
    // What the next click on the paperclip attaches, in place of a file dialog; it has to be set
    // before the click.
    QStringList chosen;
    ScriptedAlertPresenter alerts;
    FeedbackPopover popover;
};

// The 503 is answered by another attempt without the user doing anything. That attempt meets
// withUploads, and the two plain 200s are left for the two PUTs.
TEST(FeedbackPopover, TwoFilesOfOneNameAreSentAfterAnUnavailableService)
{
    Form form({"503", withUploads, "200", "200"});
    // Different contents, so that the body of each PUT tells which of the two files went to which
    // address.
    form.chosen = {form.file("a/notes.txt", "first"), form.file("b/notes.txt", "second file")};
    EXPECT_FALSE(form.popover.submitButton()->isEnabled()) << "nothing written yet";
    QTest::mouseClick(form.popover.attachButton(), Qt::LeftButton);
    ASSERT_EQ(form.popover.attachmentList()->attachments().size(), 2);
    pickCategory(form.popover, 0);
    QTest::keyClicks(form.popover.messageEdit(), "The grid froze");
    ASSERT_TRUE(form.popover.submitButton()->isEnabled());
    QTest::mouseClick(form.popover.submitButton(), Qt::LeftButton);
    // True straight after the click, before the test has waited for any reply.
    EXPECT_TRUE(form.popover.isSending());
    EXPECT_FALSE(form.popover.isVisible()) << "the entry is on its way: the form closes";
    ASSERT_TRUE(form.settled());
    EXPECT_EQ(form.controller.phase(), Phase::finished);
    EXPECT_FALSE(form.popover.isVisible());

    // Request 0 met the 503, request 1 is the submission that was accepted, and 2 and 3 are the
    // uploads.
    const auto requests = form.server.requests(4);
    const QJsonObject submitted = QJsonDocument::fromJson(requests.at(1).body).object();
    EXPECT_EQ(submitted["feedbackType"].toString(), "Bug");
    EXPECT_EQ(submitted["comments"].toString(), "The grid froze");
    const QJsonArray files = submitted["attachments"].toArray();
    ASSERT_EQ(files.size(), 2);
    // The second of two equal names is numbered before it is sent, and withUploads gives out
    // /put/2 under that same name.
    EXPECT_EQ(files.at(1).toObject()["filename"].toString(), "notes (2).txt");
    QStringList puts;
    for (qsizetype i = 2; i < requests.size(); ++i)
        puts.append(requests.at(i).method + " " + requests.at(i).path + " " + QString::fromUtf8(requests.at(i).body));
    // Sorted because the test does not depend on which upload reaches the server first.
    puts.sort();
    EXPECT_EQ(puts, (QStringList{"PUT /put/1 first", "PUT /put/2 second file"}));

    form.popover.showBelow(nullptr);  // opened again: an empty form on the first category
    EXPECT_TRUE(form.popover.messageEdit()->isVisible());
    EXPECT_TRUE(form.popover.messageEdit()->toPlainText().isEmpty());
    EXPECT_TRUE(form.popover.attachmentList()->attachments().isEmpty());
    EXPECT_EQ(form.popover.entry().category, FeedbackCategory::bug);
}

// The same file added twice is two attachments, each counted in the size
// limit; removing one row leaves the other.
TEST(FeedbackPopover, TheSameFileAddedTwiceIsTwoAttachments)
{
    Form form({});
    const QString notes = form.file("notes.txt", "12345");
    form.chosen = {notes};
    QTest::mouseClick(form.popover.attachButton(), Qt::LeftButton);
    QTest::mouseClick(form.popover.attachButton(), Qt::LeftButton);
    const QList<FeedbackAttachment> listed = form.popover.attachmentList()->attachments();
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed.at(0).path, listed.at(1).path);
    // The path cannot tell the two rows apart, so the id does; the last check uses it to see which
    // row stayed.
    EXPECT_NE(listed.at(0).id, listed.at(1).id);
    // The 5 bytes of the one file on disk count once for each row, which makes 10.
    EXPECT_EQ(form.popover.roomForAttachments(), FeedbackEntry::maxTotalAttachmentSize - 10);
    form.popover.attachmentList()->removeAt(0);
    ASSERT_EQ(form.popover.attachmentList()->attachments().size(), 1);
    EXPECT_EQ(form.popover.attachmentList()->attachments().at(0).id, listed.at(1).id);
}

// A failure opens the popover again by itself (its owner shows it), on
// what went wrong; Retry sends the entry that failed.
TEST(FeedbackPopover, ARefusalSaysSoAndRetrySendsTheSameEntry)
{
    // A 403 ends the submission at the first attempt, unlike the 503 above, so the second reply is
    // still there when Retry is pressed.
    Form form({R"(403:{"error":"forbidden"})", R"(200:{"feedbackId":"f2","uploadURLs":[]})"});
    // Set up before the submission, since a spy only counts signals sent after it was made.
    QSignalSpy attention(&form.popover, &FeedbackPopover::attentionNeeded);
    QTest::keyClicks(form.popover.messageEdit(), "Please add maps");
    pickCategory(form.popover, 1);
    QTest::mouseClick(form.popover.submitButton(), Qt::LeftButton);
    ASSERT_TRUE(form.settled());
    EXPECT_EQ(form.controller.phase(), Phase::failed);
    ASSERT_EQ(attention.count(), 1) << "a closed popover asks to be shown on the failure";
    form.popover.showBelow(nullptr);
    EXPECT_EQ(form.popover.width(), FeedbackPopover::progressWidth);
    EXPECT_EQ(form.popover.statusLabel()->text(), "Couldn't send feedback");
    EXPECT_TRUE(form.popover.messageLabel()->isVisible());
    // The word in parentheses is the error field of the reply's JSON.
    EXPECT_EQ(form.popover.messageLabel()->text(), "The server rejected the feedback (forbidden).");
    ASSERT_TRUE(form.popover.retryButton()->isVisible());
    EXPECT_TRUE(form.popover.retryButton()->isDefault()) << "Return retries";
    EXPECT_TRUE(form.popover.cancelSendingButton()->isVisible());
    EXPECT_LT(form.popover.cancelSendingButton()->x(), form.popover.retryButton()->x()) << "Cancel, then Retry";
    EXPECT_FALSE(form.popover.spinner()->isVisible());
    EXPECT_FALSE(form.popover.progressBar()->isVisible());
    form.popover.messageEdit()->setPlainText("changed behind the failure page");  // Retry sends what failed
    QTest::mouseClick(form.popover.retryButton(), Qt::LeftButton);
    ASSERT_TRUE(form.settled());
    EXPECT_EQ(form.controller.phase(), Phase::finished);
    // Request 0 was the refused one, so request 1 is what Retry sent.
    const QJsonObject resent = QJsonDocument::fromJson(form.server.requests(2).at(1).body).object();
    EXPECT_EQ(resent["comments"].toString(), "Please add maps");
    // The backend's name for the category has no space, unlike the title on the segment.
    EXPECT_EQ(resent["feedbackType"].toString(), "FeatureRequest");
}

// The placeholder invites a comment until a category is picked, then asks
// for what that category needs; the community's link shows only where the
// build names one, and opens it.
TEST(FeedbackPopover, EachCategoryHasItsPlaceholderAndTheCommunityLinkNeedsAnAddress)
{
    Form form({});
    EXPECT_EQ(form.popover.entry().category, FeedbackCategory::bug) << "the first segment is chosen";
    // The entry already counts as a bug here, yet the text is the general one: it changes on a
    // pick, not with the category's initial value.
    EXPECT_EQ(form.popover.messageEdit()->placeholderText(), "Drop us a comment...") << "until a category is picked";
    // Bug comes second on purpose: it is chosen from the start, so going through segment 1 first
    // makes picking it a real change.
    const std::vector<std::pair<int, const char*>> placeholders{{1, "Tell us what feature you'd like to see..."},
        {0, "Provide details on what Bug occurs, and how to reproduce it..."}, {2, "Drop us a comment..."}};
    for (const auto& [segment, text] : placeholders) {
        pickCategory(form.popover, segment);
        EXPECT_EQ(form.popover.messageEdit()->placeholderText(), text) << segment;
        EXPECT_EQ(int(form.popover.entry().category), segment);
    }
    EXPECT_FALSE(form.popover.communityLinkButton()->isVisible()) << "no address, no link";
    QList<QUrl> opened;
    // The second argument opens the address. Here it only records it, so no browser is started and
    // the click can be checked.
    form.popover.setCommunityLink(QUrl("https://join.slack.com/t/vorn/shared_invite/x"),
        [&](const QUrl& url) { opened.append(url); });
    ASSERT_TRUE(form.popover.communityLinkButton()->isVisible());
    EXPECT_EQ(form.popover.communityLinkButton()->text(), "Join our Slack Community");
    QTest::mouseClick(form.popover.communityLinkButton(), Qt::LeftButton);
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://join.slack.com/t/vorn/shared_invite/x")});
    // Taking the address away hides the link again, so the button follows each call and not just
    // the first.
    form.popover.setCommunityLink(std::nullopt, [&](const QUrl& url) { opened.append(url); });
    EXPECT_FALSE(form.popover.communityLinkButton()->isVisible());
}

// Opened while the entry goes, the popover shows the spinner under
// "Submitting feedback…" and no buttons; Cancel after a failure empties the
// form and closes it.
TEST(FeedbackPopover, TheProgressSaysWhatRunsAndCancelAfterAFailureStartsAfresh)
{
    Form form({R"(500:{"error":"down"})", R"(500:{"error":"down"})", R"(500:{"error":"down"})"});
    QTest::keyClicks(form.popover.messageEdit(), "It crashed");
    QTest::mouseClick(form.popover.submitButton(), Qt::LeftButton);
    ASSERT_FALSE(form.popover.isVisible());
    // The checks from here to settled() look at the page while the entry is still on its way, so
    // they have to stay ahead of that wait.
    form.popover.showBelow(nullptr);
    EXPECT_EQ(form.popover.statusLabel()->text(), "Submitting feedback\u2026");
    EXPECT_TRUE(form.popover.spinner()->isVisible());
    EXPECT_FALSE(form.popover.progressBar()->isVisible());
    EXPECT_FALSE(form.popover.retryButton()->isVisible());
    EXPECT_FALSE(form.popover.cancelSendingButton()->isVisible());
    EXPECT_EQ(form.popover.width(), FeedbackPopover::progressWidth);
    ASSERT_TRUE(form.settled());
    EXPECT_EQ(form.popover.statusLabel()->text(), "Couldn't send feedback");
    EXPECT_FALSE(form.popover.messageLabel()->text().isEmpty());
    // Cancel on the failure page throws the entry away, whereas Discard on the form keeps the
    // draft.
    QTest::mouseClick(form.popover.cancelSendingButton(), Qt::LeftButton);
    EXPECT_FALSE(form.popover.isVisible());
    form.popover.showBelow(nullptr);
    EXPECT_TRUE(form.popover.messageEdit()->toPlainText().isEmpty()) << "the form starts afresh";
    EXPECT_TRUE(form.popover.messageEdit()->isVisible());
    // The popover has two widths, one for the form and one for the progress and failure page, so
    // this also shows that the page was switched back.
    EXPECT_EQ(form.popover.width(), FeedbackPopover::formWidth);
}

// On the failure page Return presses the button the keyboard is on, and
// Retry from anywhere else.
TEST(FeedbackPopover, ReturnOnTheFailurePagePressesTheFocusedButtonElseRetry)
{
    Form form({R"(500:{"error":"down"})", R"(500:{"error":"down"})", R"(500:{"error":"down"})"});
    QTest::keyClicks(form.popover.messageEdit(), "It crashed");
    QTest::mouseClick(form.popover.submitButton(), Qt::LeftButton);
    ASSERT_TRUE(form.settled());
    form.popover.showBelow(nullptr);
    ASSERT_TRUE(form.popover.retryButton()->isVisible());
    // Asks for the popover's focus child and not for hasFocus(), which would also need the window
    // to be the active one.
    EXPECT_EQ(form.popover.focusWidget(), form.popover.retryButton()) << "the failure hands the keyboard to Retry";

    // Counted after the failure, so that the attempts already made don't enter the comparison.
    const qsizetype sent = form.server.requests().size();
    form.popover.cancelSendingButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.popover.cancelSendingButton(), Qt::Key_Return);
    // Gives a wrongly started retry the time to reach the server; without the wait the count would
    // be equal simply because nothing had been sent yet.
    QTest::qWait(200);
    EXPECT_EQ(form.server.requests().size(), sent) << "Return on Cancel sends nothing again";
    EXPECT_FALSE(form.popover.isVisible()) << "it cancels";
}

// The form as it stands on the screen: 356 wide, the category as three
// equal segments with the chosen one in the accent colour, the message at
// least 80 high, the paperclip and Discard beside Submit.
TEST(FeedbackPopover, TheFormShowsThreeSegmentsTheMessageThePaperclipAndDiscard)
{
    Form form({});
    ASSERT_TRUE(form.popover.isVisible());
    EXPECT_EQ(form.popover.width(), FeedbackPopover::formWidth);
    // Pins the constant itself, since the comparison above would still hold if both changed
    // together.
    EXPECT_EQ(form.popover.width(), 356);
    EXPECT_GE(form.popover.messageEdit()->height(), 80);
    const auto& segments = form.popover.categoryPicker()->buttons();
    // Ends the test here if the count is wrong, because the segments are indexed up to 2 below.
    ASSERT_EQ(segments.size(), 3u);
    QStringList titles;
    for (QPushButton* segment : segments) {
        EXPECT_TRUE(segment->isVisible());
        titles << segment->text();
    }
    EXPECT_EQ(titles, (QStringList{"Bug", "Feature Request", "Comment"}));
    // One pixel of difference is allowed, as the width need not divide by three: 100 would go as
    // 33, 33 and 34.
    EXPECT_LE(std::abs(segments[0]->width() - segments[1]->width()), 1) << "the segments share the width";
    EXPECT_LE(std::abs(segments[1]->width() - segments[2]->width()), 1);
    EXPECT_GT(form.popover.categoryPicker()->width(), FeedbackPopover::formWidth - 40) << "across the form";
    // The chosen segment is drawn in the accent colour, the others are not.
    const auto fill = [](QPushButton* segment) { return segment->grab().toImage().pixelColor(6, segment->height() / 2); };
    // The colour is taken from the popover's own palette, so the comparison holds under any theme.
    // It is exact, which is why fill reads a single pixel near the left edge of the segment.
    const QColor accent = form.popover.palette().color(QPalette::Highlight);
    EXPECT_EQ(fill(segments[0]).rgb(), accent.rgb());
    EXPECT_NE(fill(segments[2]).rgb(), accent.rgb());
    pickCategory(form.popover, 2);
    EXPECT_EQ(fill(segments[2]).rgb(), accent.rgb());
    EXPECT_NE(fill(segments[0]).rgb(), accent.rgb());

    QToolButton* attach = form.popover.attachButton();
    EXPECT_TRUE(attach->isVisible());
    EXPECT_TRUE(attach->text().isEmpty()) << "a symbol, not a text";
    EXPECT_FALSE(attach->icon().isNull());
    // An icon that is not null can still paint nothing, so its pixels are counted: those with any
    // opacity, out of the 16 by 16 drawn.
    const QImage clip = attach->icon().pixmap(16, 16).toImage();
    int drawn = 0;
    for (int y = 0; y < clip.height(); ++y)
        for (int x = 0; x < clip.width(); ++x)
            drawn += qAlpha(clip.pixel(x, y)) > 0;
    EXPECT_GT(drawn, 10) << "the paperclip is drawn";
    EXPECT_EQ(attach->toolTip(), "Attach a file");
    // The button has no text, so this name is what a screen reader has to go by.
    EXPECT_EQ(attach->accessibleName(), "Attach File");
    EXPECT_TRUE(form.popover.discardButton()->isVisible());
    EXPECT_EQ(form.popover.discardButton()->text(), "Discard");
    EXPECT_LT(form.popover.discardButton()->x(), form.popover.submitButton()->x()) << "Discard, then Submit";
}

// Return writes a new line; Ctrl+Return submits once there is a message.
TEST(FeedbackPopover, ReturnIsANewLineAndCtrlReturnSubmits)
{
    // Only one reply is scripted, because the first Ctrl+Return, on an empty message, must not
    // send a request.
    Form form({R"(200:{"feedbackId":"f3","uploadURLs":[]})"});
    QPlainTextEdit* message = form.popover.messageEdit();
    message->setFocus();
    QTest::keyClick(message, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(form.popover.isSending()) << "nothing written: nothing sent";
    // The typing below starts from an empty message, whatever the key press above left in it.
    message->clear();
    QTest::keyClicks(message, "Charts");
    QTest::keyClick(message, Qt::Key_Return);
    QTest::keyClicks(message, "flicker");
    EXPECT_EQ(message->toPlainText(), "Charts\nflicker") << "Return is a new line";
    EXPECT_FALSE(form.popover.isSending());
    QTest::keyClick(message, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(form.popover.isSending());
    ASSERT_TRUE(form.settled());
    // The line break reaches the backend inside the comment, as it was typed.
    EXPECT_EQ(QJsonDocument::fromJson(form.server.requests(1).at(0).body).object()["comments"].toString(), "Charts\nflicker");
    // Sent: the form starts afresh, on the first category.
    EXPECT_TRUE(message->toPlainText().isEmpty());
    EXPECT_EQ(form.popover.entry().category, FeedbackCategory::bug);
}

// Discard closes the form and keeps what was written, its category too.
TEST(FeedbackPopover, DiscardClosesTheFormAndKeepsTheDraft)
{
    Form form({});
    pickCategory(form.popover, 1);
    QTest::keyClicks(form.popover.messageEdit(), "Maps, please");
    QSignalSpy dismissed(&form.popover, &FeedbackPopover::dismissed);
    QTest::mouseClick(form.popover.discardButton(), Qt::LeftButton);
    EXPECT_FALSE(form.popover.isVisible());
    // The owner learns of the closing through this signal, which has to come once for each
    // closing.
    EXPECT_EQ(dismissed.count(), 1);
    form.popover.showBelow(nullptr);
    EXPECT_EQ(form.popover.entry().message, "Maps, please");
    EXPECT_EQ(form.popover.entry().category, FeedbackCategory::featureRequest);
}

TEST(FeedbackPopover, AnUnreadableAnswerOffersNoRetry)
{
    // A success whose body has neither an id nor the upload addresses. The backend may have kept
    // the entry, so sending it again could store it twice, and Retry is disabled.
    Form form({"200:{}"});
    QTest::keyClicks(form.popover.messageEdit(), "x");
    QTest::mouseClick(form.popover.submitButton(), Qt::LeftButton);
    ASSERT_TRUE(form.settled());
    EXPECT_FALSE(form.popover.retryButton()->isEnabled()) << "the entry may be stored already";
}

TEST(FeedbackPopover, DroppedFilesAreAttachedAndRemovable)
{
    Form form({"200"});
    // The content is not a real image: a file is attached without having to decode.
    const QString dropped = form.file("shot.png", "png");
    QMimeData data;
    // Of the two addresses only the local file can become an attachment; the web address is left
    // out, and the drop is still accepted for the sake of the other.
    data.setUrls({QUrl::fromLocalFile(dropped), QUrl("https://example.com/not-a-file")});
    // The events are sent by hand in the order Qt delivers them: a widget receives a drop only
    // after it has accepted the drag entering it. The data has to outlive both, since they hold
    // just a pointer to it.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form.popover, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form.popover, &drop);
    ASSERT_EQ(form.popover.attachmentList()->attachments().size(), 1);
    EXPECT_EQ(form.popover.entry().attachments.at(0).path, QFileInfo(dropped).absoluteFilePath());
    QListView* list = form.popover.attachmentList()->listView();
    const QRect row = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, FeedbackAttachmentList::removeButtonRect(row).center());
    EXPECT_TRUE(form.popover.attachmentList()->attachments().isEmpty());
}

TEST(FeedbackPopover, PrefilledFromAReportAndStoppingEndsASubmission)
{
    Form form({"503"});
    const QString report = form.file("report/import.log", "rows 1-3 failed");
    // The report's file is attached by its path, without the picker, and the form can be submitted
    // with nothing more typed.
    form.popover.prefill(FeedbackCategory::bug, "The import failed", {report});
    EXPECT_EQ(form.popover.entry().message, "The import failed");
    EXPECT_EQ(form.popover.entry().category, FeedbackCategory::bug);
    ASSERT_EQ(form.popover.entry().attachments.size(), 1);
    QTest::mouseClick(form.popover.submitButton(), Qt::LeftButton);
    EXPECT_TRUE(form.popover.isSending());
    form.popover.showBelow(nullptr);
    // Closing and stopping are separate: dismiss only hides the popover, while stopSending further
    // down ends the submission as well.
    form.popover.dismiss();
    EXPECT_TRUE(form.popover.isSending()) << "closing the popover lets the entry go on";
    form.popover.stopSending();
    EXPECT_FALSE(form.popover.isVisible());
    EXPECT_FALSE(form.popover.isSending());
}

TEST(FeedbackPopover, EscapeInTheMessageDismissesItAndKeepsWhatWasWritten)
{
    Form form({});
    QSignalSpy dismissed(&form.popover, &FeedbackPopover::dismissed);
    // Both helpers return the offenders by name, so a failure prints which control lacks a name or
    // which shortcut is bound twice.
    EXPECT_EQ(test::controlsWithoutHumanNames({&form.popover}), QStringList());
    EXPECT_EQ(test::shortcutsBoundTwice(&form.popover), QStringList());
    auto* message = form.popover.findChild<QPlainTextEdit*>();
    ASSERT_TRUE(message);
    QTest::keyClicks(message, QStringLiteral("Charts flicker"));
    // The key goes to the message edit, which has the keyboard while a person writes, so the
    // popover has to react to Escape from there as well.
    QTest::keyClick(message, Qt::Key_Escape);
    EXPECT_FALSE(form.popover.isVisible());
    EXPECT_EQ(dismissed.count(), 1);
    form.popover.showBelow(nullptr);
    EXPECT_EQ(form.popover.entry().message, "Charts flicker");
}

// The user's runtime folder, where recordings are kept, private to a test.
struct RuntimeFolder {
    // Reads the old value before replacing it. The folder is limited to its owner, as a runtime
    // folder is required to be.
    RuntimeFolder()
        : previous(qgetenv("XDG_RUNTIME_DIR"))
    {
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
    }
    // The environment belongs to the whole process, so later tests would otherwise see this
    // folder. The body runs before the members are destroyed, so the variable has moved on by the
    // time the folder is deleted.
    ~RuntimeFolder() { qputenv("XDG_RUNTIME_DIR", previous); }
    QTemporaryDir folder;
    QByteArray previous;
};

TEST(FeedbackPopover, TheRecordButtonShowsWhereRecordingIsPossibleAndARemovedRecordingGoes)
{
    // Declared before the form, so that the popover is gone before the folder with the recordings
    // is.
    RuntimeFolder runtime;
    Form form({});
    QToolButton* record = form.popover.recordButton();
    // Asks about the button's own state relative to the popover, whether or not the popover itself
    // is on the screen.
    EXPECT_FALSE(record->isVisibleTo(&form.popover)) << "shown before recording is known to work";
    form.popover.setRecordingAvailable(true);
    ASSERT_TRUE(record->isVisibleTo(&form.popover));
    EXPECT_EQ(record->accessibleName(), "Record Screen");
    EXPECT_EQ(record->toolTip(), "Record your screen to include with feedback");
    QSignalSpy asked(&form.popover, &FeedbackPopover::recordRequested);
    QTest::mouseClick(record, Qt::LeftButton);
    // The click only asks for a recording; making one is left to whoever listens to the signal.
    EXPECT_EQ(asked.count(), 1);

    const QString recording = *newFeedbackRecordingPath();
    {
        // The inner block closes the file, so that all 4096 bytes are on disk before its size is
        // counted.
        QFile file(recording);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'v'));
    }
    const QString notes = form.file("notes.txt", "mine");
    form.chosen = {notes};
    QTest::mouseClick(form.popover.attachButton(), Qt::LeftButton);
    ASSERT_TRUE(form.popover.addScreenRecording(recording));
    ASSERT_EQ(form.popover.attachmentList()->attachments().size(), 2);
    // 4096 for the recording and 4 for the word in notes.txt: a recording takes room like any
    // other file.
    EXPECT_EQ(form.popover.roomForAttachments(), FeedbackEntry::maxTotalAttachmentSize - 4096 - 4);

    // Taken off the form, the recording is deleted; the user's own file never is.
    form.popover.attachmentList()->removeAt(1);
    // The notes were attached first, so index 1 was the recording. Removing its row deletes the
    // file from disk as well.
    EXPECT_FALSE(QFileInfo::exists(recording));
    form.popover.attachmentList()->removeAt(0);
    EXPECT_TRUE(QFileInfo::exists(notes));
}

TEST(FeedbackPopover, AnAdditionOverTheLimitIsRefusedWholeWithTheSizeAlert)
{
    Form form({});
    const auto sparse = [&](const QString& name, qint64 size) {
        const QString path = form.file(name, {});
        // Sets the length without writing the bytes, so gigabytes can be attached quickly; only
        // the size matters here.
        EXPECT_TRUE(QFile::resize(path, size));
        return path;
    };
    const QString small = form.file("small.txt", "1234");
    form.chosen = {small};
    QTest::mouseClick(form.popover.attachButton(), Qt::LeftButton);
    // Each alone fits; together they don't.
    form.chosen = {sparse("a.bin", 3LL << 30), sparse("b.bin", 3LL << 30)};
    // The answer is prepared before the click, because the alert is raised and answered while the
    // click is being handled.
    form.alerts.answer(Alert::okTitle());
    QTest::mouseClick(form.popover.attachButton(), Qt::LeftButton);
    ASSERT_EQ(form.alerts.presented().size(), 1);
    EXPECT_EQ(form.alerts.presented().at(0).message, "Attachments too large");
    // Two files of 3,221,225,472 bytes and the 4 of small.txt make 6,442,450,948, which is 6.4 GB
    // in units of a thousand. Only the start is compared, so the advice after it can change.
    EXPECT_TRUE(form.alerts.presented().at(0).informativeText.startsWith("Total size is 6.4 GB, which exceeds the 5.4 GB limit."))
        << form.alerts.presented().at(0).informativeText.toStdString();
    // Neither file was added, although a.bin alone would have fitted: an addition is taken whole
    // or not at all.
    ASSERT_EQ(form.popover.attachmentList()->attachments().size(), 1) << "the list keeps what it had";

    form.alerts.answer(Alert::okTitle());
    // A recording passes the same limit and brings the same alert, and false tells the caller that
    // it was not attached. The 4 bytes already listed count towards the total here too.
    EXPECT_FALSE(form.popover.addScreenRecording(sparse("huge.webm", (5LL << 30))));
    // The presenter keeps the alerts it has shown, so this is the earlier one and the one just
    // raised.
    EXPECT_EQ(form.alerts.presented().size(), 2);
    EXPECT_EQ(form.popover.attachmentList()->attachments().size(), 1);
}

} // namespace
} // namespace vorn
