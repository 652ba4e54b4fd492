// The descriptions remembered for every frame of the same content: what a
// save keeps, what a new frame receives, the key they are kept under, and
// the documents that tell the store of their changes.

#include "DocumentTestSupport.h"

#include "VornTrevani/Dictionary/DictionaryDefaultsStore.h"
#include "VornTrevani/Dictionary/FrameDictionaries.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Platform/SqliteStatement.h"

#include <VornCore/Foundation/Json.h>
#include <VornCore/Transforms/AnyTransform.h>
#include <VornCore/Transforms/TrimTransform.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// The third member stays empty and the source falls back to user, so a test names a source only
// where the outcome depends on it, as with the llm entry below.
DescriptionEntry described(DescriptionEntryType type, std::string text, DescriptionSource source = DescriptionSource::user)
{
    return {std::move(type), std::move(text), {}, source};
}

// Members are built in declaration order and destroyed in reverse. The path needs the folder, and
// the store's callback writes to the list of reports, so the store has to stay last: first to go,
// while folder and list still exist.
struct StoreFixture {
    QTemporaryDir folder;
    // The two subfolders are not there in a fresh temporary folder, so opening the store also has
    // to create them.
    QString path = folder.filePath(QStringLiteral("data/vorn-trevani/DictionaryDefaults.sqlite"));
    std::vector<QString> reports;
    DictionaryDefaultsStore store{path, [this](const QString& message) { reports.push_back(message); }};

    // A row written by another program: any kind, any name.
    void insertRaw(int64_t hash, const char* kind, const char* name, const char* text)
    {
        // A second connection to the same file, past the store's own saving rules. The table must
        // exist already, which holds because the store was built together with the fixture.
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &database), SQLITE_OK);
        sqlite::Statement insert(database,
            QStringLiteral("INSERT INTO DictionaryDefaultRecord (contentHash, rawKind, columnName, text) VALUES (?1, ?2, ?3, ?4)"));
        insert.bindInteger(1, hash);
        // A null pointer becomes NULL while "" stays an empty text. The merge cases need the
        // difference: a frame row has no name at all, a nameless column has an empty one.
        kind ? insert.bindText(2, QString::fromUtf8(kind)) : insert.bindNull(2);
        name ? insert.bindText(3, QString::fromUtf8(name)) : insert.bindNull(3);
        insert.bindText(4, QString::fromUtf8(text));
        // An insert yields no rows, so one step ends with SQLITE_DONE; a broken constraint would
        // give another code and fail here.
        EXPECT_EQ(insert.step(), SQLITE_DONE);
        sqlite3_close(database);
    }
};

std::map<std::string, std::string> remembered(const DictionaryDefaultsStore& store, uint64_t hash)
{
    std::map<std::string, std::string> out;
    for (const DictionaryDefaultRecord& record : store.records(hash))
        out[(record.kind() == DictionaryDefaultRecord::Kind::frame ? "frame:" : "column:") + record.columnName.value_or("")]
            = record.text.value_or("<none>") + "/" + record.rawSource.value_or("-");
    return out;
}

} // namespace

