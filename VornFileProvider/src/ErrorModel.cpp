/*
 * Turns thrown failures into one value, ProviderError, and that value into an errno number. A
 * caught exception goes through errorOf, which keeps the engine's code and the service's code
 * beside domain and code; toFileProviderError then swaps a few of these for File Provider errors,
 * and errnoOf picks the number. No state is held, and the order of the tests decides which meaning
 * wins.
 */
#include "VornFileProvider/ErrorModel.h"

#include "CVornCore/Sql/EngineFailure.h"

#include <cerrno>

namespace vorn::fp {

bool ProviderError::isCancelled() const
{
    // A cancel can arrive in two shapes: as the Cocoa error that userCancelled builds, or as an
    // engine failure, whose domain and code say nothing of it, so that engineCode has to be asked
    // too.
    return is(domains::cocoa, userCancelledCode) || engineCode == cvorn::errorcode::taskCancelled;
}

std::string ProviderError::description() const
{
    std::string text = domain + " " + std::to_string(code);
    if (!message.empty())
        text += ": " + message;
    return text;
}

ProviderError ProviderError::fileProvider(int64_t code, std::string message)
{
    return {std::string(domains::fileProvider), code, std::move(message), {}, {}};
}

ProviderError ProviderError::noSuchItem(std::string_view identifier)
{
    return fileProvider(fpcode::noSuchItem, "No such item: " + std::string(identifier));
}

ProviderError ProviderError::collision(std::string_view identifier)
{
    return fileProvider(fpcode::filenameCollision, "An item of that name exists: " + std::string(identifier));
}

ProviderError ProviderError::deletionRejected(std::string_view identifier)
{
    return fileProvider(fpcode::deletionRejected, "The item cannot be deleted: " + std::string(identifier));
}

ProviderError ProviderError::userCancelled()
{
    return {std::string(domains::cocoa), userCancelledCode, "The operation was cancelled.", {}, {}};
}

ProviderError ProviderError::of(std::string_view domain, int64_t code, std::string message)
{
    return {std::string(domain), code, std::move(message), {}, {}};
}

// The more telling types are tried first, since what() alone would keep the text but lose the
// codes. An exception of neither type becomes code 1 in the provider domain.
ProviderError errorOf(const std::exception& failure)
{
    if (const auto* provider = dynamic_cast<const ProviderFailure*>(&failure))
        return provider->error();
    if (const auto* engine = dynamic_cast<const cvorn::EngineFailure*>(&failure)) {
        // Code is 0 because the engine's own code travels in engineCode, where isCancelled,
        // toFileProviderError and errnoOf look for it.
        ProviderError error{std::string(domains::engine), 0, engine->what(), engine->code(), engine->detail("aws_code")};
        return error;
    }
    return ProviderError::of(domains::provider, 1, failure.what());
}

ProviderError errorOf(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& caught) {
        return errorOf(caught);
    } catch (...) {
        return ProviderError::of(domains::provider, 1, "unknown failure");
    }
}

ProviderError toFileProviderError(const ProviderError& error)
{
    // The service's refusal is tested before the engine codes, so it wins when both are set.
    // Errors that match none of the three tests pass through unchanged, so a cancelled task is
    // still known by its engineCode.
    if (error.serviceCode == "AccessDenied")
        return ProviderError::of(domains::extension, accessDeniedCode, {});
    if (error.engineCode == cvorn::errorcode::connectionFailed)
        return ProviderError::fileProvider(fpcode::serverUnreachable, error.message);
    if (error.engineCode == cvorn::errorcode::credentialsKeysRejected)
        return ProviderError::fileProvider(fpcode::notAuthenticated, error.message);
    return error;
}

ProviderError toFileProviderError(const std::exception& failure) { return toFileProviderError(errorOf(failure)); }

// Translate first where the cause matters: a raw engine error with connectionFailed ends in EIO
// here, but after toFileProviderError it is serverUnreachable and gives EHOSTUNREACH.
int errnoOf(const ProviderError& error)
{
    if (error.isCancelled())
        return ECANCELED;
    if (error.domain == domains::fileProvider) {
        switch (error.code) {
        case fpcode::notAuthenticated:
            return EACCES;
        case fpcode::filenameCollision:
            return EEXIST;
        case fpcode::serverUnreachable:
            return EHOSTUNREACH;
        case fpcode::noSuchItem:
            return ENOENT;
        case fpcode::deletionRejected:
            return EPERM;
        case fpcode::directoryNotEmpty:
            return ENOTEMPTY;
        case fpcode::cannotSynchronize:
            return EACCES;
        case fpcode::versionNoLongerAvailable:
            return ESTALE;
        default:
            return EIO;
        }
    }
    if (error.is(domains::extension, accessDeniedCode))
        return EACCES;
    if (error.is(domains::provider, 1004))
        return EPERM;
    if (error.is(domains::provider, 1007))
        return ENOENT;
    if (error.engineCode == cvorn::errorcode::connectionObjectNotFound)
        return ENOENT;
    if (error.engineCode == cvorn::errorcode::credentialsAccessDenied)
        return EACCES;
    if (error.engineCode == cvorn::errorcode::fileWriteFailed)
        return ENOSPC;
    return EIO;
}

} // namespace vorn::fp
