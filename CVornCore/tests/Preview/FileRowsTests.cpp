// The rows a CSV file holds, estimated from its size and its first lines:
// near the truth for a file of even lines, exact for one read whole, and
// nothing where the bytes cannot tell (compressed, one endless line, empty,
// missing).

#include "Preview/FileRows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace cvorn;

namespace {

class CsvFileRows : public ::testing::Test {
protected:
    std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("vorn-file-rows-" + std::to_string(::getpid()) + "-"
            + ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string write(const std::string& name, const std::string& bytes) const
    {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

TEST_F(CsvFileRows, AFileOfEvenLinesIsEstimatedCloselyAndASmallOneExactly)
{
    std::string large = "id,name,price\n";
    for (int row = 0; row < 200'000; ++row)
        large += std::to_string(100'000 + row) + ",item,12.50\n";
    const std::optional<FileRows> many = csvFileRows(write("large.csv", large));
    ASSERT_TRUE(many);
    EXPECT_NEAR(double(many->rows), 200'001.0, 200'001.0 * 0.02);
    EXPECT_EQ(many->parts, 2); // 3.6 MB of text: a 2 MiB buffer and what is left

    const std::optional<FileRows> few = csvFileRows(write("small.csv", "a,b\n1,2\n3,4\n"));
    ASSERT_TRUE(few);
    EXPECT_EQ(few->rows, 3);
    EXPECT_EQ(few->parts, 1);
}

TEST_F(CsvFileRows, NothingWhereTheBytesCannotTell)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"gzip", std::string("\x1f\x8b\x08\x00rest", 8)},
        {"zstd", std::string("\x28\xb5\x2f\xfd rest", 8)},
        {"one line without an end", std::string(100'000, 'x')},
        {"empty", ""},
    };
    for (const Case& each : cases)
        EXPECT_FALSE(csvFileRows(write("file.csv", each.bytes))) << each.what;
    EXPECT_FALSE(csvFileRows((folder / "missing.csv").string()));
}

} // namespace
