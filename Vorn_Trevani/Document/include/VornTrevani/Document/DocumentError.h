#pragma once
// Why a document could not be read, in the form the document controller
// reports to the user: a domain, a code and a message. Malformed project
// content is a DecodingError instead, whose message names what is wrong.

#include <stdexcept>
#include <string>

namespace vorn {

class DocumentError : public std::runtime_error {
public:
    // The document framework's own domain; userCancelled means the user has
    // already been told (no second message).
    static constexpr const char* frameworkDomain = "com.vorn-trevani.document-framework";
    static constexpr int userCancelled = 3072;
    // The application's domain for files it cannot open.
    static constexpr const char* applicationDomain = "com.vorn-trevani.macos";

    DocumentError(std::string domain, int code, std::string message)
        : std::runtime_error(std::move(message))
        , m_domain(std::move(domain))
        , m_code(code)
    {
    }

    [[nodiscard]] const std::string& domain() const noexcept { return m_domain; }
    [[nodiscard]] int code() const noexcept { return m_code; }
    [[nodiscard]] bool isUserCancelled() const noexcept { return m_domain == frameworkDomain && m_code == userCancelled; }

private:
    std::string m_domain;
    int m_code;
};

} // namespace vorn
