// The user's AWS shared credentials file: profiles of "[name]" headers and
// "key = value" lines. Only the three key names below are read; anything
// else (comments, settings of other tools) falls through without a word.

#include "VornCore/Catalogs/AwsCatalog.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <fstream>
#include <iostream>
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

std::optional<std::string> readWhole(const std::filesystem::path& file)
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
        std::cout << "Error reading AWS credentials file: "
                  << std::error_code(error ? error : EIO, std::generic_category()).message() << std::endl;
        return std::nullopt;
    }
    return text.str();
}

} // namespace

std::filesystem::path awsSharedCredentialsPath()
{
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "") / ".aws" / "credentials";
}

std::vector<AwsProfileCredentials> parseAwsProfileCredentials(std::string_view text)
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
            open = OpenProfile{std::string(header.substr(1, header.size() - 2)), {}, {}, {}};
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

bool hasAwsProfileCredentials(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return false;
    const std::optional<std::string> text = readWhole(file);
    return text && text->find_first_not_of(" \t\r\n\v\f") != std::string::npos;
}

std::optional<std::vector<AwsProfileCredentials>> listAwsProfileCredentials(const std::filesystem::path& file)
{
    const std::optional<std::string> text = readWhole(file);
    if (!text)
        return std::nullopt;
    return parseAwsProfileCredentials(*text);
}

} // namespace vorn
