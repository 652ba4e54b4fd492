// The user's AWS shared credentials file: profiles of "[name]" headers and
// "key = value" lines. Only the three key names below are read; anything
// else (comments, settings of other tools) falls through without a word.

#include "VornCore/Catalogs/AwsCatalog.h"

#include <algorithm>
#include <array>
#include <functional>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <fstream>
#include <map>
#include <sstream>

namespace vorn {

namespace {

// The horizontal tab and the Unicode space separators, in UTF-8.
constexpr std::array<std::string_view, 18> blanks = {"\t", " ", "\xC2\xA0", "\xE1\x9A\x80", "\xE2\x80\x80",
    "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87",
    "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};

std::string_view trimmed(std::string_view text)
{
    bool changed = true;
    while (changed && !text.empty()) {
        changed = false;
        for (const std::string_view blank : blanks) {
            if (text.starts_with(blank)) {
                text.remove_prefix(blank.size());
                changed = true;
            }
            if (text.ends_with(blank)) {
                text.remove_suffix(blank.size());
                changed = true;
            }
        }
    }
    return text;
}

struct OpenProfile {
    std::string name;
    std::optional<std::string> accessKeyId;
    std::optional<std::string> secretAccessKey;
    std::optional<std::string> sessionToken;
};

class ProfileList {
public:
    void close(const std::optional<OpenProfile>& open)
    {
        if (!open || !open->accessKeyId || !open->secretAccessKey)
            return;
        AwsProfileCredentials entry{open->name, *open->accessKeyId, *open->secretAccessKey,
            open->sessionToken.value_or("")};
        if (const auto found = m_positions.find(open->name); found != m_positions.end()) {
            m_entries[found->second] = std::move(entry);
            return;
        }
        m_positions.emplace(open->name, m_entries.size());
        m_entries.push_back(std::move(entry));
    }
    std::vector<AwsProfileCredentials> take() { return std::move(m_entries); }

private:
    std::vector<AwsProfileCredentials> m_entries;
    std::map<std::string, size_t> m_positions;
};

std::optional<std::string> readWhole(const std::filesystem::path& file, const LogLine& log)
{
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    std::error_code kind;
    if (in && !std::filesystem::is_regular_file(file, kind))
        errno = EISDIR;
    else if (in)
        text << in.rdbuf();
    if (!in || in.bad() || errno == EISDIR) {
        const int error = errno;
        tell(log, "Error reading AWS credentials file: "
                + std::error_code(error ? error : EIO, std::generic_category()).message());
        return std::nullopt;
    }
    return text.str();
}

std::filesystem::path homeFolder()
{
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "");
}

// The file an environment variable names ("~/" the home folder), or none.
std::optional<std::filesystem::path> fileOfVariable(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    const std::string_view text(value);
    if (text == "~" || text.starts_with("~/"))
        return homeFolder() / std::filesystem::path(text.substr(std::min<size_t>(2, text.size())));
    return std::filesystem::path(text);
}

// The profiles of a file of "[section]" headers and "key = value" lines;
// `profileOfSection` names the profile of a section (none: not a profile).
std::vector<AwsProfileCredentials> parseProfiles(
    std::string_view text, const std::function<std::optional<std::string>(std::string_view)>& profileOfSection)
{
    ProfileList profiles;
    std::optional<OpenProfile> open;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // A file saved with Windows line ends: the "\r" is not part of a key.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const std::string_view header = trimmed(line);
        if (header.size() >= 2 && header.front() == '[' && header.back() == ']') {
            profiles.close(open);
            open.reset();
            if (std::optional<std::string> name = profileOfSection(header.substr(1, header.size() - 2)))
                open = OpenProfile{std::move(*name), {}, {}, {}};
            continue;
        }
        if (!open)
            continue;
        const size_t keyStart = line.find_first_not_of('=');
        if (keyStart == std::string_view::npos)
            continue;
        const size_t equals = line.find('=', keyStart);
        if (equals == std::string_view::npos || equals + 1 == line.size())
            continue;
        const std::string_view key = trimmed(line.substr(keyStart, equals - keyStart));
        std::string value(trimmed(line.substr(equals + 1)));
        if (key == "aws_access_key_id")
            open->accessKeyId = std::move(value);
        else if (key == "aws_secret_access_key")
            open->secretAccessKey = std::move(value);
        else if (key == "aws_session_token")
            open->sessionToken = std::move(value);
    }
    profiles.close(open);
    return profiles.take();
}

} // namespace

