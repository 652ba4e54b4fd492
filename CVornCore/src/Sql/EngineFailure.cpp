#include "CVornCore/Sql/EngineFailure.h"

#include <algorithm>
#include <filesystem>

namespace cvorn {

EngineFailure::EngineFailure(std::string_view code, std::string message, std::vector<std::pair<std::string, std::string>> details)
{
    m_error.code = std::string(code);
    m_error.domain = std::string(engineErrorDomain);
    m_error.message = std::move(message);
    for (auto& [key, value] : details) {
        m_error.detailKeys.push_back(std::move(key));
        m_error.detailValues.push_back(std::move(value));
    }
}

EngineFailure::EngineFailure(CError error)
    : m_error(std::move(error))
{
}

std::string EngineFailure::detail(std::string_view key) const
{
    const size_t count = std::min(m_error.detailKeys.size(), m_error.detailValues.size());
    for (size_t i = 0; i < count; ++i) {
        if (m_error.detailKeys[i] == key)
            return m_error.detailValues[i];
    }
    return {};
}

std::optional<EngineFailure> missingFileFailure(const std::vector<std::string>& files, const std::string& message)
{
    std::error_code ignored;
    for (const std::string& file : files) {
        if (!std::filesystem::exists(file, ignored))
            return EngineFailure(errorcode::fileNotFound, message, {{"path", file}});
    }
    return std::nullopt;
}

} // namespace cvorn
