#pragma once
// The errors the file system's requests end with, and the one conversion
// that failures of S3, the network and the cache pass through before they
// reach the kernel (toFileProviderError), with the errno each becomes.
//
// An error is a domain, a code and a message, as the platform's errors
// are: the platform's own ("NSFileProviderErrorDomain": not authenticated,
// no such item, …), the file system's ("VornFileProvider", "S3Connector",
// "S3Service", "S3ConnectorPool", "NSFileProviderDomain+S3", and
// "com.vorntrevani.macos.VornFileProvider" 257 for S3's "AccessDenied"),
// or the S3 client's failure as it came (domain "CVornCore", the engine's
// code text in `engineCode`, S3's own error code in `serviceCode`).
//
// Messages never hold a secret: the S3 client cuts keys out of every text
// it quotes. Pure; any thread.

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vorn::fp {

namespace domains {
inline constexpr std::string_view fileProvider = "NSFileProviderErrorDomain";
inline constexpr std::string_view cocoa = "NSCocoaErrorDomain";
inline constexpr std::string_view extension = "com.vorntrevani.macos.VornFileProvider";
inline constexpr std::string_view provider = "VornFileProvider";
inline constexpr std::string_view connector = "S3Connector";
inline constexpr std::string_view service = "S3Service";
inline constexpr std::string_view pool = "S3ConnectorPool";
inline constexpr std::string_view domain = "NSFileProviderDomain+S3";
inline constexpr std::string_view engine = "CVornCore";
} // namespace domains

// The platform's File Provider error codes used here.
namespace fpcode {
inline constexpr int64_t notAuthenticated = -1000;
inline constexpr int64_t filenameCollision = -1001;
inline constexpr int64_t serverUnreachable = -1004;
inline constexpr int64_t noSuchItem = -1005;
inline constexpr int64_t deletionRejected = -1006;
inline constexpr int64_t directoryNotEmpty = -1007;
inline constexpr int64_t cannotSynchronize = -2005;
inline constexpr int64_t versionNoLongerAvailable = -2009;
} // namespace fpcode
inline constexpr int64_t userCancelledCode = 3072; // NSUserCancelledError
inline constexpr int64_t accessDeniedCode = 257;   // S3's "AccessDenied", in the extension's domain

struct ProviderError {
    std::string domain;
    int64_t code = 0;
    std::string message;
    std::string engineCode;  // the S3 client's error code ("error.connection.failed"), if it came from there
    std::string serviceCode; // S3's own code ("AccessDenied"), if it sent one

    [[nodiscard]] bool is(std::string_view inDomain, int64_t withCode) const { return domain == inDomain && code == withCode; }
    [[nodiscard]] bool isNotAuthenticated() const { return is(domains::fileProvider, fpcode::notAuthenticated); }
    [[nodiscard]] bool isCancelled() const;
    // "domain code: message".
    [[nodiscard]] std::string description() const;

    [[nodiscard]] static ProviderError fileProvider(int64_t code, std::string message = {});
    [[nodiscard]] static ProviderError noSuchItem(std::string_view identifier);
    [[nodiscard]] static ProviderError collision(std::string_view identifier);
    [[nodiscard]] static ProviderError deletionRejected(std::string_view identifier);
    [[nodiscard]] static ProviderError userCancelled();
    [[nodiscard]] static ProviderError of(std::string_view domain, int64_t code, std::string message);
};

// A failure raised as an exception inside the file system's operations.
class ProviderFailure : public std::runtime_error {
public:
    explicit ProviderFailure(ProviderError error)
        : std::runtime_error(error.description())
        , m_error(std::move(error))
    {
    }
    [[nodiscard]] const ProviderError& error() const noexcept { return m_error; }

private:
    ProviderError m_error;
};

// Any failure as the error it is, unconverted: a ProviderFailure's own, the
// S3 client's as it came, anything else as an internal error with its text.
[[nodiscard]] ProviderError errorOf(const std::exception& failure);
[[nodiscard]] ProviderError errorOf(std::exception_ptr failure);

// The conversion, in order:
//  1. S3 answered "AccessDenied": the extension's domain, code 257, no text.
//  2. The network or the service could not be reached: server unreachable.
//  3. S3 refused the keys themselves (unknown key, wrong signature, expired
//     token): not authenticated, so the user is asked to sign in again.
//  4. Anything else passes unchanged.
[[nodiscard]] ProviderError toFileProviderError(const ProviderError& error);
[[nodiscard]] ProviderError toFileProviderError(const std::exception& failure);

// The errno a request of the kernel answers with for an error.
[[nodiscard]] int errnoOf(const ProviderError& error);

} // namespace vorn::fp
