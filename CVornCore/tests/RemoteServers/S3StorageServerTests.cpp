// S3 keys of every kind of character against the fake S3, which checks each
// signature by S3's own rule in its own code: the canonical path is the key
// as read, every UTF-8 byte but the unreserved ones and "/" percent-encoded
// in upper case, once.

#include "TestServers.h"

#include "Connectors/Aws/SigV4.h"
#include "Connectors/Crypto/Digest.h"

#include "CVornCore/Connectors/S3Storage.h"
#include "CVornCore/Sql/EngineFailure.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vorntest;

class S3Keys : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Keys kept as S3 keeps them, not as file names.
        const nlohmann::json config = {{"buckets", {{{"name", "keys"}, {"region", "us-east-1"}, {"listed", true}}}},
            {"s3Layout", "keys"}};
        s_server = std::make_unique<AwsFakeServer>(config.dump());
    }
    static void TearDownTestSuite() { s_server.reset(); }

    // One HEAD sent by hand: the wire path `sent`, signed as `signedPath`.
    static long headSignedAs(const std::string& sent, const std::string& signedPath)
    {
        const std::string url = s_server->url();
        const std::string host = url.substr(std::string("http://").size());
        cvorn::sigv4::Request request{"HEAD", host, signedPath, {}, {}, cvorn::crypto::sha256Hex("")};
        request.headers.emplace_back("x-amz-content-sha256", request.payloadHash);
        const cvorn::sigv4::Signature signature = cvorn::sigv4::sign(request,
            {AwsFakeServer::accessKeyId, AwsFakeServer::secretKey, ""}, "us-east-1", "s3", std::chrono::system_clock::now());
        CURL* curl = curl_easy_init();
        curl_slist* headers = curl_slist_append(nullptr, ("x-amz-content-sha256: " + request.payloadHash).c_str());
        for (const auto& [name, value] : signature.headers)
            headers = curl_slist_append(headers, (name + ": " + value).c_str());
        const std::string whole = url + sent;
        curl_easy_setopt(curl, CURLOPT_URL, whole.c_str());
        curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        long status = 0;
        if (curl_easy_perform(curl) == CURLE_OK)
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        return status;
    }

    [[nodiscard]] static cvorn::S3Storage storage()
    {
        return cvorn::S3Storage({AwsFakeServer::accessKeyId, AwsFakeServer::secretKey, ""}, s_server->url(), "us-east-1");
    }

    static inline std::unique_ptr<AwsFakeServer> s_server;
};

// Keys drawn from the characters that trouble encoders: reserved ASCII,
// the escape character itself, "/" (kept in a key's path), and UTF-8 of
// two, three and four bytes.
std::vector<std::string> randomKeys(size_t count)
{
    const std::vector<std::string> pieces = {"a", "Z", "7", "-", "_", ".", "~", " ", "+", "%", "%2F", "%C3%A9", "!", "'",
        "(", ")", "*", "&", "=", "?", "#", ";", ",", ":", "@", "$", "[", "]", "\\", "^", "`", "{", "}", "|", "\"", "<",
        ">", "/", "\xC3\xA9", "\xC3\x9F", "\xC2\xA0", "\xE6\x97\xA5\xE6\x9C\xAC", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
        "\xE1\x88\xB4"};
    std::mt19937 random(20240);
    std::vector<std::string> keys;
    while (keys.size() < count) {
        std::string key;
        const size_t length = 1 + random() % 8;
        for (size_t i = 0; i < length; ++i)
            key += pieces[random() % pieces.size()];
        // S3 keeps "a//b" and a leading "/", but a key must not be all "/".
        if (key.find_first_not_of('/') != std::string::npos)
            keys.push_back(key);
    }
    return keys;
}

TEST_F(S3Keys, AKeyOfAnyCharactersIsStoredReadListedCopiedAndDeleted)
{
    const cvorn::S3Storage s3 = storage();
    for (const std::string& key : randomKeys(250)) {
        SCOPED_TRACE(key);
        try {
            const std::string body = "body of " + key;
            s3.putObject("keys", key, body);
            EXPECT_EQ(s3.headObject("keys", key).contentLength, body.size());
            std::string read;
            (void)s3.getObject("keys", key, std::nullopt, {}, [&read](std::string_view piece) {
                read += piece;
                return true;
            }, 1 << 16);
            EXPECT_EQ(read, body);
            const cvorn::S3ListingPage listed = s3.listObjects("keys", key, {}, {}, 1000);
            EXPECT_TRUE(std::any_of(listed.contents.begin(), listed.contents.end(),
                [&key](const cvorn::S3ListedObject& object) { return object.key == key; }));
            (void)s3.copyObject("keys", key + " copy", "keys", key, true);
            EXPECT_EQ(s3.headObject("keys", key + " copy").contentLength, body.size());
            s3.deleteObject("keys", key);
            s3.deleteObject("keys", key + " copy");
            EXPECT_THROW((void)s3.headObject("keys", key), cvorn::EngineFailure);
        } catch (const cvorn::EngineFailure& failure) {
            ADD_FAILURE() << failure.what();
        }
    }
}

TEST_F(S3Keys, TheFakeSignsTheKeyAsReadNotTheEscapesAsSent)
{
    storage().putObject("keys", "\xC3\xA9t\xC3\xA9=2024/a b", "x");
    const std::string canonical = "/keys/%C3%A9t%C3%A9%3D2024/a%20b";
    for (const char* sent : {"/keys/%C3%A9t%C3%A9%3D2024/a%20b", "/keys/%c3%a9t%c3%a9%3d2024/a%20b",
             "/keys/%c3%a9t%c3%a9=2024/a%20b"}) {
        SCOPED_TRACE(sent);
        EXPECT_EQ(headSignedAs(sent, canonical), 200);
    }
    EXPECT_EQ(headSignedAs("/keys/%c3%a9t%c3%a9=2024/a%20b", "/keys/%c3%a9t%c3%a9=2024/a%20b"), 403)
        << "a canonical path written other than by the rule is a wrong signature";
    EXPECT_EQ(headSignedAs(canonical, "/keys/%25C3%25A9t%25C3%25A9%253D2024/a%2520b"), 403)
        << "S3's path is encoded once, never twice";
}

} // namespace
