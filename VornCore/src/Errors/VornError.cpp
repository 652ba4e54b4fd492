#include "VornCore/Errors/VornError.h"

#include "Support/Utf8.h"

#include <algorithm>
#include <filesystem>
#include <array>
#include <utility>
#include <vector>

namespace vorn {

namespace {

constexpr std::array<std::pair<VornError::Category, std::string_view>, 14> categoryNames = { {
    { VornError::Category::task, "task" },
    { VornError::Category::query, "query" },
    { VornError::Category::schema, "schema" },
    { VornError::Category::arrow, "arrow" },
    { VornError::Category::export_, "export" },
    { VornError::Category::file, "file" },
    { VornError::Category::credentials, "credentials" },
    { VornError::Category::connection, "connection" },
    { VornError::Category::postgres, "postgres" },
    { VornError::Category::type, "type" },
    { VornError::Category::transpiler, "transpiler" },
    { VornError::Category::materialization, "materialization" },
    { VornError::Category::csv, "csv" },
    { VornError::Category::internalError, "internal" },
} };

// Fills "{{key}}" placeholders in one left-to-right pass over the template,
// so a filled value is never searched again (a value that itself looks like
// a placeholder stays as it is). Where two keys could match at one place,
// the longer placeholder wins.
std::string fillPlaceholders(const std::string& text, const VornError::UserInfo& userInfo)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 2, "{{") == 0) {
            const std::pair<const std::string, std::string>* best = nullptr;
            for (const auto& entry : userInfo) {
                const std::string& key = entry.first;
                if (text.compare(i + 2, key.size(), key) == 0 && text.compare(i + 2 + key.size(), 2, "}}") == 0
                    && (!best || key.size() > best->first.size()))
                    best = &entry;
            }
            if (best) {
                out += best->second;
                i += best->first.size() + 4;
                continue;
            }
        }
        out += text[i];
        ++i;
    }
    return out;
}

// The last part of a path ("data.parquet" of "/home/me/data.parquet"), or
// the path itself when it has none.
std::string fileName(const std::string& path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    return name.empty() ? path : name;
}

std::string describe(const std::string& code, const std::string& message, const VornError::UserInfo& userInfo,
    const ErrorTranslations& translations)
{
    if (code.empty())
        return message;
    const std::optional<std::string> translation = translations.lookup(code);
    // A table that maps a code to itself has no translation for it.
    if (!translation || *translation == code)
        return message;
    // "{{message}}" is the engine's own text, where the details do not
    // already name a "message": the texts keep the specifics that only it
    // holds (the value that did not convert, DuckDB's reason).
    VornError::UserInfo values = userInfo;
    values.emplace("message", message);
    // A headline names a file by its name; where it lies is the path's, for
    // the details and for Locate File.
    if (const auto path = userInfo.find("path"); path != userInfo.end())
        values.emplace("file", fileName(path->second));
    return fillPlaceholders(*translation, values);
}

} // namespace

std::string_view rawValue(VornError::Category category)
{
    for (const auto& [value, name] : categoryNames)
        if (value == category)
            return name;
    return {};
}

std::optional<VornError::Category> VornError::categoryFromRawValue(std::string_view text)
{
    for (const auto& [value, name] : categoryNames)
        if (name == text)
            return value;
    return std::nullopt;
}

std::shared_ptr<const VornError::Data> VornError::makeData(Data data)
{
    data.whatText = describe(data.errorCode, data.message, data.userInfo, ErrorTranslations::shared());
    return std::make_shared<const Data>(std::move(data));
}

VornError::VornError(std::string message)
    : m_data(makeData({ {}, {}, std::move(message), {}, {} }))
{
}

VornError::VornError(std::string errorCode, std::string domain, std::string message, UserInfo userInfo)
    : m_data(makeData({ std::move(errorCode), std::move(domain), std::move(message), std::move(userInfo), {} }))
{
}

VornError::VornError(const cvorn::CError& error)
{
    Data data;
    data.errorCode = detail::validUtf8(error.code);
    data.message = detail::validUtf8(error.message);
    if (!data.errorCode.empty()) {
        data.domain = detail::validUtf8(error.domain);
        const size_t count = std::min(error.detailKeys.size(), error.detailValues.size());
        for (size_t i = 0; i < count; ++i)
            data.userInfo.insert_or_assign(
                detail::validUtf8(error.detailKeys[i]), detail::validUtf8(error.detailValues[i]));
    }
    m_data = makeData(std::move(data));
}

std::string VornError::errorDescription() const { return errorDescription(ErrorTranslations::shared()); }

std::string VornError::errorDescription(const ErrorTranslations& translations) const
{
    return describe(m_data->errorCode, m_data->message, m_data->userInfo, translations);
}

bool VornError::hasCodePrefix(std::string_view prefix) const noexcept
{
    return std::string_view(m_data->errorCode).substr(0, prefix.size()) == prefix;
}

std::optional<VornError::Category> VornError::category() const
{
    std::vector<std::string_view> pieces;
    const std::string_view code = m_data->errorCode;
    size_t start = 0;
    while (start <= code.size() && pieces.size() < 2) {
        size_t dot = code.find('.', start);
        if (dot == std::string_view::npos)
            dot = code.size();
        if (dot > start)
            pieces.push_back(code.substr(start, dot - start));
        start = dot + 1;
    }
    if (pieces.size() < 2 || pieces[0] != "error")
        return std::nullopt;
    return categoryFromRawValue(pieces[1]);
}

} // namespace vorn
