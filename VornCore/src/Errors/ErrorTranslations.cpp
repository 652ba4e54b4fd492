#include "VornCore/Errors/ErrorTranslations.h"

#include <mutex>

namespace vorn {

ErrorTranslations::ErrorTranslations(Texts texts)
    : m_texts(std::move(texts))
{
}

ErrorTranslations& ErrorTranslations::shared()
{
    static ErrorTranslations table;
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
    return it->second;
}

} // namespace vorn
