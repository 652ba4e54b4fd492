/*
 * Describes a file on disk as a flow source and derives its display texts from the URL at each
 * call, storing none of them. The title comes from the file name, the description from the path,
 * and the rich location from the folders alone. When the source option is an Excel one, all three
 * add the sheet name, and the description also lists the settings.
 */
#include "VornCore/Sources/LocalFlowSource.h"

#include "VornCore/Foundation/Json.h"
#include "LocationText.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <string_view>

namespace vorn {

namespace {

// Foundation-style capitalisation: in every run of characters between white
// space the first character is title-cased and the rest lower-cased.
std::string capitalized(std::string_view text)
{
    // ICU works in UTF-16 with int32_t lengths, so the text is converted here and back to UTF-8 at
    // the end.
    const icu::UnicodeString source = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    icu::UnicodeString out;
    int32_t i = 0;
    while (i < source.length()) {
        if (u_isUWhiteSpace(source.char32At(i))) {
            const int32_t next = source.moveIndex32(i, 1);
            // White space is copied unchanged, so runs of spaces survive.
            out.append(source, i, next - i);
            i = next;
            continue;
        }
        const int32_t start = i;
        // Steps by whole code points, so a surrogate pair is never split between two words.
        while (i < source.length() && !u_isUWhiteSpace(source.char32At(i)))
            i = source.moveIndex32(i, 1);
        icu::UnicodeString word(source, start, i - start);
        // The whole word is one title-casing unit, and without break adjustment its first
        // character is the one cased even if it is no letter: "(ABC" becomes "(abc", not "(Abc".
        // The root locale keeps the result independent of the user's language.
        word.toTitle(nullptr, icu::Locale::getRoot(), U_TITLECASE_WHOLE_STRING | U_TITLECASE_NO_BREAK_ADJUSTMENT);
        out.append(word);
    }
    std::string result;
    out.toUTF8String(result);
    return result;
}

std::string padded(std::string label)
{
    // The longest label, "Empty as varchar:", has 17 characters, so a width of 18 leaves at least
    // one space before each value and lines the values up in a fixed-width font.
    constexpr size_t width = 18;
    if (label.size() < width)
        label.append(width - label.size(), ' ');
    return label;
}

std::string excelSettingsText(const ExcelSourceOption& option)
{
    const auto line = [](const char* label, bool value) { return padded(label) + (value ? "TRUE" : "FALSE"); };
    return line("Headers:", option.header) + "\n" + line("All varchar:", option.allVarchar) + "\n"
        + line("Ignore errors:", option.ignoreErrors) + "\n" + line("Stop at empty:", option.stopAtEmpty) + "\n"
        + line("Empty as varchar:", option.emptyAsVarchar) + "\n" + line("Normalize names:", option.normalizeNames);
}

// Null stands both for no option and for an option of another kind, so callers need a single test.
const ExcelSourceOption* excelOf(const std::optional<AnySourceOption>& option)
{
    return option ? option->excelOption() : nullptr;
}

} // namespace

LocalFlowSource::LocalFlowSource(FileUrl url, std::optional<AnySourceOption> sourceOption)
    : LocalFlowSource(Uuid::random(), std::move(url), std::move(sourceOption))
{
}

LocalFlowSource::LocalFlowSource(const Uuid& id, FileUrl url, std::optional<AnySourceOption> sourceOption)
    : m_id(id)
    , m_url(std::move(url))
    , m_sourceOption(std::move(sourceOption))
{
}

// Drops the last extension, then capitalises the pieces between hyphens and joins them without a
// separator: "sales-REPORT-2024.csv" becomes "SalesReport2024". Only the last dot counts, so
// "a.tar.gz" keeps "A.tar".
std::string LocalFlowSource::friendlyFileName() const
{
    std::string name = m_url.lastPathComponent();
    if (const size_t dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    std::string out;
    size_t start = 0;
    while (start <= name.size()) {
        size_t hyphen = name.find('-', start);
        // The last piece ends at the end of the name; start then becomes size + 1, which ends the
        // loop.
        if (hyphen == std::string::npos)
            hyphen = name.size();
        // Skips the empty pieces made by leading, trailing or doubled hyphens.
        if (hyphen > start)
            out += capitalized(std::string_view(name).substr(start, hyphen - start));
        start = hyphen + 1;
    }
    return out;
}

std::string LocalFlowSource::title() const
{
    if (const auto* excel = excelOf(m_sourceOption))
        return friendlyFileName() + " - " + excel->sheet;
    return friendlyFileName();
}

std::string LocalFlowSource::description() const
{
    const std::vector<std::string> components = m_url.pathComponents();
    std::string out;
    // Starts at 1 to leave out the first component, so { "/", "data", "a.csv" } reads
    // "data/a.csv".
    for (size_t i = 1; i < components.size(); ++i) {
        if (i > 1)
            out += '/';
        out += components[i];
    }
    if (const auto* excel = excelOf(m_sourceOption))
        out += " - " + excel->sheet + "\n\n" + excelSettingsText(*excel);
    return out;
}

RichText LocalFlowSource::formattedUserFriendlyLocation() const
{
    const std::vector<std::string> components = m_url.pathComponents();
    RichText text;
    // Drops the last component, the file name. The size check also keeps end() - 1 valid for an
    // empty list, and the views borrow from components, which outlives the call.
    if (components.size() >= 2)
        text = detail::breadcrumb(std::vector<std::string_view>(components.begin(), components.end() - 1));
    if (const auto* excel = excelOf(m_sourceOption))
        detail::appendPlain(text, " - " + excel->sheet);
    return text;
}

Json LocalFlowSource::toJson() const
{
    Json out = Json::object();
    out["id"] = vorn::toJson(m_id);
    out["url"] = vorn::toJson(m_url);
    // The key is left out when there is no option, and fromJson reads a missing key back as none.
    if (m_sourceOption)
        out["sourceOption"] = m_sourceOption->toJson();
    return out;
}

LocalFlowSource LocalFlowSource::fromJson(const Json& value)
{
    json::requireObject(value, "local source");
    const Uuid id = uuidFromJson(json::member(value, "id"), "\"id\"");
    FileUrl url = fileUrlFromJson(json::member(value, "url"), "\"url\"");
    std::optional<AnySourceOption> option;
    if (const Json* optionValue = json::optionalMember(value, "sourceOption"))
        option = AnySourceOption::fromJson(*optionValue);
    return LocalFlowSource(id, std::move(url), std::move(option));
}

bool operator==(const LocalFlowSource& a, const LocalFlowSource& b)
{
    // The id takes part, so two sources made separately for the same file with the same option
    // differ.
    return a.m_id == b.m_id && a.m_url == b.m_url && a.m_sourceOption == b.m_sourceOption;
}

} // namespace vorn