std::filesystem::path awsSharedCredentialsPath()
{
    return fileOfVariable("AWS_SHARED_CREDENTIALS_FILE").value_or(homeFolder() / ".aws" / "credentials");
}

std::filesystem::path awsConfigPath()
{
    return fileOfVariable("AWS_CONFIG_FILE").value_or(homeFolder() / ".aws" / "config");
}

std::vector<AwsProfileCredentials> parseAwsProfileCredentials(std::string_view text)
{
    // Every section of the credentials file is a profile, named whole.
    return parseProfiles(text, [](std::string_view section) { return std::optional<std::string>(section); });
}

std::vector<AwsProfileCredentials> parseAwsConfigProfiles(std::string_view text)
{
    return parseProfiles(text, [](std::string_view section) -> std::optional<std::string> {
        section = trimmed(section);
        if (section == "default")
            return std::string(section);
        if (!section.starts_with("profile ") && !section.starts_with("profile\t"))
            return std::nullopt;
        const std::string_view name = trimmed(section.substr(8));
        if (name.empty())
            return std::nullopt;
        return std::string(name);
    });
}

bool hasAwsProfileCredentials(const std::filesystem::path& file, const LogLine& log)
{
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return false;
    const std::optional<std::string> text = readWhole(file, log);
    return text && text->find_first_not_of(" \t\r\n\v\f") != std::string::npos;
}

std::optional<std::vector<AwsProfileCredentials>> listAwsProfileCredentials(
    const std::filesystem::path& file, const LogLine& log)
{
    const std::optional<std::string> text = readWhole(file, log);
    if (!text)
        return std::nullopt;
    return parseAwsProfileCredentials(*text);
}

AwsImportableProfiles listAwsImportableProfiles(
    const std::filesystem::path& credentialsFile, const std::filesystem::path& configFile)
{
    AwsImportableProfiles listing;
    // A missing file holds no profile; one that is there but cannot be read
    // is a problem to show.
    const auto textOf = [&listing](const std::filesystem::path& file) -> std::optional<std::string> {
        std::error_code error;
        if (!std::filesystem::exists(file, error))
            return std::nullopt;
        errno = 0;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        const bool regular = std::filesystem::is_regular_file(file, error);
        if (in && regular)
            text << in.rdbuf();
        if (!in || in.bad() || !regular) {
            const int number = !regular ? EISDIR : (errno ? errno : EIO);
            listing.problems.push_back(
                file.string() + " cannot be read: " + std::error_code(number, std::generic_category()).message());
            return std::nullopt;
        }
        return text.str();
    };
    std::map<std::string, size_t> positions;
    if (const std::optional<std::string> text = textOf(credentialsFile)) {
        for (AwsProfileCredentials& profile : parseAwsProfileCredentials(*text)) {
            positions.emplace(profile.profile, listing.profiles.size());
            listing.profiles.push_back(std::move(profile));
        }
    }
    if (const std::optional<std::string> text = textOf(configFile)) {
        for (AwsProfileCredentials& profile : parseAwsConfigProfiles(*text)) {
            if (positions.contains(profile.profile))
                continue;
            positions.emplace(profile.profile, listing.profiles.size());
            listing.profiles.push_back(std::move(profile));
        }
    }
    return listing;
}

} // namespace vorn
