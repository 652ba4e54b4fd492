// The connector's listings against the fake S3: what one folder level
// shows (folders, files, markers, the names of odd keys), paging with a
// continuation token, listings of a whole prefix, and the bucket listing
// with its region lookups.

#include "VornFileProvider/Log.h"
#include "VornFileProvider/S3Connector.h"

#include "VornTrevani/TestSupport/TestSupport.h"

#include "CVornCore/Connectors/S3Storage.h"

#include "TestServers.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

#include <sstream>

using namespace vorn::fp;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using vorntest::AwsFakeServer;

namespace {

// The secret is a parameter so that a test can have the server refuse the keys; the default is the
// one it accepts.
S3Connector connectorOf(const AwsFakeServer& server, const std::string& secret = AwsFakeServer::secretKey)
{
    return S3Connector(AwsFakeServer::account, AwsFakeServer::accessKeyId, secret, std::nullopt, AWSRegion::usEast1,
        server.url());
}

// The fake with one bucket "b" whose objects are kept at their exact keys
// ("/x", "///" and "photos/" beside "photos/a.jpg" alike).
std::unique_ptr<AwsFakeServer> fakeWithBucket(const nlohmann::json& extra = nlohmann::json::object())
{
    // The extra braces around the bucket make an array holding one object.
    nlohmann::json config = {{"s3Layout", "keys"}, {"catalogs", nlohmann::json::object()},
        {"workgroups", nlohmann::json::array()}, {"buckets", {{{"name", "b"}, {"region", "us-east-1"}}}}};
    // The merge works on top-level keys: an extra "buckets" would replace the list with "b" in it,
    // not add to it.
    config.update(extra);
    return std::make_unique<AwsFakeServer>(config.dump());
}

void put(const AwsFakeServer& server, const std::string& key, size_t bytes)
{
    // Objects are written with a separate storage client, so the connector under test takes no
    // part in preparing what it lists. The byte count sets the size a listing shows, and 0 makes
    // an empty marker.
    const cvorn::S3Storage storage({AwsFakeServer::accessKeyId, AwsFakeServer::secretKey, {}}, server.url(), "us-east-1");
    (void)storage.putObject("b", key, std::string(bytes, 'x'));
}

// "folder <name> <key>" or "file <name> <key> <size or ->": what a listing
// entry is, in one line a failing test prints whole.
std::string entryOf(const S3Object& object)
{
    std::ostringstream line;
    line << objectTypeText(object.type) << " " << object.name << " " << object.key;
    // A folder's line leaves out the size even if the object has one, so tests that care about it
    // check the field themselves. For a file, "-" stands for a missing size and can't be mistaken
    // for 0.
    if (!object.isFolder())
        line << " " << (object.size ? std::to_string(*object.size) : std::string("-"));
    return line.str();
}

std::vector<std::string> entriesOf(const std::vector<S3Object>& objects)
{
    std::vector<std::string> entries;
    for (const S3Object& object : objects)
        entries.push_back(entryOf(object));
    return entries;
}

// What every entry of a listing of "b" carries besides its name and key.
void expectListedByTheConnector(const std::vector<S3Object>& objects)
{
    for (const S3Object& object : objects) {
        SCOPED_TRACE(object.key);
        EXPECT_EQ(object.bucket, "b");
        EXPECT_EQ(object.accountId, int64_t(AwsFakeServer::account));
        EXPECT_EQ(object.region, AWSRegion::usEast1);
        if (object.isFolder()) {
            // One of the three being set is enough to fail.
            EXPECT_FALSE(object.eTag || object.size || object.lastModified) << "a folder of a listing has no state";
        } else {
            // Stops before the next line dereferences an empty optional. It leaves this helper,
            // not the calling test. The size isn't checked here because one case lists a file
            // without it.
            ASSERT_TRUE(object.eTag);
            EXPECT_TRUE(object.eTag->starts_with('"') && object.eTag->ends_with('"')) << "the ETag as S3 sent it";
            EXPECT_TRUE(object.lastModified);
        }
    }
}

int linesEqualTo(const std::string& log, const std::string& wanted)
{
    std::istringstream lines(log);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line == wanted;
    return count;
}

// ---- one folder level ----

struct LevelCase {
    const char* name;
    std::vector<std::pair<std::string, size_t>> objects; // key, bytes
    // These keys must also be among the objects; the fake stores them as usual and leaves the size
    // out of its listing.
    std::vector<std::string> sizeless;                   // listed without their Size
    std::string prefix;
    // Compared in order, folders first and then files, each line in the form that entryOf writes.
    std::vector<std::string> shown;
};

void PrintTo(const LevelCase& level, std::ostream* out) { *out << level.name; }

class FolderLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(FolderLevel, ShowsItsFoldersThenItsFiles)
{
    const LevelCase& level = GetParam();
    const auto server = fakeWithBucket({{"sizeless", level.sizeless}});
    for (const auto& [key, bytes] : level.objects)
        put(*server, key, bytes);
    const S3Connector connector = connectorOf(*server);