TEST(DictionaryDefaultsStore, ASaveKeepsExactlyTheNonBlankDescriptionsOfTheContentHash)
{
    StoreFixture fixture;
    ASSERT_TRUE(fixture.store.isAvailable()) << "the folder is made";
    auto parent = std::make_shared<FrameDictionary>();
    // Only the parent describes "region", so its row in the result proves that a save also walks
    // up to the parent's entries.
    parent->entries = {described(DescriptionEntryType::column("region"), "From the parent")};
    FrameDictionary dictionary;
    // One entry for each rule: outer spaces that must survive, a source other than user, and a
    // text of nothing but whitespace that must leave no row.
    dictionary.entries = {described(DescriptionEntryType::frame(), "  Orders  "),
        described(DescriptionEntryType::column("total"), "Sum", DescriptionSource::llm),
        described(DescriptionEntryType::column("blank"), " \n ")};
    dictionary.parent = parent;
    fixture.store.saveEntries(dictionary, 7, "orders");
    EXPECT_EQ(remembered(fixture.store, 7), (std::map<std::string, std::string>{{"frame:", "  Orders  /user"},
                                                {"column:total", "Sum/llm"}, {"column:region", "From the parent/user"}}))
        << "the text is kept as written; blank ones are not remembered";
    // Nothing was saved under 8, so rows of hash 7 must not show up there.
    EXPECT_TRUE(remembered(fixture.store, 8).empty());

    // Cleared and changed descriptions: one row per key, the cleared gone.
    dictionary.parent.reset();
    // With the parent gone, "region" must vanish as well: a save replaces what the hash held and
    // does not add to it. Of three rows only "total" remains, with its new text and source.
    dictionary.setDescription(DescriptionEntryType::column("total"), "Total", DescriptionSource::user);
    dictionary.setDescription(DescriptionEntryType::frame(), std::nullopt, DescriptionSource::user);
    fixture.store.saveEntries(dictionary, 7, "orders");
    EXPECT_EQ(remembered(fixture.store, 7), (std::map<std::string, std::string>{{"column:total", "Total/user"}}));

    // The hash's bits survive as a signed integer.
    fixture.store.saveEntries(dictionary, 0xFFFFFFFFFFFFFFF0ull, "orders");
    // As a signed 64-bit integer, which is what SQLite stores, this value is -16. Reading it back
    // by the unsigned value must find the same row, the one description the dictionary still has.
    EXPECT_EQ(remembered(fixture.store, 0xFFFFFFFFFFFFFFF0ull).size(), 1u);
    EXPECT_TRUE(fixture.reports.empty());
}

// One stored row, what the frame had before and what it must have afterwards. GoogleTest finds
// PrintTo through the type's namespace and so reports a failing case by its name, not by its
// bytes.
struct MergeCase {
    const char* name;
    // The stored row (kind, column name, text); a null kind or name is NULL.
    const char* kind;
    const char* column;
    const char* text;
    // What the new frame's dictionary holds before ("" none).
    const char* before;
    // The new frame's entries after, as "key=text|…" ("" for no dictionary).
    const char* after;
    friend void PrintTo(const MergeCase& row, std::ostream* out) { *out << row.name; }
};

class DictionaryDefaultsMerge : public ::testing::TestWithParam<MergeCase> {};

