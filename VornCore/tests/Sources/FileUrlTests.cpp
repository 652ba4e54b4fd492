/*
 * Checks the file URL type in both directions: an absolute path written as percent-encoded text,
 * and text read back into a path. The string reader returns an empty optional for bad input, the
 * constructor throws, and the JSON reader turns the same refusals into decoding errors.
 */
#include "VornCore/Sources/FileUrl.h"

#include "VornCore/Foundation/Json.h"
#include <gtest/gtest.h>

#include <stdexcept>

using namespace vorn;

TEST(FileUrl, WritesThePathPercentEncodedAndReadsItBack)
{
    const FileUrl url("/home/ann/My Data/Übersicht #1?.csv");
    // The letter Ü is two bytes in UTF-8, so it becomes %C3%9C. An unescaped # or ? would end the
    // path when the text is read back.
    EXPECT_EQ(url.toString(), "file:///home/ann/My%20Data/%C3%9Cbersicht%20%231%3F.csv");
    const auto back = FileUrl::fromString(url.toString());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->path(), "/home/ann/My Data/Übersicht #1?.csv");
    EXPECT_EQ(*back, url);
    EXPECT_EQ(FileUrl("/a/b-c_d.e~f(1)+g,h;i=j@k:l").toString(), "file:///a/b-c_d.e~f(1)+g,h;i=j@k:l");
}

TEST(FileUrl, AcceptsTheUsualSpellingsOfAFileUrl)
{
    // Scheme and host ignore case, and a query or fragment is dropped. An encoded slash turns into
    // a real separator.
    const std::vector<std::pair<const char*, const char*>> table = {
        { "file:///tmp/a.csv", "/tmp/a.csv" },
        { "FILE:///tmp/a.csv", "/tmp/a.csv" },
        { "file://localhost/tmp/a.csv", "/tmp/a.csv" },
        { "file://LocalHost/tmp/a.csv", "/tmp/a.csv" },
        { "file:/tmp/a.csv", "/tmp/a.csv" },
        { "file:///tmp/a%2fb.csv", "/tmp/a/b.csv" },
        { "file:///tmp/a.csv?version=2#top", "/tmp/a.csv" },
        { "file:///", "/" },
    };
    for (const auto& [text, path] : table) {
        SCOPED_TRACE(text);
        const auto url = FileUrl::fromString(text);
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->path(), path);
    }
}

TEST(FileUrl, RejectsWhatIsNoLocalFile)
{
    // Besides other schemes, hosts and relative paths, this covers broken escapes (%zz, a cut-off
    // %2) and an encoded null byte.
    for (const char* text : { "", "/tmp/a.csv", "http://example.com/a.csv", "file://server/share/a.csv",
             "file:relative/a.csv", "file://", "file:///tmp/%zz.csv", "file:///tmp/a%2", "file:///tmp/a%00b.csv" }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FileUrl::fromString(text), std::nullopt);
    }
    EXPECT_THROW(FileUrl("relative/a.csv"), std::invalid_argument);
    EXPECT_THROW(FileUrl(""), std::invalid_argument);
    // The length of 8 keeps the null byte and the "b" after it; without it the string would end at
    // "/tmp/a", a valid path.
    EXPECT_THROW(FileUrl(std::string("/tmp/a\0b", 8)), std::invalid_argument);
}

TEST(FileUrl, SplitsThePathIntoComponentsAfterTheRoot)
{
    // The root is a component of its own, and doubled or trailing slashes add none.
    EXPECT_EQ(FileUrl("/Users/ann//data.csv").pathComponents(),
        (std::vector<std::string> { "/", "Users", "ann", "data.csv" }));
    EXPECT_EQ(FileUrl("/Users/ann/").pathComponents(), (std::vector<std::string> { "/", "Users", "ann" }));
    EXPECT_EQ(FileUrl("/").pathComponents(), (std::vector<std::string> { "/" }));
    EXPECT_EQ(FileUrl("/Users/ann/data.csv").lastPathComponent(), "data.csv");
    EXPECT_EQ(FileUrl("/").lastPathComponent(), "/");
}

TEST(FileUrl, JsonReadingRejectsOtherUrlsAsCorruptData)
{
    EXPECT_EQ(fileUrlFromJson(Json("file:///tmp/a.csv")).path(), "/tmp/a.csv");
    try {
        (void)fileUrlFromJson(Json("https://example.com/a.csv"), "\"url\"");
        FAIL() << "read a web address as a file";
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
    }
    EXPECT_THROW((void)fileUrlFromJson(Json(5)), DecodingError);
}
