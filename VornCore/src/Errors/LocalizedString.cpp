/*
 * Looks up a text by key and fills its printf-style placeholders, "%@" for strings and "%lld" for
 * integers, each optionally numbered as in "%2$@". A placeholder that cannot be filled stays in
 * the output as written instead of failing.
 */
#include "VornCore/Errors/LocalizedString.h"

#include <cctype>
#include <optional>

namespace vorn {

std::string formatLocalized(std::string_view format, const std::vector<LocalizedArgument>& arguments)
{
    std::string out;
    size_t next = 0; // the argument an unnumbered placeholder takes
    size_t at = 0;
    while (at < format.size()) {
        const size_t percent = format.find('%', at);
        if (percent == std::string_view::npos) {
            out += format.substr(at);
            break;
        }
        out += format.substr(at, percent - at);
        size_t cursor = percent + 1;
        // "%%" gives one percent sign and takes no argument.
        if (cursor < format.size() && format[cursor] == '%') {
            out += '%';
            at = cursor + 1;
            continue;
        }
        // An optional position "n$".
        std::optional<size_t> position;
        size_t digits = cursor;
        while (digits < format.size() && std::isdigit(static_cast<unsigned char>(format[digits])))
            ++digits;
        // Digits count as a position only when "$" follows.
        if (digits > cursor && digits < format.size() && format[digits] == '$') {
            position = std::stoul(std::string(format.substr(cursor, digits - cursor)));
            cursor = digits + 1;
        }
        const bool integer = format.substr(cursor).starts_with("lld");
        const bool text = format.substr(cursor).starts_with("@");
        // Not a known placeholder: only the "%" is copied and scanning resumes right after it, so
        // "50% off" comes out unchanged.
        if (!integer && !text) {
            out += '%';
            at = percent + 1;
            continue;
        }
        const size_t end = cursor + (integer ? 3 : 1);
        // Positions count from 1, and 0 is mapped past the end so that it matches nothing.
        // Numbered placeholders leave next alone: "%2$@ %@" with "a" and "b" gives "b a". An
        // unnumbered one uses up its argument even when the type does not fit.
        const size_t index = position ? (*position > 0 ? *position - 1 : arguments.size()) : next++;
        if (index < arguments.size() && integer && std::holds_alternative<int64_t>(arguments[index]))
            out += std::to_string(std::get<int64_t>(arguments[index]));
        else if (index < arguments.size() && text && std::holds_alternative<std::string>(arguments[index]))
            out += std::get<std::string>(arguments[index]);
        else
            out += format.substr(percent, end - percent);
        at = end;
    }
    return out;
}

std::string localizedString(std::string_view key, const std::vector<LocalizedArgument>& arguments,
    const ErrorTranslations& translations)
{
    const std::optional<std::string> text = translations.lookup(key);
    // Without a translation the key itself serves as the format. The view points into text, which
    // lives until the call returns.
    return formatLocalized(text ? std::string_view(*text) : key, arguments);
}

} // namespace vorn
