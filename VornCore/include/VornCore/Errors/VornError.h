#pragma once
// The single error type of the core.
//
// Every failure the engine reports becomes one (from its error record), and
// the core's wrappers throw one with a plain message where the engine gave
// nothing usable. The application shows errorDescription() and branches on
// category() and on code prefixes ("error.materialization.failed").
//
// An immutable value: copies share their data, so copying (as exception
// handling does) never throws. Safe to make and read on any thread.

#include "CVornCore/Records/CError.h"
#include "VornCore/Errors/ErrorTranslations.h"

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

class VornError : public std::exception {
public:
    // The second word of a structured code ("error.schema.fetch_failed").
    enum class Category {
        task,
        query,
        schema,
        arrow,
        export_, // "export" is a C++ keyword
        file,
        credentials,
        connection,
        postgres,
        type,
        transpiler,
        materialization,
        csv,
        internalError, // raw value "internal"
    };
    // Exactly the fourteen raw values, case-sensitive.
    static std::optional<Category> categoryFromRawValue(std::string_view text);

    using UserInfo = std::map<std::string, std::string>;

    // A message-only error: no code, no domain, no details.
    explicit VornError(std::string message);
    VornError(std::string errorCode, std::string domain, std::string message, UserInfo userInfo = {});
    // From the engine's record. Texts are read as UTF-8, an invalid sequence
    // becoming U+FFFD. Without a code the record's domain and details are
    // dropped; otherwise the details pair up to the shorter list, a repeated
    // key keeping its last value.
    explicit VornError(const cvorn::CError& error);

    [[nodiscard]] const std::string& errorCode() const noexcept { return m_data->errorCode; }
    [[nodiscard]] const std::string& domain() const noexcept { return m_data->domain; }
    [[nodiscard]] const std::string& message() const noexcept { return m_data->message; }
    [[nodiscard]] const UserInfo& userInfo() const noexcept { return m_data->userInfo; }

    // The text to show: the translation of the code with every "{{key}}"
    // filled from userInfo ("{{message}}" from the message, unless userInfo
    // has that key; "{{file}}" the last part of its "path", so that a
    // headline names a file by its name), or the message when there is no
    // code or no
    // translation. Filled values are not searched for placeholders again.
    [[nodiscard]] std::string errorDescription() const;
    [[nodiscard]] std::string errorDescription(const ErrorTranslations& translations) const;

    // True exactly when the error has a code.
    [[nodiscard]] bool isStructured() const noexcept { return !m_data->errorCode.empty(); }
    // Plain case-sensitive prefix test; an empty prefix always matches.
    [[nodiscard]] bool hasCodePrefix(std::string_view prefix) const noexcept;
    // The category named by the second word of a code whose first word is
    // "error" (empty words ignored); nothing otherwise.
    [[nodiscard]] std::optional<Category> category() const;

    // errorDescription() as it read when the error was made.
    [[nodiscard]] const char* what() const noexcept override { return m_data->whatText.c_str(); }

private:
    struct Data {
        std::string errorCode;
        std::string domain;
        std::string message;
        UserInfo userInfo;
        std::string whatText;
    };
    static std::shared_ptr<const Data> makeData(Data data);

    std::shared_ptr<const Data> m_data;
};

std::string_view rawValue(VornError::Category category);

} // namespace vorn
