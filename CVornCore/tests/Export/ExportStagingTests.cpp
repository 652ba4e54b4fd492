// The private folders of successive exports into one folder: the next export
// makes its folder again under the last one's name (so it reuses that
// folder's database), and never takes a name something else stands at.

#include "Export/ExportStaging.h"

#include "Support/FrameQueryTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace cvorn;

namespace {

namespace fs = std::filesystem;

class ExportStagingTest : public cvorn::testing::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        fs::create_directories(path("out"));
        fs::create_directories(path("other"));
        fs::create_directories(path("Checkpoints"));
    }

    // The returned object stands for one running export: its folder exists while it lives and is
    // removed with it. Tests end an export by letting it go out of scope.
    std::unique_ptr<ExportScratch> scratchFor(const std::string& folder)
    {
        return staging.scratchFor(path(folder), path("Checkpoints"));
    }

    std::vector<std::string> namesIn(const std::string& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path(folder)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Remembers the names of two target folders, a number the last test depends on.
    ExportStaging staging{2};
};

TEST_F(ExportStagingTest, TheNextExportIntoAFolderTakesTheLastOnesNameOnceItIsGone)
{
    std::string first;
    {
        // Kept in an inner scope so that the folder is gone, and its name free, before the next
        // request.
        const auto scratch = scratchFor("out");
        first = scratch->path();
        EXPECT_TRUE(fs::is_directory(first));
    }
    EXPECT_FALSE(fs::exists(first)) << "each export's folder goes with it";
    const auto again = scratchFor("out");
    EXPECT_EQ(again->path(), first);
    // "again" is still alive here, so the remembered name is in use and a second one is needed.
    const auto meanwhile = scratchFor("out");
    EXPECT_NE(meanwhile->path(), first) << "an export running there keeps its folder to itself";
    const auto elsewhere = scratchFor("other");
    EXPECT_EQ(fs::path(elsewhere->path()).parent_path(), fs::path(path("other")));
}

// Whatever stands at the remembered name when the next export comes is left
// as it is, and the export writes under a new name.
struct Occupant {
    const char* name;
    // Receives the remembered path and the path of "other", which only the link case uses, to hold
    // its target.
    std::function<void(const std::string& at, const std::string& elsewhere)> put;
};

class TakenName : public ExportStagingTest, public ::testing::WithParamInterface<Occupant> {};

TEST_P(TakenName, IsLeftAloneAndTheExportTakesANewOne)
{
    std::string remembered;
    {
        // The temporary dies at the end of this statement, so the name is remembered but nothing
        // stands there when the occupant is put in place.
        remembered = scratchFor("out")->path();
    }
    GetParam().put(remembered, path("other"));
    const auto scratch = scratchFor("out");
    EXPECT_NE(scratch->path(), remembered);
    EXPECT_TRUE(fs::is_directory(scratch->path()));
    // symlink_status looks at the link itself and does not follow it. The link case therefore does
    // not count as a directory, and the check for notes.txt runs for the user's folder only.
    const fs::file_status status = fs::symlink_status(remembered);
    EXPECT_TRUE(fs::exists(status)) << "what stood there stays";
    if (fs::is_directory(status)) {
        EXPECT_TRUE(fs::exists(fs::path(remembered) / "notes.txt"));
    }
    // "other" is empty in the folder and file cases and holds just the link's target, "mine", in
    // the link case.
    EXPECT_TRUE(namesIn("other").empty() || namesIn("other") == std::vector<std::string>{"mine"})
        << "nothing was written through a link";
}

INSTANTIATE_TEST_SUITE_P(Occupants, TakenName,
    ::testing::Values(
        Occupant{"UsersFolder",
            [](const std::string& at, const std::string&) {
                fs::create_directories(at);
                std::ofstream(at + "/notes.txt") << "mine";
            }},
        Occupant{"File", [](const std::string& at, const std::string&) { std::ofstream(at) << "mine"; }},
        Occupant{"Link",
            [](const std::string& at, const std::string& elsewhere) {
                // The target is made first so that the link leads to a real folder, one an export
                // could write into.
                fs::create_directories(elsewhere + "/mine");
                fs::create_directory_symlink(elsewhere + "/mine", at);
            }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ExportStagingTest, OnlyTheLastFoldersNamesAreRemembered)
{
    std::string outName;
    {
        outName = scratchFor("out")->path();
    }
    // SetUp makes only two target folders, and forgetting needs a third.
    fs::create_directories(path("third"));
    {
        (void)scratchFor("other");
    }
    {
        (void)scratchFor("third");
    }
    // With room for two, the memory goes from out, to out and other, to other and third, so "out"
    // now gets a fresh name.
    const auto scratch = scratchFor("out");
    EXPECT_NE(scratch->path(), outName) << "two folders later, the first one's name is forgotten";
}

} // namespace
