// The source picker without its window: the tiles per export location, the
// remembered choice's keys, the filter, which tiles may be chosen with and
// without connected accounts (and the mounted S3 folder), what the bar under
// the grid says, and what "Connect Account..." asks for.

#include "VornTrevani/Import/ImportSheetRequests.h"
#include "VornTrevani/Import/SourcePicker.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Keeps the items' order and drops nothing, so comparing its result with a list checks which tiles
// there are, how many and in what sequence.
QStringList titles(const std::vector<SourcePickerItem>& items)
{
    QStringList out;
    for (const SourcePickerItem& item : items)
        out.append(rawValue(item.category));
    return out;
}

// One row per export location. An empty location stands for the import, which has no export
// target. The name becomes the end of the generated test's name, so it must be unique and hold
// just letters, digits or underscores.
struct ListCase {
    const char* name;
    std::optional<FlowSourceLocation> location;
    QStringList titles;
    QString key;
};

class SourcePickerItemLists : public ::testing::TestWithParam<ListCase> {};

// The order matters beyond this list: the choosable flags further down are matched to it by
// position, and the test of a stale selection uses index 6, Postgres, as its last tile.
const QStringList importTitles = {"Local", "Amazon S3", "Athena", "BigQuery", "ClickHouse", "MotherDuck", "Postgres"};

} // namespace

TEST_P(SourcePickerItemLists, EachExportLocationOffersItsListAndRemembersUnderItsKey)
{
    const ListCase& c = GetParam();
    // An equal list does not mean a shared key: local and motherduck both offer Local, Amazon S3
    // and MotherDuck, and snowflake and the mixed locations offer the import's seven, yet each
    // location remembers under its own name.
    EXPECT_EQ(titles(sourcePickerItems(c.location)), c.titles);
    EXPECT_EQ(lastSelectedSourceKey(c.location), c.key);
}

