// The AWS request signer against AWS's published examples: cases of the
// Signature Version 4 test suite (keys AKIDEXAMPLE, 2015-08-30 12:36:00 UTC,
// region us-east-1, service "service"; the suite's paths are written
// unencoded, as the signer's encodePath takes them) and the S3 examples of
// the S3 API reference (keys AKIAIOSFODNN7EXAMPLE, 2013-05-24 00:00:00 UTC).

#include "Connectors/Aws/SigV4.h"
#include "Connectors/Crypto/Digest.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace cvorn;
using namespace std::chrono;

const std::string emptyHash = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

const sigv4::Keys suiteKeys{"AKIDEXAMPLE", "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY", ""};
const sigv4::Keys s3Keys{"AKIAIOSFODNN7EXAMPLE", "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY", ""};

system_clock::time_point suiteTime() { return sys_days{2015y / August / 30} + 12h + 36min; }
system_clock::time_point s3Time() { return sys_days{2013y / May / 24}; }

struct SignatureCase {
    const char* name;
    sigv4::Request request;
    sigv4::Keys keys;
    const char* service;
    system_clock::time_point time;
    const char* signature;
};

class PublishedSignature : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(PublishedSignature, MatchesTheExample)
{
    const SignatureCase& sample = GetParam();
    const sigv4::Signature signature = sigv4::sign(sample.request, sample.keys, "us-east-1", sample.service, sample.time);
    EXPECT_EQ(signature.signature, sample.signature);
    EXPECT_NE(signature.authorization.find("Signature=" + std::string(sample.signature)), std::string::npos);
    EXPECT_EQ(signature.authorization.find(sample.keys.secretKey), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Examples, PublishedSignature,
    ::testing::Values(
        SignatureCase{"GetVanilla", {"GET", "example.amazonaws.com", "/", {}, {}, emptyHash}, suiteKeys, "service",
            suiteTime(), "5fa00fa31553b73ebf1942676e86291e8372ff2a2260956d9b8aae1d763fbf31"},
        SignatureCase{"PostVanilla", {"POST", "example.amazonaws.com", "/", {}, {}, emptyHash}, suiteKeys, "service",
            suiteTime(), "5da7c1a2acd57cee7505fc6676e4e544621c30862966e37dddb68e92efbe5d6b"},
        // Paths and queries with bytes to encode, UTF-8 among them: each
        // byte of the text as %XY in upper case, once.
        SignatureCase{"GetUtf8", {"GET", "example.amazonaws.com", sigv4::encodePath("/\xE1\x88\xB4"), {}, {}, emptyHash},
            suiteKeys, "service", suiteTime(), "8318018e0b0f223aa2bbf98705b62bb787dc9c0e678f255a891fd03141be5d85"},
        SignatureCase{"GetSpace", {"GET", "example.amazonaws.com", sigv4::encodePath("/example space/"), {}, {}, emptyHash},
            suiteKeys, "service", suiteTime(), "652487583200325589f1fba4c7e578f72c47cb61beeca81406b39ddec1366741"},
        SignatureCase{"GetSpecialCharacter",
            {"GET", "example.amazonaws.com", sigv4::encodePath("/example/$delete"), {}, {}, emptyHash}, suiteKeys,
            "service", suiteTime(), "a853c9b21b528b19643d00910d35b83a10c366a10833ceefb45edd6c80e40f27"},
        SignatureCase{"GetUnreserved",
            {"GET", "example.amazonaws.com",
                sigv4::encodePath("/-._~0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), {}, {}, emptyHash},
            suiteKeys, "service", suiteTime(), "07ef7494c76fa4850883e2b006601f940f8a34d404d0cfa977f52a65bbf5f24f"},
        SignatureCase{"GetVanillaUtf8Query",
            {"GET", "example.amazonaws.com", "/", {{"\xE1\x88\xB4", "bar"}}, {}, emptyHash}, suiteKeys, "service",
            suiteTime(), "2cdec8eed098649ff3a119c94853b13c643bcf08f8b0a1d91e12c9027818dd04"},
        SignatureCase{"GetVanillaQueryOrderEncoded",
            {"GET", "example.amazonaws.com", "/", {{"Param-3", "Value3"}, {"Param", "Value2"}, {"\xE1\x88\xB4", "Value1"}},
                {}, emptyHash},
            suiteKeys, "service", suiteTime(), "371d3713e185cc334048618a97f809c9ffe339c62934c032af5a0e595648fcac"},
        SignatureCase{"GetVanillaQueryOrderKeyCase",
            {"GET", "example.amazonaws.com", "/", {{"Param2", "value2"}, {"Param1", "value1"}}, {}, emptyHash},
            suiteKeys, "service", suiteTime(), "b97d918cfa904a5beff61c982a1b6f458b799221646efd99d3219ec94cdf2500"},
        SignatureCase{"S3GetObjectWithRange",
            {"GET", "examplebucket.s3.amazonaws.com", "/test.txt", {},
                {{"Range", "bytes=0-9"}, {"x-amz-content-sha256", emptyHash}}, emptyHash},
            s3Keys, "s3", s3Time(), "f0e8bdb87c964420e857bd35b5d6ed310bd44f0170aba48dd91039c6036bdb41"},
        SignatureCase{"S3ListObjects",
            {"GET", "examplebucket.s3.amazonaws.com", "/", {{"max-keys", "2"}, {"prefix", "J"}},
                {{"x-amz-content-sha256", emptyHash}}, emptyHash},
            s3Keys, "s3", s3Time(), "34b48302e7b5fa45bde8084f4b7868a86f0a534bc59db6670ed5711ef69dc6f7"},
        SignatureCase{"S3GetBucketLifecycle",
            {"GET", "examplebucket.s3.amazonaws.com", "/", {{"lifecycle", ""}},
                {{"x-amz-content-sha256", emptyHash}}, emptyHash},
            s3Keys, "s3", s3Time(), "fea454ca298b7da1c68078a5d1bdbfbbe0d65c699e0f91ac7a200a0136783543"},
        SignatureCase{"S3PutObject",
            {"PUT", "examplebucket.s3.amazonaws.com", sigv4::encodePath("/test$file.text"), {},
                {{"Date", "Fri, 24 May 2013 00:00:00 GMT"}, {"x-amz-storage-class", "REDUCED_REDUNDANCY"},
                    {"x-amz-content-sha256", "44ce7dd67c959e0d3524ffac1771dfbba87d2b6b4b4e99e42034a8b803f8b072"}},
                "44ce7dd67c959e0d3524ffac1771dfbba87d2b6b4b4e99e42034a8b803f8b072"},
            s3Keys, "s3", s3Time(), "98ad721746da40c64f1a55b78f14c238d841ea1380cd77a1b5971af0ece108bd"}),
    [](const auto& each) { return std::string(each.param.name); });

TEST(SigV4, GetVanillaCanonicalRequestAndStringToSign)
{
    const sigv4::Signature signature
        = sigv4::sign({"GET", "example.amazonaws.com", "/", {}, {}, emptyHash}, suiteKeys, "us-east-1", "service",
            suiteTime());
    EXPECT_EQ(signature.canonicalRequest,
        "GET\n/\n\nhost:example.amazonaws.com\nx-amz-date:20150830T123600Z\n\nhost;x-amz-date\n" + emptyHash);
    EXPECT_EQ(signature.stringToSign,
        "AWS4-HMAC-SHA256\n20150830T123600Z\n20150830/us-east-1/service/aws4_request\n"
        "bb579772317eb040ac9ed261061d46c1f17a8133879d6129b6e1c25292927e63");
    EXPECT_EQ(signature.authorization,
        "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/service/aws4_request, "
        "SignedHeaders=host;x-amz-date, Signature=5fa00fa31553b73ebf1942676e86291e8372ff2a2260956d9b8aae1d763fbf31");
}

TEST(SigV4, GetUtf8CanonicalRequest)
{
    const sigv4::Signature signature = sigv4::sign(
        {"GET", "example.amazonaws.com", sigv4::encodePath("/\xE1\x88\xB4"), {}, {}, emptyHash}, suiteKeys, "us-east-1",
        "service", suiteTime());
    EXPECT_EQ(signature.canonicalRequest,
        "GET\n/%E1%88%B4\n\nhost:example.amazonaws.com\nx-amz-date:20150830T123600Z\n\nhost;x-amz-date\n" + emptyHash);
}

TEST(SigV4, SessionTokenIsSentAndSignedButNeverInTheAuthorization)
{
    const sigv4::Keys keys{"AKIDEXAMPLE", "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY", "token-secret-value"};
    const sigv4::Signature withToken
        = sigv4::sign({"GET", "example.amazonaws.com", "/", {}, {}, emptyHash}, keys, "us-east-1", "service", suiteTime());
    EXPECT_NE(withToken.canonicalRequest.find("x-amz-security-token:token-secret-value"), std::string::npos);
    EXPECT_NE(withToken.signature, "5fa00fa31553b73ebf1942676e86291e8372ff2a2260956d9b8aae1d763fbf31");
    EXPECT_EQ(withToken.authorization.find("token-secret-value"), std::string::npos);
    bool sent = false;
    for (const auto& [name, value] : withToken.headers)
        sent = sent || (name == "X-Amz-Security-Token" && value == "token-secret-value");
    EXPECT_TRUE(sent);
}

struct EncodingCase {
    const char* name;
    const char* text;
    bool keepSlash;
    const char* encoded;
};

class UriEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(UriEncoding, EncodesAllButUnreservedBytes)
{
    EXPECT_EQ(sigv4::uriEncode(GetParam().text, GetParam().keepSlash), GetParam().encoded);
}

INSTANTIATE_TEST_SUITE_P(Texts, UriEncoding,
    ::testing::Values(EncodingCase{"ReservedAndUtf8", "a b+c/\xC5\xBE~._-", false, "a%20b%2Bc%2F%C5%BE~._-"},
        EncodingCase{"PathKeepsSlashes", "/bucket/my key/a=b&c", true, "/bucket/my%20key/a%3Db%26c"},
        EncodingCase{"Dollar", "/test$file.text", true, "/test%24file.text"}, EncodingCase{"Empty", "", false, ""},
        // An S3 key's path: its "/" stay, every other byte is encoded once
        // (the key's own "%" too, so an escape in a key is never decoded).
        EncodingCase{"S3KeyOfEveryWidthOfUtf8", "/b/\xC3\xA9/\xE2\x82\xAC/\xF0\x9F\x98\x80", true,
            "/b/%C3%A9/%E2%82%AC/%F0%9F%98%80"},
        EncodingCase{"S3KeyHoldingAnEscapeIsEncodedOnce", "/b/a%2Fb%C3%A9", true, "/b/a%252Fb%25C3%25A9"},
        EncodingCase{"S3KeyOfReservedCharacters", "/b/x=1&y+z;,:@!*'()", true, "/b/x%3D1%26y%2Bz%3B%2C%3A%40%21%2A%27%28%29"}),
    [](const auto& each) { return std::string(each.param.name); });

} // namespace
