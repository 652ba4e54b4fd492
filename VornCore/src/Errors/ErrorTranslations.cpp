/*
 * Keeps a table from error codes to display texts that threads can read and change at the same
 * time. The shared table starts with the English texts built into the library, and VornError looks
 * codes up in it to word its descriptions. Lookups take the lock shared, changes take it
 * exclusively.
 */
#include "VornCore/Errors/ErrorTranslations.h"

#include "ErrorTextsResource.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <stdexcept>

namespace vorn {

ErrorTranslations::ErrorTranslations(Texts texts)
    : m_texts(std::move(texts))
{
}

ErrorTranslations::Texts ErrorTranslations::englishTexts()
{
    // Our own resource: a text that is not an object of strings is a fault
    // of the build, which the core's tests catch.
    const nlohmann::json resource = nlohmann::json::parse(detail::errorTextsResource());
    if (!resource.is_object())
        throw std::logic_error("the error texts are not a JSON object");
    Texts texts;
    // A value that is not a string makes get throw, so a bad resource yields no partial table.
    for (const auto& [code, text] : resource.items())
        texts.emplace(code, text.get<std::string>());
    return texts;
}

ErrorTranslations& ErrorTranslations::shared()
{
    // Built on the first call, and only once even if threads race to it. If loading throws, the
    // next call tries again.
    static ErrorTranslations table(englishTexts());
    return table;
}

void ErrorTranslations::set(std::string code, std::string text)
{
    std::unique_lock lock(m_mutex);
    m_texts.insert_or_assign(std::move(code), std::move(text));
}

void ErrorTranslations::replaceAll(Texts texts)
{
    std::unique_lock lock(m_mutex);
    // Nothing is merged: a code absent from the new texts loses its old one.
    m_texts = std::move(texts);
}

void ErrorTranslations::clear()
{
    std::unique_lock lock(m_mutex);
    m_texts.clear();
}

std::optional<std::string> ErrorTranslations::lookup(std::string_view code) const
{
    std::shared_lock lock(m_mutex);
    const auto it = m_texts.find(code);
    if (it == m_texts.end())
        return std::nullopt;
    // Returns a copy, made under the lock, so a later set or clear cannot pull the text away from
    // the caller.
    return it->second;
}

} // namespace vorn