INSTANTIATE_TEST_SUITE_P(Locations, SourcePickerItemLists,
    ::testing::Values(ListCase{"import", std::nullopt, importTitles, "lastSelectedSource.import"},
        ListCase{"athena", FlowSourceLocation::athena, {"Local", "Amazon S3", "Athena"}, "lastSelectedSource.athena"},
        ListCase{"local", FlowSourceLocation::local, {"Local", "Amazon S3", "MotherDuck"}, "lastSelectedSource.local"},
        ListCase{"bigQuery", FlowSourceLocation::bigQuery, {"Local", "Amazon S3", "BigQuery"}, "lastSelectedSource.bigQuery"},
        ListCase{"clickhouse", FlowSourceLocation::clickhouse, {"Local", "Amazon S3", "ClickHouse"},
            "lastSelectedSource.clickhouse"},
        ListCase{"motherduck", FlowSourceLocation::motherduck, {"Local", "Amazon S3", "MotherDuck"},
            "lastSelectedSource.motherduck"},
        ListCase{"postgres", FlowSourceLocation::postgres, {"Local", "Amazon S3", "Postgres"}, "lastSelectedSource.postgres"},
        ListCase{"snowflake", FlowSourceLocation::snowflake, importTitles, "lastSelectedSource.snowflake"},
        ListCase{"mixedLocation", FlowSourceLocation::mixedLocation, importTitles, "lastSelectedSource.mixedLocation"},
        ListCase{"mixedInformation", FlowSourceLocation::mixedInformation, importTitles,
            "lastSelectedSource.mixedInformation"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SourceCategory, OnlyTheNineRawValuesReadBackAndEachNamesItsAccount)
{
    // The round trip also shows that no two categories share a raw value; if two did, reading that
    // value back could return just one of them and the other would fail here.
    for (const SourceCategory category : allSourceCategories)
        EXPECT_EQ(sourceCategoryFromRawValue(rawValue(category)), category);
    // Reading is exact: neither the case nor a trailing blank is forgiven, so a stored choice must
    // be written with rawValue to be found again.
    EXPECT_FALSE(sourceCategoryFromRawValue(QStringLiteral("postgres")));
    EXPECT_FALSE(sourceCategoryFromRawValue(QStringLiteral("Local ")));
    EXPECT_EQ(requiredAccountType(SourceCategory::awsS3), AccountType::aws);
    EXPECT_EQ(requiredAccountType(SourceCategory::googleBigQuery), AccountType::google);
    // The two lookups differ on purpose here: Google Cloud Storage requires no account type, yet
    // connecting for it still leads to a Google account. Snowflake has no type to connect at all.
    EXPECT_FALSE(requiredAccountType(SourceCategory::googleCloudStorage));
    EXPECT_EQ(connectAccountType(SourceCategory::googleCloudStorage), AccountType::google);
    EXPECT_FALSE(connectAccountType(SourceCategory::snowflake));
}

TEST(SourceCategory, TheFilterIgnoresCaseAndKeepsBlanks)
{
    const auto items = sourcePickerItems(std::nullopt);
    EXPECT_EQ(titles(filterSourceItems(items, QStringLiteral("big"))), QStringList{"BigQuery"});
    EXPECT_EQ(titles(filterSourceItems(items, QStringLiteral("s3"))), QStringList{"Amazon S3"});
    // A match may sit anywhere in the title: "a" finds Local by its fourth letter, while BigQuery,
    // ClickHouse, MotherDuck and Postgres contain none and drop out. The matches keep the list's
    // order.
    EXPECT_EQ(titles(filterSourceItems(items, QStringLiteral("a"))),
        (QStringList{"Local", "Amazon S3", "Athena"}));
    // The blank is part of the search text. "n s" runs across the gap in "Amazon S3"; with the
    // blank removed it would be "ns", which no title contains.
    EXPECT_EQ(titles(filterSourceItems(items, QStringLiteral("n s"))), QStringList{"Amazon S3"});
    EXPECT_TRUE(filterSourceItems(items, QStringLiteral("xyz")).empty());
    // Compares whole items, not just titles, so an empty filter must hand every item back
    // unchanged.
    EXPECT_EQ(filterSourceItems(items, QString()), items);
}

TEST(SourceCategory, EachChoiceLeadsToItsNextSheet)
{
    // The cast gives null both for a missing request and for one of another type, so the assertion
    // after it has to stop the test before the pointer is used.
    const auto file = std::dynamic_pointer_cast<const ImportFileItem>(importRequestFor(SourceCategory::local));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->location, ImportExportToFileSheetState::local);
    const auto s3 = std::dynamic_pointer_cast<const ImportFileItem>(importRequestFor(SourceCategory::awsS3));
    ASSERT_TRUE(s3);
    EXPECT_EQ(s3->location, ImportExportToFileSheetState::s3);
    // These five share one request type, so the category it carries is what tells the next sheet
    // which service to show. The raw value in the failure text names the one that broke.
    for (const SourceCategory remote : {SourceCategory::awsAthena, SourceCategory::googleBigQuery,
             SourceCategory::clickhouse, SourceCategory::motherduck, SourceCategory::postgres}) {
        const auto table = std::dynamic_pointer_cast<const RemoteTableImportItem>(importRequestFor(remote));
        ASSERT_TRUE(table) << rawValue(remote).toStdString();
        EXPECT_EQ(table->category, remote);
    }
    // No request is a valid answer: these two categories lead to no sheet, so a caller must check
    // for null before posting the result.
    EXPECT_FALSE(importRequestFor(SourceCategory::snowflake));
    EXPECT_FALSE(importRequestFor(SourceCategory::googleCloudStorage));
}

namespace {

// Tests steer the picker through the members accounts, s3Mounted and storeFails. The callbacks
// read them when called, so a test can change one after the picker exists and then call refresh to
// have it taken up. Pickers made in one test share the settings, which is how a later picker sees
// what an earlier one remembered.
class SourcePickerTest : public ::testing::Test {
protected:
    SourcePickerTest()
        : settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
    {
    }

    std::unique_ptr<SourcePicker> makePicker(std::optional<FlowSourceLocation> location = std::nullopt)
    {
        SourcePickerEnvironment environment;
        // Keeps two cases apart: an empty optional is a store that could not be read, an empty
        // list is a store without accounts. The lambda captures the fixture, not a local, so it
        // stays valid after makePicker returns.
        environment.fetchAccounts = [this]() -> std::optional<QList<PickerAccount>> {
            if (storeFails)
                return std::nullopt;
            return accounts;
        };
        environment.isS3FolderMounted = [this] { return s3Mounted; };
        environment.settings = &settings;
        auto picker = std::make_unique<SourcePicker>(location, environment);
        // Checks the model's signals and indexes as the test works the picker, and ends the
        // process on the first breach. There is one tester per fixture: a second makePicker call
        // replaces it, so from then on the newest picker's model is the one watched.
        tester = std::make_unique<QAbstractItemModelTester>(
            picker->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        return picker;
    }
    // Gives the position among the tiles now shown, which is what setSelectedIndex takes, so it
    // must be asked again after a filter. A category that is filtered out or not offered gives -1.
    static int indexOf(const SourcePicker& picker, SourceCategory category)
    {
        for (size_t i = 0; i < picker.filteredItems().size(); ++i)
            if (picker.filteredItems()[i].category == category)
                return int(i);
        return -1;
    }

    // Must stay declared before settings: the settings file's path is built from it, and members
    // are destroyed in reverse, so the folder is still there when QSettings writes its pending
    // changes on destruction.
    QTemporaryDir folder;
    QSettings settings;
    QList<PickerAccount> accounts;
    bool s3Mounted = false;
    bool storeFails = false;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// The flags are compared as a whole vector, length included, so adding a tile to the import list
// means adding a flag to every row.
struct ChoosableCase {
    const char* name;
    QList<PickerAccount> accounts;
    bool s3Mounted;
    // Local, Amazon S3, Athena, BigQuery, ClickHouse, MotherDuck, Postgres
    std::vector<bool> choosable;
};

class SourcePickerChoosable : public ::testing::TestWithParam<ChoosableCase> {};

// The id follows from the kind, such as "id-Postgres", so two accounts of one kind get the same id
// and differ by status alone. The kind stays plain text, which lets a row pass a name the program
// does not know.
PickerAccount account(const char* kind, AccountStatus status)
{
    return {QStringLiteral("id-%1").arg(QLatin1String(kind)), QString::fromLatin1(kind), status};
}

} // namespace

TEST_P(SourcePickerChoosable, ATileMayBeChosenWithAConnectedAccountOfItsService)
{
    const ChoosableCase& c = GetParam();
    SourcePickerEnvironment environment;
    environment.fetchAccounts = [&]() -> std::optional<QList<PickerAccount>> { return c.accounts; };
    environment.isS3FolderMounted = [&] { return c.s3Mounted; };
    QTemporaryDir folder;
    QSettings settings(folder.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    environment.settings = &settings;
    SourcePicker picker(std::nullopt, environment);
    std::vector<bool> choosable;
    // Availability is asked right after construction, without refresh or a selection, so the
    // constructor must already have made the accounts available.
    for (const SourcePickerItem& item : picker.filteredItems())
        choosable.push_back(picker.availability(item.category).choosable);
    EXPECT_EQ(choosable, c.choosable);
    // The grid reads availability through the model's role, so it must agree with the picker's own
    // answer for each tile; otherwise a tile could look enabled and still refuse to be chosen.
    for (size_t i = 0; i < choosable.size(); ++i)
        EXPECT_EQ(picker.model()->data(picker.model()->index(int(i)), SourcePickerModel::availableRole).toBool(),
            choosable[i]);
}

// Athena needs a connected AWS account, while Amazon S3 needs the mounted folder as well, hence
// the two rows that differ in the mount alone. A disconnected or connecting account opens nothing,
// and one connected account is enough beside a disconnected one of the same kind.
INSTANTIATE_TEST_SUITE_P(Accounts, SourcePickerChoosable,
    ::testing::Values(ChoosableCase{"none", {}, false, {true, false, false, false, false, false, false}},
        ChoosableCase{"connectedPostgres", {account("Postgres", AccountStatus::connected)}, false,
            {true, false, false, false, false, false, true}},
        ChoosableCase{"disconnectedPostgres", {account("Postgres", AccountStatus::disconnected)}, false,
            {true, false, false, false, false, false, false}},
        ChoosableCase{"connectingClickHouse", {account("ClickHouse", AccountStatus::connecting)}, false,
            {true, false, false, false, false, false, false}},
        ChoosableCase{"awsWithoutTheMount", {account("Amazon Web Services", AccountStatus::connected)}, false,
            {true, false, true, false, false, false, false}},
        ChoosableCase{"awsAndTheMount", {account("Amazon Web Services", AccountStatus::connected)}, true,
            {true, true, true, false, false, false, false}},
        ChoosableCase{"unknownKindCountsAsAws", {account("Something", AccountStatus::connected)}, true,
            {true, true, true, false, false, false, false}},
        ChoosableCase{"google", {account("Google", AccountStatus::connected)}, false,
            {true, false, false, true, false, false, false}},
        // No MotherDuck in this build: an account another build stored opens nothing.
        ChoosableCase{"motherDuckStoredButNeverConnected", {account("MotherDuck", AccountStatus::disconnected)}, false,
            {true, false, false, false, false, false, false}},
        ChoosableCase{"oneConnectedAmongSeveral",
            {account("ClickHouse", AccountStatus::disconnected), account("ClickHouse", AccountStatus::connected)}, false,
            {true, false, false, false, true, false, false}}),
    [](const auto& row) { return std::string(row.param.name); });

// Three pickers in turn over one settings file. Confirming in the first writes the raw value
// "Postgres", and the later two start from it. The third shows that a remembered tile is selected
// even when it cannot be chosen, so that the bar can explain why.
TEST_F(SourcePickerTest, TheFirstImportSelectsLocalAndARememberedChoiceComesBack)
{
    auto picker = makePicker();
    picker->selectInitialItem();
    EXPECT_EQ(picker->selectedIndex(), 0);
    EXPECT_TRUE(picker->isNextEnabled());
    EXPECT_FALSE(picker->isMessageBarVisible());

    accounts = {account("Postgres", AccountStatus::connected)};
    SignalRecorder<SourcePickerItem> chosen(picker.get(), &SourcePicker::chosen);
    picker->refresh();
    picker->setSelectedIndex(indexOf(*picker, SourceCategory::postgres));
    picker->confirmSelection();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(std::get<0>(chosen.last()).category, SourceCategory::postgres);
    EXPECT_EQ(settings.value(QStringLiteral("lastSelectedSource.import")).toString(), QStringLiteral("Postgres"));

    auto again = makePicker();
    again->selectInitialItem();
    EXPECT_EQ(again->selectedItem()->category, SourceCategory::postgres);
    EXPECT_TRUE(again->isNextEnabled());

    // Only a disconnected account now: selected, but not choosable.
    accounts = {account("Postgres", AccountStatus::disconnected)};
    auto third = makePicker();
    third->selectInitialItem();
    EXPECT_EQ(third->selectedItem()->category, SourceCategory::postgres);
    EXPECT_FALSE(third->isNextEnabled());
    EXPECT_TRUE(third->isMessageBarVisible());
    EXPECT_EQ(third->selectionAvailability().message, QStringLiteral("No external account is configured for this service"));
    EXPECT_TRUE(third->selectionAvailability().offersConnect);
}

TEST_F(SourcePickerTest, AnUnknownRememberedValueOrOneNotInTheListSelectsTheFirstTile)
{
    settings.setValue(QStringLiteral("lastSelectedSource.import"), QStringLiteral("Dropbox"));
    auto picker = makePicker();
    picker->selectInitialItem();
    EXPECT_EQ(picker->selectedIndex(), 0);
    // "Postgres" is a valid category, unlike "Dropbox" above, but the ClickHouse export offers
    // Local, Amazon S3 and ClickHouse, so it has no tile to select.
    settings.setValue(QStringLiteral("lastSelectedSource.clickhouse"), QStringLiteral("Postgres"));
    auto exporting = makePicker(FlowSourceLocation::clickhouse);
    exporting->selectInitialItem();
    EXPECT_EQ(exporting->selectedIndex(), 0);
}

TEST_F(SourcePickerTest, TypingNarrowsTheTilesAndSelectsTheFirstMatch)
{
    settings.setValue(QStringLiteral("lastSelectedSource.import"), QStringLiteral("Postgres"));
    auto picker = makePicker();
    picker->selectInitialItem();
    // Attached after the initial selection, so the count of three at the end is one for each
    // applyFilter call, the one that matches nothing included.
    SignalRecorder<> reloads(picker.get(), &SourcePicker::itemsChanged);

    picker->applyFilter(QStringLiteral("big"));
    EXPECT_EQ(titles(picker->filteredItems()), QStringList{"BigQuery"});
    EXPECT_EQ(picker->selectedIndex(), 0);
    EXPECT_EQ(picker->model()->rowCount(), 1);

    picker->applyFilter(QStringLiteral("xyz"));
    EXPECT_TRUE(picker->filteredItems().empty());
    EXPECT_FALSE(picker->selectedIndex());
    EXPECT_FALSE(picker->isNextEnabled());
    EXPECT_FALSE(picker->isMessageBarVisible());
    picker->confirmSelection(); // Return with nothing selected chooses nothing

    picker->applyFilter(QString());
    EXPECT_EQ(picker->filteredItems().size(), 7u);
    EXPECT_EQ(picker->selectedIndex(), 0) << "the first tile, not the remembered one";
    EXPECT_EQ(reloads.count(), 3);
}

TEST_F(SourcePickerTest, ASelectionLeftFromBeforeAFilterChoosesNothing)
{
    auto picker = makePicker();
    picker->setSelectedIndex(6);
    picker->applyFilter(QStringLiteral("Local"));
    // Index 6 was Postgres in the full list, but one tile is left. Had this call been ignored, the
    // filter's own selection of Local would stand and be chosen, since Local needs no account; a
    // count of zero shows that the stale index finds no tile.
    picker->setSelectedIndex(6); // the grid's stale selection
    SignalRecorder<SourcePickerItem> chosen(picker.get(), &SourcePicker::chosen);
    picker->confirmSelection();
    picker->chooseSelectedTile();
    EXPECT_EQ(chosen.count(), 0);
}

TEST_F(SourcePickerTest, ReturnInTheGridChoosesOnlyAChoosableTileAndRemembersNothing)
{
    auto picker = makePicker();
    SignalRecorder<SourcePickerItem> chosen(picker.get(), &SourcePicker::chosen);
    picker->setSelectedIndex(indexOf(*picker, SourceCategory::awsAthena));
    picker->chooseSelectedTile();
    EXPECT_EQ(chosen.count(), 0) << "no AWS account";

    accounts = {account("Amazon Web Services", AccountStatus::connected)};
    // The selection survives the refresh: Athena is not selected again, yet Next is enabled and
    // the same tile can now be chosen.
    picker->refresh(); // the window became key after the account was connected
    EXPECT_TRUE(picker->isNextEnabled());
    picker->chooseSelectedTile();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(std::get<0>(chosen.last()).category, SourceCategory::awsAthena);
    // This is where the two ways of choosing part: chooseSelectedTile emits chosen but leaves the
    // remembered key alone, while confirmSelection also writes it.
    EXPECT_FALSE(settings.contains(QStringLiteral("lastSelectedSource.import")));
}

TEST_F(SourcePickerTest, TheS3TileSaysWhyItWaitsForTheMountedFolder)
{
    accounts = {account("Amazon Web Services", AccountStatus::connected)};
    auto picker = makePicker();
    picker->setSelectedIndex(indexOf(*picker, SourceCategory::awsS3));
    EXPECT_FALSE(picker->isNextEnabled());
    EXPECT_TRUE(picker->isMessageBarVisible());
    EXPECT_TRUE(picker->selectionAvailability().message.contains(QStringLiteral("S3 folder is not mounted")));
    s3Mounted = true;
    // The mount is asked about again on refresh, so the bar goes away without the tile being
    // selected anew.
    picker->refresh();
    EXPECT_TRUE(picker->isNextEnabled());
    EXPECT_FALSE(picker->isMessageBarVisible());
}

TEST_F(SourcePickerTest, TheMotherDuckTileSaysThisVersionCannotReachMotherDuck)
{
    auto picker = makePicker();
    picker->setSelectedIndex(indexOf(*picker, SourceCategory::motherduck));
    EXPECT_TRUE(picker->isMessageBarVisible());
    // With no accounts stored, this message takes the place of the general one about a missing
    // external account, and a stored, disconnected account does not change it.
    EXPECT_EQ(picker->selectionAvailability().message, QStringLiteral("MotherDuck is not supported in this version"));
    EXPECT_FALSE(picker->isNextEnabled());
    accounts = {account("MotherDuck", AccountStatus::disconnected)};
    picker->refresh();
    EXPECT_FALSE(picker->isNextEnabled()) << "an account another build stored leads nowhere either";
    EXPECT_TRUE(picker->isMessageBarVisible());
    EXPECT_EQ(picker->selectionAvailability().message, QStringLiteral("MotherDuck is not supported in this version"));
}

TEST_F(SourcePickerTest, AStoreThatCannotBeReadCountsAsNoAccounts)
{
    // A connected account is set up on purpose: were the failure ignored, Postgres would count as
    // connected. Local still does, as it needs no account.
    accounts = {account("Postgres", AccountStatus::connected)};
    storeFails = true;
    auto picker = makePicker();
    EXPECT_TRUE(picker->accounts().isEmpty());
    EXPECT_FALSE(picker->hasConnectedAccount(SourceCategory::postgres));
    EXPECT_TRUE(picker->hasConnectedAccount(SourceCategory::local));
}

TEST_F(SourcePickerTest, ConnectAccountOpensTheOneAccountCreatesOneOrShowsTheList)
{
    auto picker = makePicker();
    picker->setSelectedIndex(indexOf(*picker, SourceCategory::googleBigQuery));
    QMap<AccountType, QStringList> stored;
    // Reads the map at each call, so the edits below take effect at once. A type without an entry
    // gives an empty list, which is the case of no stored account.
    const auto ofType = [&](AccountType type) { return stored.value(type); };
    // The first field is the id of an account to open, the second the type to create. No account
    // gives {none, google}, one gives {"g1", none}, and two leave both empty, because neither can
    // be preferred.
    EXPECT_EQ(picker->connectAccountRequest(ofType), (ConnectAccountRequest{std::nullopt, AccountType::google}));
    stored[AccountType::google] = {QStringLiteral("g1")};
    EXPECT_EQ(picker->connectAccountRequest(ofType), (ConnectAccountRequest{QStringLiteral("g1"), std::nullopt}));
    stored[AccountType::google] = {QStringLiteral("g1"), QStringLiteral("g2")};
    EXPECT_EQ(picker->connectAccountRequest(ofType), ConnectAccountRequest{});
    picker->setSelectedIndex(0); // Local: the pane without an action
    EXPECT_EQ(picker->connectAccountRequest(ofType), ConnectAccountRequest{});
}

TEST_F(SourcePickerTest, AnExportPickerRemembersApartFromTheImportPicker)
{
    accounts = {account("ClickHouse", AccountStatus::connected)};
    auto exporting = makePicker(FlowSourceLocation::clickhouse);
    EXPECT_EQ(titles(exporting->allItems()), (QStringList{"Local", "Amazon S3", "ClickHouse"}));
    // Index 2 is ClickHouse in this list of three; in the import's list the same tile sits at
    // index 4.
    exporting->setSelectedIndex(2);
    exporting->confirmSelection();
    EXPECT_EQ(settings.value(QStringLiteral("lastSelectedSource.clickhouse")).toString(), QStringLiteral("ClickHouse"));
    EXPECT_FALSE(settings.contains(QStringLiteral("lastSelectedSource.import")));
}
