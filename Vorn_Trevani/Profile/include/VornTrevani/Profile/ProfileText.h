#pragma once
// The profile's user texts, looked up by their dotted translation key
// ("profile.case.missingCells") in the application's translation table
// (context "Profile"); the English text stands in where the table has no
// entry for the key. Any thread that may use QCoreApplication::translate.

#include <QString>

namespace vorn {

[[nodiscard]] QString profileText(const char* key, const char* english);
[[nodiscard]] QString profileText(const QString& key, const QString& english);

} // namespace vorn
