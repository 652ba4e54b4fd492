/*
 * Exercises the sending of feedback: preparing attachments, posting the entry, uploading its files
 * to the URLs the service returns, and the retries, error kinds and log lines on the way. The
 * submission tests build a Harness, which scripts the service's answers in a fake HTTP server,
 * submits an entry and turns the event loop until the controller has finished or failed. Where
 * files are uploaded, a second fake server plays the storage. Delays between tries go through a
 * test clock, so tests compare the waits asked for instead of sitting through them. Other tests
 * call prepareAttachments, the API client or the error type directly.
 */
#include "VornTrevani/Feedback/FeedbackSubmissionController.h"
#include "VornTrevani/TestSupport/FakeHttpServer.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vorn {
namespace {

using namespace std::chrono_literals;
using test::FakeHttpServer;
using Phase = FeedbackSubmissionController::Phase;
using Kind = FeedbackAPIError::Kind;

// A clock that records each wait and lets it pass at once.
struct TestClock {
    // The delays in the order they were asked for; an empty list proves that no retry was
    // scheduled.
    QList<std::chrono::milliseconds> waits;
    // The returned function holds a pointer to this clock, so the clock must outlive the
    // controller that receives it.
    FeedbackSubmissionController::Wait wait()
    {
        return [this](std::chrono::milliseconds delay, QObject* context, std::function<void()> then) {
            waits.append(delay);
            // Queued, so the continuation runs from the event loop after the caller has returned,
            // as with a real timer. Qt drops the call if the context object is destroyed first.
            QMetaObject::invokeMethod(context, std::move(then), Qt::QueuedConnection);
        };
    }
};

// Member order matters: the client is built from the server's URL and the network manager, the
// controller from the client and the clock. Members are built in the order declared and destroyed
// in reverse, so the controller goes before what it uses.
struct Harness {
    explicit Harness(QStringList answers, QString token = "id-token-1")
        : server(answers)
        , client(server.url("/v1"), network)
        , controller(client, [token] { return token; }, clock.wait())
    {
        // Records changes of phase, not emissions: a signal that repeats the last phase is
        // skipped. Two uploads that both report uploading would therefore leave a single entry in
        // the list.
        QObject::connect(&controller, &FeedbackSubmissionController::phaseChanged,
                         [this](Phase phase) { if (phases.isEmpty() || phases.last() != phase) phases.append(phase); });
    }
    // True means that the run ended, well or badly, so callers still check the phase or the error.
    // A run that falls back to idle doesn't count as ended and uses up the whole time limit.
    bool runToEnd(const FeedbackEntry& entry)
    {
        controller.submit(entry);
        return test::processEventsUntil(
            [&] { return controller.phase() == Phase::finished || controller.phase() == Phase::failed; }, 10000);
    }

