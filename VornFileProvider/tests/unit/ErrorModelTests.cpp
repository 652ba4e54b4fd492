// The error model: what reaches the kernel for each failure.

#include "VornFileProvider/ErrorModel.h"

#include "CVornCore/Sql/EngineFailure.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace vorn::fp;

namespace {

// Follows a failure through its three steps: errorOf turns a thrown exception into a
// ProviderError, toFileProviderError maps that to the domain and code to report, and errnoOf picks
// the number for the kernel. A table of samples runs through the last two steps, and a separate
// test looks at errorOf and at errors that must pass unchanged. The helper builds engine failures
// as S3 refusals, with the service's own code among the details.
cvorn::EngineFailure s3Failure(std::string_view code, std::string awsCode)
{
    return cvorn::EngineFailure(code, "S3 refused", {{"service", "S3"}, {"aws_code", awsCode}, {"http_status", "403"}});
}

// One row of the table: error is the input, and domain, code and errnoValue are what must come
// out. The name becomes part of the test's name, so it has to be unique and made of letters and
// digits.
struct MappingCase {
    const char* name;
    ProviderError error;
    std::string domain;
    int64_t code;
    int errnoValue;
};

class Mapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(Mapping, TurnsTheFailuresThatMatterIntoFixedErrors)
{
    const MappingCase& sample = GetParam();
    const ProviderError mapped = toFileProviderError(sample.error);
    EXPECT_EQ(mapped.domain, sample.domain);
    EXPECT_EQ(mapped.code, sample.code);
    // The number is taken from the mapped error, not the original, so the mapping must keep
    // whatever errnoOf needs.
    EXPECT_EQ(errnoOf(mapped), sample.errnoValue);
}

// Domain and code alone do not settle the errno: otherServiceCode and noSuchKey both end as engine
// code 0, yet give EIO and ENOENT. The HTTP status does not settle it either, since the SlowDown
// sample carries 403 like the AccessDenied one and still becomes EIO. Conversely, accessDenied and
// keysRefused share EACCES while their domains differ.
INSTANTIATE_TEST_SUITE_P(Failures, Mapping,
    ::testing::Values(
        MappingCase{"accessDenied", errorOf(s3Failure(cvorn::errorcode::credentialsAccessDenied, "AccessDenied")),
            std::string(domains::extension), 257, EACCES},
        MappingCase{"otherServiceCode", errorOf(s3Failure(cvorn::errorcode::connectionQueryFailed, "SlowDown")),
            std::string(domains::engine), 0, EIO},
        MappingCase{"unreachable", errorOf(cvorn::EngineFailure(cvorn::errorcode::connectionFailed, "no route")),
            std::string(domains::fileProvider), fpcode::serverUnreachable, EHOSTUNREACH},
        MappingCase{"keysRefused", errorOf(s3Failure(cvorn::errorcode::credentialsKeysRejected, "SignatureDoesNotMatch")),
            std::string(domains::fileProvider), fpcode::notAuthenticated, EACCES},
        MappingCase{"noSuchKey", errorOf(cvorn::EngineFailure(cvorn::errorcode::connectionObjectNotFound, "gone")),
            std::string(domains::engine), 0, ENOENT},
        MappingCase{"alreadyFileProvider", ProviderError::noSuchItem("X"), std::string(domains::fileProvider), fpcode::noSuchItem, ENOENT},
        MappingCase{"collision", ProviderError::collision("X"), std::string(domains::fileProvider), fpcode::filenameCollision, EEXIST},
        MappingCase{"rejectedDeletion", ProviderError::deletionRejected("X"), std::string(domains::fileProvider),
            fpcode::deletionRejected, EPERM},
        MappingCase{"cancelled", ProviderError::userCancelled(), std::string(domains::cocoa), userCancelledCode, ECANCELED},
        MappingCase{"batchDelete", ProviderError::of(domains::connector, 2001, "Failed to delete 2 out of 1000 objects"),
            std::string(domains::connector), 2001, EIO},
        MappingCase{"invalidMoveParent", ProviderError::of(domains::provider, 1004, "Invalid parent type for S3 move operation"),
            std::string(domains::provider), 1004, EPERM}),
    [](const ::testing::TestParamInfo<MappingCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(Errors, AProviderFailureKeepsItsErrorAndAnyOtherFailureIsInternal)
{
    EXPECT_EQ(errorOf(ProviderFailure(ProviderError::noSuchItem("A"))).code, fpcode::noSuchItem);
    // An exception of an unrelated type gets the provider domain and keeps its what() text as the
    // message.
    const ProviderError other = errorOf(std::runtime_error("something broke"));
    EXPECT_EQ(other.domain, domains::provider);
    EXPECT_EQ(other.message, "something broke");
    // An error that already has the mapped form, code 257 in the extension domain, keeps its code
    // when mapped again.
    EXPECT_EQ(toFileProviderError(ProviderError::of(domains::extension, 257, {})).code, 257);
}

} // namespace
