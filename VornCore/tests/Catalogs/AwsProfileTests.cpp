// The AWS shared credentials file: which profiles are listed, in which
// order and with which keys, and what a blank, missing or unreadable file
// gives.

#include "VornCore/Catalogs/AwsCatalog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace vorn;

namespace {

struct ProfileCase {
    const char* name;
    std::string text;
    std::vector<AwsProfileCredentials> profiles;
};

class AwsProfileParsing : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(AwsProfileParsing, ListsCompleteProfilesInFirstOrder)
{
    EXPECT_EQ(parseAwsProfileCredentials(GetParam().text), GetParam().profiles);
}

INSTANTIATE_TEST_SUITE_P(Files, AwsProfileParsing,
    ::testing::Values(
        ProfileCase{"TokenOnlyWhereGiven",
            "[default]\naws_access_key_id = AK1\naws_secret_access_key = S1\naws_session_token = T1\n\n"
            "[work]\naws_access_key_id=AK2\naws_secret_access_key=S2\n",
            {{"default", "AK1", "S1", "T1"}, {"work", "AK2", "S2", ""}}},
        ProfileCase{"WindowsLineEnds",
            "[default]\r\naws_access_key_id = AK1\r\naws_secret_access_key = S1\r\n",
            {{"default", "AK1", "S1", ""}}},
        ProfileCase{"DuplicateKeepsFirstPlaceTakesLaterKeys",
            "[a]\naws_access_key_id=A1\naws_secret_access_key=S1\n[b]\naws_access_key_id=B\naws_secret_access_key=SB\n"
            "[a]\naws_access_key_id=A2\naws_secret_access_key=S2\n",
            {{"a", "A2", "S2", ""}, {"b", "B", "SB", ""}}},
        ProfileCase{"IncompleteDuplicateLeavesTheFirst",
            "[a]\naws_access_key_id=A1\naws_secret_access_key=S1\n[a]\naws_access_key_id=A2\n",
            {{"a", "A1", "S1", ""}}},
        ProfileCase{"IncompleteProfilesAndKeysBeforeAHeaderAreDropped",
            "aws_access_key_id=X\naws_secret_access_key=Y\n[nosecret]\naws_access_key_id=A\n"
            "[nokey]\naws_secret_access_key=S\n",
            {}},
        ProfileCase{"EqualsInValuesAreKept",
            "[p]\naws_access_key_id = AK\naws_secret_access_key = abc/def+ghi==\n",
            {{"p", "AK", "abc/def+ghi==", ""}}},
        ProfileCase{"LeadingEqualsAreSkipped", "[p]\n==aws_access_key_id=AK\naws_secret_access_key=a=b\n",
            {{"p", "AK", "a=b", ""}}},
        ProfileCase{"BlankValueIsEmptyBareEqualsChangesNothing",
            "[p]\naws_access_key_id=AK\naws_secret_access_key=S\naws_session_token=T\naws_session_token=\n"
            "[q]\naws_access_key_id=AK\naws_secret_access_key=S\naws_session_token=T\naws_session_token=   \n",
            {{"p", "AK", "S", "T"}, {"q", "AK", "S", ""}}},
        ProfileCase{"KeyNamesAreCaseSensitive",
            "[p]\nAWS_ACCESS_KEY_ID=AK\naws_access_key_id=ak\naws_secret_access_key=S\nAws_Session_Token=T\n",
            {{"p", "ak", "S", ""}}},
        ProfileCase{"HeadersAreTrimmedNamesAreNot",
            "  \t[ spaced name ]  \naws_access_key_id=AK\naws_secret_access_key=S\n"
            "[profile dev]\naws_access_key_id=AK\naws_secret_access_key=S\n[]\naws_access_key_id=E\naws_secret_access_key=E\n",
            {{" spaced name ", "AK", "S", ""}, {"profile dev", "AK", "S", ""}, {"", "E", "E", ""}}},
        ProfileCase{"UnicodeSpacesAreTrimmed",
            "[p]\naws_access_key_id =\xC2\xA0" "AK\xE3\x80\x80\naws_secret_access_key\t=\tS\t\n",
            {{"p", "AK", "S", ""}}},
        ProfileCase{"CommentsAndOtherKeysAreIgnored",
            "# aws_access_key_id=no\n[p]\n; comment\nregion = eu-west-1\naws_access_key_id=AK\naws_secret_access_key=S\n",
            {{"p", "AK", "S", ""}}},
        ProfileCase{"WhitespaceOnly", "  \n\n \t \n", {}},
        ProfileCase{"Empty", "", {}}),
    [](const auto& each) { return std::string(each.param.name); });

class AwsProfileFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vorn-aws-profiles-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::filesystem::path write(const std::string& text)
    {
        const std::filesystem::path file = m_folder / "credentials";
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    std::filesystem::path m_folder;
};

TEST_F(AwsProfileFile, BlankFileHasNoProfiles)
{
    const auto file = write("   \n\n  \n");
    EXPECT_FALSE(hasAwsProfileCredentials(file));
    const auto profiles = listAwsProfileCredentials(file);
    ASSERT_TRUE(profiles.has_value());
    EXPECT_TRUE(profiles->empty());
}

TEST_F(AwsProfileFile, FileWithProfilesIsRead)
{
    const auto file = write("[default]\naws_access_key_id=AK\naws_secret_access_key=S\n");
    EXPECT_TRUE(hasAwsProfileCredentials(file));
    EXPECT_EQ(listAwsProfileCredentials(file), (std::vector<AwsProfileCredentials>{{"default", "AK", "S", ""}}));
}

// The line about a file that cannot be read goes to the caller's log, or to
// the program's fallback log; never to the terminal.
TEST_F(AwsProfileFile, MissingFileIsFalseAndUnreadableFileIsNothingWithAMessage)
{
    const auto missing = m_folder / "none";
    std::vector<std::string> logged;
    const LogLine log = [&logged](const std::string& line) { logged.push_back(line); };
    testing::internal::CaptureStdout();
    EXPECT_FALSE(hasAwsProfileCredentials(missing, log));
    EXPECT_TRUE(logged.empty()); // a missing file is no problem to report here
    EXPECT_FALSE(listAwsProfileCredentials(missing, log).has_value());
    EXPECT_FALSE(listAwsProfileCredentials(m_folder, log).has_value()); // a folder cannot be read as the file
    EXPECT_FALSE(hasAwsProfileCredentials(m_folder, log));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(logged.size(), 3u);
    for (const std::string& line : logged)
        EXPECT_TRUE(line.starts_with("Error reading AWS credentials file: ")) << line;

    // Told without a log: the program's fallback log hears it, and without
    // one nothing reaches the terminal.
    std::vector<std::string> fellBack;
    setFallbackLog([&fellBack](const std::string& line) { fellBack.push_back(line); });
    EXPECT_FALSE(listAwsProfileCredentials(missing).has_value());
    setFallbackLog({});
    ASSERT_EQ(fellBack.size(), 1u);
    EXPECT_TRUE(fellBack.front().starts_with("Error reading AWS credentials file: ")) << fellBack.front();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(listAwsProfileCredentials(missing).has_value());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(AwsProfilePath, IsTheCredentialsFileInTheHomeFolder)
{
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(awsSharedCredentialsPath(), std::filesystem::path(home) / ".aws" / "credentials");
}

TEST(AthenaTableIds, JoinFieldsWithDashesUnescaped)
{
    EXPECT_EQ((AthenaTable{"a-b", "c", "t", "eu-west-1"}).id(), "a-b-c-t-eu-west-1");
    EXPECT_EQ((AthenaTable{"a-b", "c", "t", "r"}).id(), (AthenaTable{"a", "b-c", "t", "r"}).id());
}

} // namespace