    FakeHttpServer server;
    QNetworkAccessManager network;
    FeedbackAPIClient client;
    TestClock clock;
    FeedbackSubmissionController controller;
    QList<Phase> phases;
};

TEST(FeedbackSubmissionTest, AnEntryWithoutFilesSendsThreeKeysAndFinishes)
{
    // An answer is a status, optionally followed by a colon and the body.
    Harness harness({R"(200:{"feedbackId":"f1","uploadURLs":[]})"});
    ASSERT_TRUE(harness.runToEnd({FeedbackCategory::featureRequest, "  Dark mode, please ", {}}));
    // With no upload URLs in the answer, the run goes straight from sending to finished and
    // uploading is never entered.
    EXPECT_EQ(harness.phases, (QList<Phase>{Phase::sending, Phase::finished}));
    const auto& request = harness.server.requests(1).at(0);
    EXPECT_EQ(request.path, "/v1/submit-feedback");
    EXPECT_FALSE(request.headers.contains("authorization"));
    // Compares the whole object, so an extra key, such as an empty attachments list, would fail
    // the test. The comment text keeps its outer spaces: nothing is trimmed before sending.
    EXPECT_EQ(QJsonDocument::fromJson(request.body).object(),
              (QJsonObject{{"idToken", "id-token-1"}, {"feedbackType", "FeatureRequest"}, {"comments", "  Dark mode, please "}}));
}

struct RetryCase {
    const char* name;
    QStringList answers;
    Phase end;
    // Empty means that the error isn't checked, not that there must be none.
    std::optional<Kind> error;
    // Counts the first try too, so a case with two waits expects three requests.
    qsizetype requests;
    QList<std::chrono::milliseconds> waits;
};

class FeedbackRetryTest : public ::testing::TestWithParam<RetryCase> {};

TEST_P(FeedbackRetryTest, RetriesOnlyWhatMayWorkTheNextTime)
{
    Harness harness(GetParam().answers);
    ASSERT_TRUE(harness.runToEnd({FeedbackCategory::bug, "It broke", {}}));
    EXPECT_EQ(harness.controller.phase(), GetParam().end);
    if (GetParam().error) {
        ASSERT_TRUE(harness.controller.error());
        EXPECT_EQ(harness.controller.error()->kind, *GetParam().error);
    }
    // Turns the event loop a little longer after the run has ended, so that a request sent too
    // many would still arrive and be counted below.
    test::processEventsFor(100);
    EXPECT_EQ(harness.server.requests().size(), GetParam().requests);
    EXPECT_EQ(harness.clock.waits, GetParam().waits);
}

// Also listed as the second answer in cases that must not retry: a wrong second request would then
// succeed and end in finished, which the case would notice.
const QString accepted = R"(200:{"feedbackId":"f1","uploadURLs":[]})";

// In the first case, a 503 leads to a wait of 1s, the next 503 to one of 2s, and the third request
// is accepted. When the service stays unavailable, the third 503 ends the run without a further
// wait. A 400, a 302 and a 200 with an unusable body end it on the first request.
INSTANTIATE_TEST_SUITE_P(
    Answers, FeedbackRetryTest,
    ::testing::Values(RetryCase{"TwoUnavailableThenAccepted", {"503", "503", accepted}, Phase::finished, {}, 3, {1s, 2s}},
                      RetryCase{"AlwaysUnavailable", {"503"}, Phase::failed, Kind::transient, 3, {1s, 2s}},
                      RetryCase{"Refused", {R"(400:{"error":"bad_type"})"}, Phase::failed, Kind::server, 1, {}},
                      // The service took it and answered badly: sending again would store it twice.
                      RetryCase{"BadSuccess", {"200:{}", accepted}, Phase::failed, Kind::badResponse, 1, {}},
                      RetryCase{"Redirected", {"302", accepted}, Phase::failed, Kind::server, 1, {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(FeedbackSubmissionTest, NotSignedInSendsNothing)
{
    // The null string from the token function is how the controller learns that nobody is signed
    // in.
    Harness harness({accepted}, QString());
    ASSERT_TRUE(harness.runToEnd({FeedbackCategory::comment, "Hi", {}}));
    EXPECT_EQ(harness.controller.error()->kind, Kind::notSignedIn);
    EXPECT_EQ(harness.controller.error()->description(), "Sign in to send feedback.");
    test::processEventsFor(100);
    EXPECT_TRUE(harness.server.requests().isEmpty());
}

TEST(FeedbackAPIErrorTest, DescriptionsNameTheCodeNeverTheStatus)
{
    // The status is filled in here but missing from the expected text; the service's own code is
    // shown in brackets, and the next check shows the brackets dropped when there is no code.
    EXPECT_EQ((FeedbackAPIError{Kind::server, {}, 404, "not_found"}.description()),
              "The server rejected the feedback (not_found).");
    EXPECT_EQ((FeedbackAPIError{Kind::server, {}, 403, {}}.description()), "The server rejected the feedback.");
    EXPECT_EQ((FeedbackAPIError{Kind::missingPresignedURL, "a.png"}.description()),
              "The server didn't return an upload URL for a.png.");
}

TEST(PrepareAttachmentsTest, RefusesWhatIsNoRegularFileAndATotalOverTheLimit)
{
    QTemporaryDir folder;
    // Opening a FIFO for reading normally blocks until a writer appears, so code that opened the
    // path before checking its type would hang here instead of failing.
    const QString fifo = folder.filePath("pipe");
    // Mode 0600 lets the owner read it, so the refusal must come from the file's type and not from
    // its permissions.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir(folder.path()).mkdir("sub");
    // The device exists and can be opened, and reads as empty; it is refused because it is no
    // regular file.
    for (const QString& path : {folder.filePath("sub"), fifo, folder.filePath("missing.txt"), QStringLiteral("/dev/null")}) {
        const auto prepared = prepareAttachments({{path}});
        ASSERT_TRUE(std::holds_alternative<FeedbackAPIError>(prepared)) << path.toStdString();
        EXPECT_EQ(std::get<FeedbackAPIError>(prepared).kind, Kind::attachmentFileUnreadable) << path.toStdString();
    }

    // Sparse files: the limit exactly is accepted, one byte more is refused.
    QFile big(folder.filePath("big.bin"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Leaves room for exactly ten bytes: with the ten-byte file the total equals the limit, with
    // the eleven-byte one it is the limit plus one.
    ASSERT_TRUE(big.resize(FeedbackEntry::maxTotalAttachmentSize - 10));
    big.close();
    const QString ten = test::writeTestFile(folder, "ten.txt", "0123456789");
    EXPECT_TRUE(std::holds_alternative<QList<PreparedAttachment>>(prepareAttachments({{big.fileName()}, {ten}})));
    // Writes the same path again with one more character, so the total is the only thing that
    // differs from the accepted case.
    const QString eleven = test::writeTestFile(folder, "ten.txt", "0123456789X");
    const auto over = prepareAttachments({{big.fileName()}, {eleven}});
    ASSERT_TRUE(std::holds_alternative<FeedbackAPIError>(over));
    EXPECT_EQ(std::get<FeedbackAPIError>(over).kind, Kind::attachmentsTooLarge);
}

// The kind of an attachment comes from its name's extension alone; only
// the recorder's own files are screen recordings.
TEST(FeedbackAttachmentKindTest, TheExtensionDecides)
{
    using K = FeedbackAttachmentKind;
    // None of these paths is created, as the kind is read from the name. The capital JPG shows
    // that case is ignored; a missing or unknown extension falls back to document.
    const std::vector<std::pair<const char*, K>> cases{{"/tmp/shot.png", K::image}, {"/tmp/photo.JPG", K::image},
        {"/tmp/clip.mov", K::video}, {"/tmp/clip.mp4", K::video}, {"/tmp/feedback-recording-1.webm", K::video},
        {"/tmp/report.pdf", K::document}, {"/tmp/notes.txt", K::document}, {"/tmp/Makefile", K::document},
        {"/tmp/data.qqqzzz", K::document}};
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(int(feedbackAttachmentKind(path)), int(kind)) << path;
    // The same path counted as video above: here the factory function sets the kind, not the
    // extension.
    EXPECT_EQ(FeedbackAttachment::ofScreenRecording("/tmp/feedback-recording-1.webm").kind, K::screenRecording);
    // Two attachments of one path still get different ids, so a file added twice can be told
    // apart.
    EXPECT_NE(FeedbackAttachment::ofFile("/tmp/a.txt").id, FeedbackAttachment::ofFile("/tmp/a.txt").id);
}

TEST(PrepareAttachmentsTest, SharedNamesAreMadeUniqueAndTypesComeFromTheExtension)
{
    // One folder can't hold several files called shot.png, so each copy needs its own.
    QTemporaryDir first;
    QTemporaryDir second;
    QTemporaryDir third;
    // std::get throws if preparation returned an error instead of the list, which fails the test
    // at this point.
    const auto prepared = std::get<QList<PreparedAttachment>>(prepareAttachments(
        {{test::writeTestFile(first, "shot.png", "a")}, {test::writeTestFile(second, "shot.png", "bb")},
         {test::writeTestFile(third, "shot.png", "ccc")}, {test::writeTestFile(first, "data.zzqq", "x")}}));
    ASSERT_EQ(prepared.size(), 4);
    EXPECT_EQ(prepared[0].filename, "shot.png");
    // The number goes before the extension and starts at 2, since the first file keeps its plain
    // name.
    EXPECT_EQ(prepared[1].filename, "shot (2).png");
    EXPECT_EQ(prepared[2].filename, "shot (3).png");
    // Two bytes is the length of "bb", so the renamed entry still belongs to the second file and
    // the order is kept.
    EXPECT_EQ(prepared[1].size, 2);
    EXPECT_EQ(prepared[0].contentType, "image/png");
    EXPECT_EQ(prepared[3].contentType, "application/octet-stream");
}

// Builds the service's answer for an entry with attachments from pairs of file name and upload
// URL. The names must be those sent in the metadata, so a renamed file appears as "log (2).txt".
QString uploadsAnswer(const QList<std::pair<QString, QString>>& uploads)
{
    QJsonArray list;
    for (const auto& [name, url] : uploads)
        list.append(QJsonObject{{"filename", name}, {"key", "k/" + name}, {"uploadURL", url}, {"expiresInSeconds", 900}});
    return "200:" + QString::fromUtf8(QJsonDocument(QJsonObject{{"feedbackId", "f1"}, {"uploadURLs", list}}).toJson(QJsonDocument::Compact));
}

TEST(FeedbackSubmissionTest, TwoFilesWithOneNameAreEachUploadedExactly)
{
    // Whichever upload arrives first gets the 503 and is sent again, so two files make three PUT
    // requests.
    FakeHttpServer storage({"503", "200"});
    QTemporaryDir first;
    QTemporaryDir second;
    const QString a = test::writeTestFile(first, "log.txt", "first file");
    const QString b = test::writeTestFile(second, "log.txt", "second");
    Harness harness({uploadsAnswer({{"log.txt", storage.url("/put/1").toString()},
                                    {"log (2).txt", storage.url("/put/2").toString()}})});
    ASSERT_TRUE(harness.runToEnd({FeedbackCategory::bug, "See logs", {{a}, {b}}}));
    // The streamed text is evaluated only when the assertion fails, so error() isn't dereferenced
    // after a good run.
    ASSERT_EQ(harness.controller.phase(), Phase::finished) << harness.controller.error()->description().toStdString();
    EXPECT_EQ(harness.phases, (QList<Phase>{Phase::sending, Phase::uploading, Phase::finished}));
    EXPECT_EQ(harness.clock.waits, (QList<std::chrono::milliseconds>{1s}));  // the 503 was tried again

    const QJsonArray metadata = QJsonDocument::fromJson(harness.server.requests().at(0).body).object().value("attachments").toArray();
    ASSERT_EQ(metadata.size(), 2);
    EXPECT_EQ(metadata.at(1).toObject().value("filename").toString(), "log (2).txt");
    // The size is that of "second", six bytes, which ties the new name to the right file.
    EXPECT_EQ(metadata.at(1).toObject().value("sizeBytes").toInt(), 6);
    EXPECT_EQ(metadata.at(0).toObject().value("contentType").toString(), "text/plain");

    // Keyed by path, because the uploads may arrive in either order. The repeated PUT replaces its
    // earlier entry, which leaves one body for each path.
    QHash<QString, QByteArray> received;
    for (const auto& request : storage.requests(3)) {
        EXPECT_EQ(request.method, "PUT");
        received.insert(request.path, request.body);
    }
    EXPECT_EQ(received.value("/put/1"), "first file");
    EXPECT_EQ(received.value("/put/2"), "second");
}

// Each upload is logged by its file name and the storage's host, with the
// first 512 bytes of the storage's answer; never the upload URL's path,
// which authorises the upload.
TEST(FeedbackSubmissionTest, UploadsAreLoggedByNameHostAndTheAnswersOpening)
{
    const QString longAnswer(2000, QLatin1Char('x'));
    // The accented letter takes two bytes in UTF-8, the 512th and 513th. Cutting after 512 bytes
    // splits it, so the preview is no longer valid UTF-8 and a placeholder is logged.
    const QString cutInACharacter = QString(511, QLatin1Char('y')) + QStringLiteral("\u00e9 and more");
    FakeHttpServer storage({"200:" + longAnswer, "200:" + cutInACharacter});
    QTemporaryDir folder;
    const QString a = test::writeTestFile(folder, "a.txt", "first");
    const QString b = test::writeTestFile(folder, "b.txt", "second");
    // The word in these paths is a marker: the loop at the end looks for it in each captured line.
    Harness harness({uploadsAnswer({{"a.txt", storage.url("/put/secret-1").toString()},
                                    {"b.txt", storage.url("/put/secret-2").toString()}})});
    test::CapturedMessages log("com.vorntrevani.FeedbackAPI");
    ASSERT_TRUE(harness.runToEnd({FeedbackCategory::bug, "See", {{a}, {b}}}));
    ASSERT_EQ(harness.controller.phase(), Phase::finished);
    const QStringList lines = log.messages();
    const QString host = storage.url("/").host();
    EXPECT_TRUE(lines.contains(QStringLiteral("Starting S3 PUT for a.txt (5 bytes) to host=%1").arg(host))) << lines.join('\n').toStdString();
    // The two uploads may take the storage's answers in either order.
    const auto answered = [&](const QString& preview) {
        // The suffix includes "bodyPreview=", so a preview one character longer or shorter than
        // 512 wouldn't match.
        return std::count_if(lines.cbegin(), lines.cend(), [&](const QString& line) {
            return line.startsWith("S3 PUT for ") && line.endsWith(" completed status=200 bodyPreview=" + preview);
        });
    };
    EXPECT_EQ(answered(QString(512, QLatin1Char('x'))), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(answered(QStringLiteral("<non-utf8>")), 1);
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains("secret")) << line.toStdString();
}

TEST(FeedbackSubmissionTest, AnUploadURLThatIsNotHttpsIsRefusedWithoutARequest)
{
    QTemporaryDir folder;
    const QString victim = test::writeTestFile(folder, "victim.txt", "keep me");
    const QString file = test::writeTestFile(folder, "note.txt", "overwrite?");
    // QNetworkAccessManager also handles file URLs, where a PUT writes to the local file. Without
    // the check, the first URL would replace the victim's text with that of the note.
    for (const QString& url : {QUrl::fromLocalFile(victim).toString(), QStringLiteral("http://storage.example/put"),
                               QStringLiteral("not a url")}) {
        Harness harness({uploadsAnswer({{"note.txt", url}})});
        ASSERT_TRUE(harness.runToEnd({FeedbackCategory::bug, "x", {{file}}}));
        ASSERT_TRUE(harness.controller.error()) << url.toStdString();
        // A URL that can't be used is reported like one that wasn't returned, and at once: the
        // clock has recorded no wait.
        EXPECT_EQ(harness.controller.error()->kind, Kind::missingPresignedURL) << url.toStdString();
        EXPECT_TRUE(harness.clock.waits.isEmpty());
    }
    QFile kept(victim);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep me");
}

TEST(FeedbackSubmissionTest, AMissingUploadURLFailsAfterTheEarlierUploadsEnd)
{
    FakeHttpServer storage({"200"});
    QTemporaryDir folder;
    const QString a = test::writeTestFile(folder, "a.txt", "aaaa");
    const QString b = test::writeTestFile(folder, "b.txt", "bb");
    // The answer has a URL for a.txt but none for b.txt, so the run can't complete.
    Harness harness({uploadsAnswer({{"a.txt", storage.url("/a").toString()}})});
    ASSERT_TRUE(harness.runToEnd({FeedbackCategory::bug, "x", {{a}, {b}}}));
    ASSERT_TRUE(harness.controller.error());
    EXPECT_EQ(harness.controller.error()->kind, Kind::missingPresignedURL);
    EXPECT_EQ(harness.controller.error()->filename, "b.txt");
    // The first file did reach the storage although the run as a whole failed.
    EXPECT_EQ(storage.requests(1).size(), 1);
}

TEST(FeedbackSubmissionTest, ACancelledRunSaysNothingMore)
{
    Harness harness({"503"});
    harness.controller.submit({FeedbackCategory::bug, "x", {}});
    // No events are processed between submit and cancel, so the 503 can't have been handled yet
    // when the run is stopped.
    harness.controller.cancel();
    ASSERT_EQ(harness.server.requests(1).size(), 1);
    // Gives the 503 time to come back; a cancelled run must neither change phase nor schedule a
    // retry because of it.
    test::processEventsFor(200);
    // Stopped, not still sending: nothing asks about an upload that no longer runs.
    EXPECT_EQ(harness.controller.phase(), Phase::idle);
    EXPECT_EQ(harness.phases, (QList<Phase>{Phase::sending, Phase::idle}));
    EXPECT_TRUE(harness.clock.waits.isEmpty());
}

} // namespace
} // namespace vorn

namespace vorn {
namespace {

TEST(FeedbackAPIClientTest, AFileThatShrankOrWentAfterSubmitIsNotUploaded)
{
    FakeHttpServer storage;
    QNetworkAccessManager network;
    const FeedbackAPIClient client(storage.url("/"), network);
    QTemporaryDir folder;
    const QString path = test::writeTestFile(folder, "grow.txt", "0123456789");
    // The size of ten bytes is fixed here, and the uploads below are held to it whatever happens
    // to the file later.
    const auto prepared = std::get<QList<PreparedAttachment>>(prepareAttachments({{path}})).at(0);
    const PresignedUpload upload{"grow.txt", "k", storage.url("/put").toString(), 60};

    test::writeTestFile(folder, "grow.txt", "0123");
    // Four bytes are left of the ten announced, so the call returns an error at once and no upload
    // object is created.
    auto shrunk = client.startUpload(prepared, upload, nullptr);
    ASSERT_TRUE(std::holds_alternative<FeedbackAPIError>(shrunk));
    EXPECT_EQ(std::get<FeedbackAPIError>(shrunk).kind, FeedbackAPIError::Kind::attachmentFileUnreadable);
    QFile::remove(path);
    EXPECT_TRUE(std::holds_alternative<FeedbackAPIError>(client.startUpload(prepared, upload, nullptr)));

    // A file that grew sends exactly the bytes announced at Submit.
    test::writeTestFile(folder, "grow.txt", "0123456789 and more written later");
    auto started = client.startUpload(prepared, upload, nullptr);
    ASSERT_TRUE(std::holds_alternative<FeedbackUpload*>(started));
    // No parent was passed, so the test owns the started upload and must delete it.
    std::unique_ptr<FeedbackUpload> running(std::get<FeedbackUpload*>(started));
    // The outer optional tells whether finished was emitted; the inner one holds the error and is
    // empty after a success.
    std::optional<std::optional<FeedbackAPIError>> outcome;
    QObject::connect(running.get(), &FeedbackUpload::finished, [&](auto error) { outcome = error; });
    ASSERT_TRUE(test::processEventsUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(outcome->has_value());
    EXPECT_EQ(storage.requests(1).at(0).body, "0123456789");

    // A file that shrinks while it is sent fails its upload, never sending less as if whole.
    test::writeTestFile(folder, "grow.txt", "0123");
    // Built directly, which bypasses the size check in startUpload: the upload itself has to
    // notice that the file ends after four of its ten bytes.
    FeedbackUpload cut(storage.url("/put").toString(), path, prepared.size, prepared.contentType, prepared.filename);
    // The outcome of the previous upload would otherwise satisfy the wait below before this one
    // had ended.
    outcome.reset();
    QObject::connect(&cut, &FeedbackUpload::finished, [&](auto error) { outcome = error; });
    ASSERT_TRUE(test::processEventsUntil([&] { return outcome.has_value(); }));
    ASSERT_TRUE(outcome->has_value());
    EXPECT_EQ((*outcome)->kind, FeedbackAPIError::Kind::attachmentFileUnreadable);
    EXPECT_EQ((*outcome)->filename, "grow.txt");
}

} // namespace
} // namespace vorn