    // A limit of 1000 is far above what a case stores, so everything fits on one page and no token
    // may come back.
    const auto [objects, next] = connector.listItems("b", level.prefix, std::nullopt, 1000);
    EXPECT_THAT(entriesOf(objects), ElementsAreArray(level.shown));
    EXPECT_FALSE(next);
    expectListedByTheConnector(objects);
    // Runs the same level through the call that follows pages by itself; both ways have to give
    // identical entries in the same order.
    EXPECT_THAT(entriesOf(connector.listTree("b", level.prefix).objects), ElementsAreArray(level.shown))
        << "the whole level maps its pages as one page does";
}

// A folder's own marker is dropped when it is empty or has no size: "photos/" with 0 bytes
// vanishes, with 7 bytes it shows as "%2F". An ordinary file is kept even without a size. For the
// prefix "photos", the key "photos/a.jpg" falls under "photos/", which is the prefix's own folder,
// so "photos.txt" is all that remains.
INSTANTIATE_TEST_SUITE_P(Listings, FolderLevel,
    ::testing::Values(
        LevelCase{"TheTopLevel", {{"a/1.txt", 1}, {"b/2.txt", 1}, {"x.txt", 3}}, {}, "",
            {"folder a a/", "folder b b/", "file x.txt x.txt 3"}},
        LevelCase{"AFolderWithItsOwnMarker", {{"photos/", 0}, {"photos/2024/x.jpg", 1}, {"photos/a.jpg", 2}}, {},
            "photos/", {"folder 2024 photos/2024/", "file a.jpg photos/a.jpg 2"}},
        // A marker that holds data is shown inside its folder under a name
        // no other key can have, so its bytes are never hidden from the
        // user who deletes the folder with it.
        LevelCase{"AnOwnMarkerHoldingDataShowsInsideItsFolder", {{"photos/", 7}, {"photos/a.jpg", 2}}, {}, "photos/",
            {"file %2F photos/ 7", "file a.jpg photos/a.jpg 2"}},
        LevelCase{"APrefixWithoutItsSlashMakesNoFolderOfItself", {{"photos/a.jpg", 1}, {"photos.txt", 1}}, {},
            "photos", {"file photos.txt photos.txt 1"}},
        // The empty segment of "/x.txt" is a folder of its own, shown as
        // "%", so that the object is reachable at all.
        LevelCase{"AKeyStartingWithASlashIsInTheEmptyNamedFolder", {{"/x.txt", 1}, {"y.txt", 1}}, {}, "",
            {"folder % /", "file y.txt y.txt 1"}},
        LevelCase{"AMarkerWithoutSizeIsSkippedAndAFileWithoutSizeKept", {{"m/", 0}, {"m/f.txt", 1}, {"m/g.txt", 4}},
            {"m/", "m/f.txt"}, "m/", {"file f.txt m/f.txt -", "file g.txt m/g.txt 4"}},
        LevelCase{"AnEmptyFolder", {{"e/", 0}}, {}, "e/", {}}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

// The rules for the name of a folder a CommonPrefix makes, by themselves.
TEST(FolderNames, AreTheFirstSegmentAfterTheListingPrefix)
{
    EXPECT_EQ(folderNameOf("a/", ""), "a");
    EXPECT_EQ(folderNameOf("photos/2024/", "photos/"), "2024");
    // Removing the prefix leaves "/", as it does for "a//" under "a/" further down, yet the
    // results differ. Here the prefix lacks its final slash, so the slash merely completes it;
    // there the prefix is already complete, and the slash closes an empty segment, named "%".
    EXPECT_EQ(folderNameOf("photos/", "photos"), std::nullopt) << "the prefix's own folder";
    // The prefix is compared as text, not as a path: "photos2/" without "photos" leaves "2/",
    // hence the name "2".
    EXPECT_EQ(folderNameOf("photos2/", "photos"), "2");
    // What is left is "//", which holds no segment with any text, so there is no name to give.
    EXPECT_EQ(folderNameOf("photos//", "photos"), std::nullopt);
    EXPECT_EQ(folderNameOf("photos/x/", "photos"), "x") << "the first non-empty segment of the rest";
    EXPECT_EQ(folderNameOf("other/deep/", "photos/"), "deep") << "a prefix that is not the listing's: its last segment";
    EXPECT_EQ(folderNameOf("/", ""), "%") << "the empty segment has a name of its own";
    EXPECT_EQ(folderNameOf("a//", "a/"), "%");
    // A file system reads ".." as the parent folder, so the dots are escaped to make it an
    // ordinary name.
    EXPECT_EQ(folderNameOf("../", ""), "%2E%2E");
    EXPECT_EQ(folderNameOf("", ""), std::nullopt);
}

// ---- paging ----

TEST(FolderPages, ContinueWhereTheLastOneEndedUntilNoTokenIsLeft)
{
    // Five keys at two per page make pages of 2, 2 and 1, so the loop sees a first, a middle and a
    // last page.
    const auto server = fakeWithBucket({{"s3PageSize", 2}});
    for (const char* key : {"p/f1.txt", "p/f2.txt", "p/f3.txt", "p/f4.txt", "p/f5.txt"})
        put(*server, key, 1);
    const S3Connector connector = connectorOf(*server);

    std::vector<std::vector<std::string>> pages;
    std::optional<std::string> token;
    // The first request has no token. The limit of 10 pages ends the loop even if tokens keep
    // coming.
    do {
        auto [objects, next] = connector.listItems("b", "p/", token, 2);
        pages.push_back(entriesOf(objects));
        // Holds on the first page too: no token was sent, and since more keys follow, one has to
        // come back. On the last page it is the other way round. A repeated token would fetch the
        // same page again.
        ASSERT_NE(next, token) << "a page never hands out the token it was asked with";
        token = std::move(next);
    } while (token && pages.size() < 10);
    EXPECT_THAT(pages, ElementsAre(ElementsAre("file f1.txt p/f1.txt 1", "file f2.txt p/f2.txt 1"),
                           ElementsAre("file f3.txt p/f3.txt 1", "file f4.txt p/f4.txt 1"),
                           ElementsAre("file f5.txt p/f5.txt 1")));
    EXPECT_EQ(server->requestsLog().find("max-keys=2") == std::string::npos, false) << "the page size is asked for";
    // No page size is passed here, so all five keys arrive only if the call follows the tokens of
    // the fake's short pages.
    EXPECT_EQ(connector.listTree("b", "p/").objects.size(), 5u) << "the whole level follows every page";
}

// ---- a whole prefix ----

TEST(PrefixListings, HoldEveryKeyUnderThePrefixMarkersIncluded)
{
    const auto server = fakeWithBucket();
    for (const auto& [key, bytes] : std::vector<std::pair<std::string, size_t>>{
             {"a/", 0}, {"a/b/", 0}, {"a/b/c.txt", 3}, {"ab.txt", 1}, {"///", 0}})
        put(*server, key, bytes);
    const S3Connector connector = connectorOf(*server);

    const std::vector<S3Object> underA = connector.listAllObjects("b", "a/");
    // Unlike a folder level, this listing goes down through all depths and shows the empty marker
    // "a/" itself. "ab.txt" is absent because it doesn't start with "a/".
    EXPECT_THAT(entriesOf(underA), ElementsAre("folder a a/", "folder b a/b/", "file c.txt a/b/c.txt 3"));
    for (const S3Object& object : underA) {
        EXPECT_EQ(object.bucket, "b");
        EXPECT_EQ(object.accountId, int64_t(AwsFakeServer::account));
        // Here a folder is a real key with an ETag and a size, whereas a folder of a level listing
        // stands for a shared prefix and has neither.
        EXPECT_TRUE(object.eTag && object.size) << object.key << ": a listed key keeps its state, folder or not";
    }
    // The two spaces in the first line enclose an empty name: "///" isn't given the "%" of a level
    // listing. Entries follow the byte order of their keys, with no folders-first rule. The slash
    // sorts before letters, so "///" leads and "a/b/c.txt" comes before "ab.txt".
    EXPECT_THAT(entriesOf(connector.listAllObjects("b", "")),
        ElementsAre("folder  ///", "folder a a/", "folder b a/b/", "file c.txt a/b/c.txt 3", "file ab.txt ab.txt 1"));
}

// ---- buckets ----

TEST(BucketListing, LooksUpAtMostAHundredRegionsAtOnceAndKeepsTheListsOrder)
{
    static const char* regions[] = {"eu-west-1", "us-west-2", "ap-southeast-7", "us-east-1", "mx-central-1"};
    nlohmann::json buckets = nlohmann::json::array();
    std::vector<std::pair<std::string, std::string>> expected; // name, region code
    for (int i = 0; i < 250; ++i) {
        char name[32];
        // Padding to three digits makes the order of the names the same as the order of the
        // numbers.
        std::snprintf(name, sizeof name, "bucket-%03d", i);
        nlohmann::json bucket = {{"name", name}, {"region", regions[i % 5]}};
        // One bucket alone gets an ARN, so the check below covers both a value that is passed on
        // and one that stays empty.
        if (i == 7)
            bucket["arn"] = "arn:aws:s3:::bucket-007";
        buckets.push_back(bucket);
        // The lookup for bucket-001 is made to fail, so us-east-1 is expected although the fake
        // holds us-west-2 for it (1 % 5 = 1).
        expected.emplace_back(name, i == 1 ? "us-east-1" : regions[i % 5]);
        // An entry without a name goes in between 120 and 121 and isn't added to expected: it has
        // to be skipped without shifting its neighbours.
        if (i == 120)
            buckets.push_back({{"name", "no-name"}, {"region", "eu-west-1"}, {"nameless", true}});
    }
    // bucket-000's lookup is answered only after all others: looked up as a
    // window that slides, the others go on while it waits; in batches, its
    // batch would wait for it.
    AwsFakeServer server(nlohmann::json({{"catalogs", nlohmann::json::object()}, {"workgroups", nlohmann::json::array()},
        {"buckets", buckets}, {"regionLookups", {{"window", 100}, {"hold", "bucket-000"}, {"fail", {"bucket-001"}}}}})
            .dump());
    const S3Connector connector = connectorOf(server);

    const std::vector<Bucket> listed = connector.listBuckets();

    std::vector<std::pair<std::string, std::string>> got;
    for (const Bucket& bucket : listed)
        got.emplace_back(bucket.name, std::string(regionCode(bucket.region)));
    // The lookup of bucket-000 ends last, yet the bucket has to come first, so results can't
    // simply be appended as they arrive.
    EXPECT_EQ(got, expected) << "every named bucket, in the order S3 lists them; a failed lookup is us-east-1";
    for (const Bucket& bucket : listed) {
        EXPECT_EQ(bucket.accountId, int64_t(AwsFakeServer::account));
        EXPECT_FALSE(bucket.isPublic);
        EXPECT_EQ(bucket.creationDate, parseServiceTime("2024-01-01T00:00:00.000Z"));
        EXPECT_EQ(bucket.arn, bucket.name == "bucket-007" ? std::optional<std::string>("arn:aws:s3:::bucket-007") : std::nullopt);
    }

    // Read after listBuckets has returned, when the lookups are over and the fake's figures are
    // final.
    const nlohmann::json lookups = nlohmann::json::parse(vorntest::readFile(server.file("region-lookups.json")));
    EXPECT_LE(lookups["maximum"].get<int>(), 100) << lookups.dump();
    // The list holds 251 entries; the nameless one must not cause a lookup.
    EXPECT_EQ(lookups["started"].get<int>(), 250) << "one lookup per named bucket";
    EXPECT_EQ(lookups["held"], "after the others") << "a slow lookup held up the ones after it: " << lookups.dump();
    EXPECT_EQ(linesEqualTo(server.requestsLog(), "GET /"), 1) << "one ListBuckets, with no parameters:\n"
                                                              << server.requestsLog();
}

TEST(BucketListing, AFailedListingIsLoggedAndFailsTheCall)
{
    AwsFakeServer server(R"({"catalogs": {}, "workgroups": [], "buckets": [{"name": "b", "region": "us-east-1"}]})");
    const S3Connector connector = connectorOf(server, "not-the-secret");
    // Capturing starts just before the call, so the single message expected below can only come
    // from the listing.
    vorn::test::CapturedMessages captured("com.vorntrevani.macos.VornFileProvider");
    try {
        (void)connector.listBuckets();
        FAIL() << "refused keys list nothing";
    } catch (const std::exception& failure) {
        // Exactly one message is allowed, and it has to carry the same text as the exception that
        // reaches the caller.
        EXPECT_THAT(captured.messages(), ElementsAre(QStringLiteral("[Vorn] Failed to list buckets: ") + QString::fromUtf8(failure.what())));
        EXPECT_THAT(failure.what(), ::testing::HasSubstr("SignatureDoesNotMatch"));
    }
    // Regions are asked for with HEAD requests, and these may start only once the list of buckets
    // is there.
    EXPECT_EQ(server.requestsLog().find("HEAD"), std::string::npos) << "no region is looked up";
}

// The debug lines of the file system's log, while it lives (they are off
// unless a logging rule turns them on).
class DebugLines {
public:
    DebugLines()
    {
        // The rules belong to the whole process, and setting them replaces those set this way
        // before. The member below is constructed before this body runs, so capturing is already
        // active when the debug lines are turned on.
        QLoggingCategory::setFilterRules(QString::fromLatin1(lcExtension().categoryName()) + QStringLiteral(".debug=true"));
    }
    // Clears the rules instead of restoring earlier ones, so two of these objects must not
    // overlap: the end of one would silence the other.
    ~DebugLines() { QLoggingCategory::setFilterRules({}); }
    // A copy would clear the rules when destroyed while the first object still relies on them.
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;

    [[nodiscard]] QStringList lines() const { return m_captured.messages(); }

private:
    vorn::test::CapturedMessages m_captured{"com.vorntrevani.macos.VornFileProvider"};
};

// The anonymous region lookup: whatever the status of the answer, its
// header is the region; an answer without one is simply none; only a
// request that got no answer is logged, with its reason.
TEST(BucketRegionLookup, AnswersTheHeaderAndLogsOnlyARequestThatFailed)
{
    AwsFakeServer server(R"({"catalogs": {}, "workgroups": [],
        "buckets": [{"name": "private-eu", "region": "eu-west-1"}, {"name": "gov", "region": "us-gov-west-1"}]})");
    {
        // The inner block ends this object before the next one is created further down, which
        // keeps their rules apart and starts the second part with no captured lines.
        DebugLines log;
        EXPECT_EQ(S3Connector::bucketRegion(server.url(), "private-eu"), std::optional<std::string>("eu-west-1"))
            << "a private bucket's 403 names its region too";
        EXPECT_EQ(S3Connector::bucketRegion(server.url(), "gov"), std::optional<std::string>("us-gov-west-1"))
            << "a region of no table is answered as it came";
        // The lookup itself hands out the header's text unchanged; falling back to a known region
        // is a separate step for the caller.
        EXPECT_EQ(regionOrDefault("us-gov-west-1"), AWSRegion::usEast1) << "which the callers take as us-east-1";
        // An unknown bucket gives the same empty result as a failed request; the difference shows
        // in the log alone, which stays empty here.
        EXPECT_EQ(S3Connector::bucketRegion(server.url(), "no-such-bucket"), std::nullopt);
        EXPECT_EQ(S3Connector::bucketRegion(server.url(), "no bucket/name"), std::nullopt);
        EXPECT_THAT(log.lines(), ::testing::IsEmpty()) << "an answer without a region is no failure";
    }
    EXPECT_EQ(server.requestsLog().find("no bucket"), std::string::npos) << "a name no address holds is not sent:\n"
                                                                       << server.requestsLog();

    DebugLines log;
    // Relies on nothing listening at this local port, so the request ends without an answer.
    const std::string unreachable = "http://127.0.0.1:9";
    EXPECT_EQ(S3Connector::bucketRegion(unreachable, "private-eu"), std::nullopt);
    const QStringList lines = log.lines();
    // Has to stop the test on failure, because front() on an empty list is undefined.
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    const QString prefix = QStringLiteral("[Vorn] No region found for bucket private-eu: ");
    EXPECT_TRUE(lines.front().startsWith(prefix)) << lines.front().toStdString();
    // Checks that some text follows the prefix without fixing its wording.
    EXPECT_GT(lines.front().size(), prefix.size()) << "the request's error follows";
    EXPECT_FALSE(lines.front().contains(u"named none")) << lines.front().toStdString();
}

} // namespace
