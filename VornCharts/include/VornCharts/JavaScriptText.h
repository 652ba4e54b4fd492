#pragma once
// Texts of page script: every page call the chart view makes is built from
// these, so an argument can never end its string literal early.

#include <QString>

#include <string>
#include <string_view>

namespace vorn::charts {

// Escapes a text for a double-quoted page-script string literal: tab, line
// feed, carriage return, double quote, backslash, U+2028 and U+2029 become
// their escapes; every other character (the single quote included) is kept.
// The result always stands between double quotes in a script.
QString escapeForJavaScriptString(const QString& text);

// The same for UTF-8 text, which is first made valid UTF-8 (each invalid
// byte becomes U+FFFD), so a broken string can never shift the literal.
QString escapeForJavaScriptString(std::string_view utf8);

// A double-quoted literal of `text`: "\"" + escape(text) + "\"".
QString quotedForJavaScript(const QString& text);
QString quotedForJavaScript(std::string_view utf8);

// UTF-8 text with every invalid byte sequence replaced by U+FFFD.
std::string validUtf8(std::string_view bytes);

// The shortest decimal text that reads back as the same double, always with
// a fractional part or an exponent ("10.5", "20.0", "1e+21").
QString javaScriptNumber(double value);

// The plain number a user reads: a whole number below 1e15 as its digits,
// any other value in its shortest round-trip text ("3", "7.25", "1e+15").
QString shortestNumberText(double value);

} // namespace vorn::charts
