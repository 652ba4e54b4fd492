#pragma once
// The localised texts of the core's error codes, by code.
//
// The core ships an English text for every code the engine produces
// (resources/ErrorTexts.json, compiled into the library): the process-wide
// table starts with them, so no program that links the core can show an
// engine error without its text. The application may add or replace texts
// (another language) from its own resources. A text may hold placeholders
// "{{key}}" that VornError fills from its details, and "{{message}}", the
// engine's own message. Safe to read and write from any thread.

#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>

namespace vorn {

class ErrorTranslations {
public:
    using Texts = std::map<std::string, std::string, std::less<>>;

    ErrorTranslations() = default;
    explicit ErrorTranslations(Texts texts);
    ErrorTranslations(const ErrorTranslations&) = delete;
    ErrorTranslations& operator=(const ErrorTranslations&) = delete;

    // The table that VornError::errorDescription() reads, holding the
    // English texts until they are changed. Lives for the whole process.
    static ErrorTranslations& shared();
    // The English texts the core ships, by code.
    [[nodiscard]] static Texts englishTexts();

    void set(std::string code, std::string text);
    void replaceAll(Texts texts);
    void clear();

    // The text for `code`, or nothing when the table has none.
    [[nodiscard]] std::optional<std::string> lookup(std::string_view code) const;

private:
    mutable std::shared_mutex m_mutex;
    Texts m_texts;
};

} // namespace vorn
