#include "CVornCore/Support/SecretRedaction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cvorn;

namespace {

struct RedactionCase {
    const char* name;
    std::string text;
    std::vector<std::string_view> secrets;
    std::string expected;
};

void PrintTo(const RedactionCase& c, std::ostream* out)
{
    *out << c.name;
}

class SecretRedaction : public ::testing::TestWithParam<RedactionCase> { };

} // namespace

TEST_P(SecretRedaction, TakesOutTheSecretsAndNothingElse)
{
    EXPECT_EQ(redactSecrets(GetParam().text, GetParam().secrets), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SecretRedaction,
    ::testing::Values(
        // Secrets the caller knows: each occurrence, the longest first.
        RedactionCase{"knownSecret", "The key AKIA123 was refused (AKIA123)", {"AKIA123"}, "The key … was refused (…)"},
        RedactionCase{"longestFirst", "token abcdef", {"abc", "abcdef"}, "token …"},
        RedactionCase{"emptySecretIgnored", "nothing here", {""}, "nothing here"},
        RedactionCase{"secretBesideText", "xs3cretx", {"s3cret"}, "x…x"},
        // What looks like a secret whoever the caller is.
        RedactionCase{"addressCredentials", "connect to postgresql://ana:s3cret@db.example.com:5432/sales failed", {},
            "connect to postgresql://<redacted>@db.example.com:5432/sales failed"},
        RedactionCase{"addressUserOnly", "https://ana@example.com/x", {}, "https://<redacted>@example.com/x"},
        RedactionCase{"plainAddress", "see https://example.com/docs/errors", {}, "see https://example.com/docs/errors"},
        RedactionCase{"keyValues", "host=db user=ana password=s3cret sslmode=require", {},
            "host=db user=ana password=<redacted> sslmode=require"},
        RedactionCase{"quotedValues", "token: abc.def; api_key=\"x y z\" secret='a b'", {},
            "token: <redacted>; api_key=<redacted> secret=<redacted>"},
        RedactionCase{"anyCase", "Password = hunter2, Access-Key:AKIA", {}, "Password = <redacted>, Access-Key:<redacted>"},
        RedactionCase{"sessionToken", "session_token=abc&x=1", {}, "session_token=<redacted>&x=1"},
        RedactionCase{"wordsThatOnlyEndInKey", "monkey=banana keyboard=qwerty", {}, "monkey=banana keyboard=qwerty"},
        RedactionCase{"settingNotFollowedBySign", "password authentication failed for user \"ana\"", {},
            "password authentication failed for user \"ana\""},
        RedactionCase{"nonAsciiKept", "Fehler für pwd=geheim in «Müller»", {}, "Fehler für pwd=<redacted> in «Müller»"},
        RedactionCase{"notUtf8KeptWhenNothingMatches", std::string("bad \xff bytes"), {}, std::string("bad \xff bytes")},
        RedactionCase{"bothKinds", "user ana, key=k1 rejected: k1", {"k1"}, "user ana, key=<redacted> rejected: …"}),
    [](const ::testing::TestParamInfo<RedactionCase>& param) { return std::string(param.param.name); });
