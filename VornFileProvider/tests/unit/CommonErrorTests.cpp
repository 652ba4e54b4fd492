// The file system's own error enumeration and its JSON form.

#include "VornFileProvider/CommonError.h"

#include <gtest/gtest.h>

using namespace vorn::fp;

namespace {

// Pins the two outward forms of CommonError: JSON text and a ProviderError. toJson writes a value
// member naming the case beside the members that case carries, and fromJson turns such text back
// into an equal error. Either direction throws CodingError when the case or its members cannot be
// expressed.
TEST(CommonErrors, WriteTheirValueAndTheirCasesMembers)
{
    EXPECT_EQ(CommonError(CommonError::Case::timedOut).toJson().dump(), R"({"value":"timedOut"})");
    EXPECT_EQ(CommonError::simulatedError("D", 7, std::nullopt).toJson().dump(),
        R"({"errorDomain":"D","errorCode":7,"errorLocalizedDescription":null,"value":"simulatedError"})");
    EXPECT_EQ(CommonError::itemNotFound("ID").toJson().dump(), R"({"identifier":"ID","value":"itemNotFound"})");
    // An httpError can be built but has no JSON form, so the throw comes from toJson; reading its
    // name back throws too.
    EXPECT_THROW((void)CommonError::httpError(500).toJson(), CommonError::CodingError);
}

TEST(CommonErrors, ReadBackAndIgnoreOtherMembers)
{
    for (const CommonError& error : {CommonError::itemNotFound("A"), CommonError::cannotSynchronize("why"),
             CommonError::cannotSynchronize(std::nullopt), CommonError::simulatedError("D", 3, "text"),
             CommonError(CommonError::Case::insufficientQuota)})
        EXPECT_EQ(CommonError::fromJson(nlohmann::json::parse(error.toJson().dump())), error) << error.errorDescription();
    EXPECT_EQ(CommonError::fromJson(nlohmann::json::parse(R"({"value":"timedOut","identifier":"x"})")).value(),
        CommonError::Case::timedOut);
    // An absent reason reads as nullopt, whereas a missing identifier below is an error.
    EXPECT_EQ(CommonError::fromJson(nlohmann::json::parse(R"({"value":"cannotSynchronize"})")),
        CommonError::cannotSynchronize(std::nullopt));
    // In turn: no value, an unknown case, a missing identifier, a case without a JSON form, a
    // missing errorCode, and an identifier of the wrong type.
    for (const char* text : {R"({})", R"({"value":"nope"})", R"({"value":"itemNotFound"})", R"({"value":"httpError"})",
             R"({"value":"simulatedError","errorDomain":"D"})", R"({"value":"itemNotFound","identifier":5})"})
        EXPECT_THROW((void)CommonError::fromJson(nlohmann::json::parse(text)), CommonError::CodingError) << text;
}

TEST(CommonErrors, BridgeWithTheirIndexAsCode)
{
    // The code is the position of the case, 0 for itemNotFound and 13 for insufficientQuota, so
    // reordering the cases would change the codes.
    const ProviderError error = CommonError::itemNotFound("ABC").toProviderError();
    EXPECT_EQ(error.domain, "VornFileProvider.CommonError");
    EXPECT_EQ(error.code, 0);
    EXPECT_EQ(error.message, "itemNotFound(ABC)");
    EXPECT_EQ(CommonError(CommonError::Case::insufficientQuota).code(), 13);
    EXPECT_STREQ(CommonError::errorHeader, "X-API-Error");
    EXPECT_EQ(CommonError::simulatedError("D", 3, std::nullopt).errorDescription(), "simulatedError(D, 3, nil)");
}

} // namespace