// The rules by which remembered descriptions reach a new frame.
TEST_P(DictionaryDefaultsMerge, ANewFrameTakesWhatItLacks)
{
    const MergeCase& row = GetParam();
    StoreFixture fixture;
    auto frame = DataFrame::make(nullptr, flowFrame("orders"));
    // The row is stored under the frame's own hash, cast to signed as in the table; under any
    // other hash applyDefaults would find nothing and the cases would test no rule.
    const uint64_t hash = frame->flowDataFrame()->contentHash();
    fixture.insertRaw(static_cast<int64_t>(hash), row.kind, row.column, row.text);
    // An empty string means that no dictionary is stored at all. A single space passes this check,
    // so the frame then owns a blank description, which the last case needs.
    if (*row.before) {
        FrameDictionary own;
        // The frame's own entry is for "total" in every case, so a row meant to compete with it
        // must name that column.
        own.entries = {described(DescriptionEntryType::column("total"), row.before)};
        storeFrameDictionary(*frame, own);
    }
    fixture.store.applyDefaults(*frame);
    std::string after;
    if (const std::optional<FrameDictionary> dictionary = readFrameDictionary(*frame))
        for (const DescriptionEntry& entry : dictionary->entries)
            after += (after.empty() ? "" : "|") + entry.type.identity() + "=" + entry.description.value_or("<none>");
    EXPECT_EQ(after, row.after);
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores. In the row of kind "table" the result is still "total=Sum", since a kind other than
// frame is read as a column.
INSTANTIATE_TEST_SUITE_P(Rules, DictionaryDefaultsMerge,
    ::testing::Values(MergeCase{"AColumnDescription", "column", "total", "Sum", "", "total=Sum"},
        MergeCase{"AColumnTheFrameLacksStillComes", "column", "gone", "Old", "", "gone=Old"},
        MergeCase{"WhitespaceIsNeverApplied", "column", "total", "  \n", "", ""},
        MergeCase{"AFrameDescriptionWithoutAName", "frame", nullptr, "Orders", "", "frame=Orders"},
        MergeCase{"AColumnWithoutANameIsNot", "column", "", "Nameless", "", ""},
        MergeCase{"AnUnknownKindCountsAsAColumn", "table", "total", "Sum", "", "total=Sum"},
        MergeCase{"AnOwnDescriptionIsNeverOverwritten", "column", "total", "Sum", "Mine", "total=Mine"},
        MergeCase{"ABlankOwnOneGivesWay", "column", "total", "Sum", " ", "total=Sum"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DictionaryDefaultsStore, DocumentsRememberForFramesOfTheSameContentMadeLater)
{
    StoreFixture fixture;
    RecordingEnvironment environment;
    DocumentServices services = environment.services();
    services.makeFrameController = stubFrameControllers();
    // Both documents fill their new frames from this one store. The lambda refers to the fixture,
    // which is declared before them and therefore outlives them.
    services.applyDictionaryDefaults = [&](DataFrame& frame) { fixture.store.applyDefaults(frame); };
    const DocumentFeatures features{{}, {fixture.store.managerType()}};
    Document first(services, features);
    Document second(services, features);

    const auto original = first.itemsManager()->createFrame(localSource("/data/orders.csv"));
    first.itemsManager()->addItem({original}, false);
    // Made while the store is still empty, so it gets no dictionary; the later check relies on
    // that to show that remembering does not reach back to existing frames.
    const auto madeBefore = second.itemsManager()->createFrame(localSource("/data/orders.csv"));
    second.itemsManager()->addItem({madeBefore}, false);

    setFrameDescription(*original, DescriptionEntryType::column("total"), "Before observing", DescriptionSource::user);
    EXPECT_TRUE(remembered(fixture.store, original->flowDataFrame()->contentHash()).empty())
        << "nothing is remembered before the store observes";
    fixture.store.startObserving();
    setFrameDescription(*original, DescriptionEntryType::column("total"), "The sum", DescriptionSource::user);

    // It reads the same file as the original and so shares its content hash. "The sum" has
    // travelled from an edit in the first document through the store to a new frame in the second.
    const auto madeAfter = second.itemsManager()->createFrame(localSource("/data/orders.csv"));
    ASSERT_TRUE(readFrameDictionary(*madeAfter));
    EXPECT_EQ(readFrameDictionary(*madeAfter)->entry("total")->description, "The sum");
    EXPECT_FALSE(readFrameDictionary(*madeBefore)) << "a frame made earlier is left alone";

    // Another content: its own hash, nothing remembered.
    const auto trimmed = second.itemsManager()->createFrame(localSource("/data/orders.csv"));
    // A transform counts as part of the content: the file is the same, yet the hash now differs
    // from the original's.
    trimmed->flowDataFrame()->setTransforms({AnyTransform(TrimTransform("total", {}))});
    EXPECT_NE(trimmed->flowDataFrame()->contentHash(), original->flowDataFrame()->contentHash());

    // A frame without a dictionary announcing a change stores nothing.
    madeBefore->controller()->announce(FrameChange::dictionary);
    EXPECT_TRUE(remembered(fixture.store, trimmed->flowDataFrame()->contentHash()).empty());
}

TEST(DictionaryDefaultsStore, AStoreThatCannotOpenRemembersNothingAndSaysWhyOnce)
{
    QTemporaryDir folder;
    // A plain file stands where the store needs a folder, so neither the folder nor the database
    // below it can be made.
    QFile blocker(folder.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    std::vector<QString> reports;
    DictionaryDefaultsStore store(folder.filePath(QStringLiteral("file/DictionaryDefaults.sqlite")),
        [&](const QString& message) { reports.push_back(message); });
    EXPECT_FALSE(store.isAvailable());
    ASSERT_EQ(reports.size(), 1u);
    // Saving, applying and reading must all be harmless without a database: callers need not ask
    // isAvailable first.
    FrameDictionary dictionary;
    dictionary.setDescription(DescriptionEntryType::frame(), "x", DescriptionSource::user);
    store.saveEntries(dictionary, 1, "x");
    auto frame = DataFrame::make(nullptr, flowFrame("orders"));
    store.applyDefaults(*frame);
    EXPECT_TRUE(store.records(1).empty());
    // The frame's dictionary is still null, so not even an empty one was written to it.
    EXPECT_TRUE(frame->frameDictionary->is_null());
}
