#pragma once
// What the error overlay of a frame's body shows for one failed computation:
// icon, title, description, the full text when it is too long for the
// description, and the buttons. Chosen from the error's category; with
// `canAutoDiscoverImport` (a local file whose import options may be guessed
// again) the texts speak of the file's settings instead.

#include <VornCore/Errors/VornError.h>

#include <QString>

#include <optional>

namespace vorn {

struct ErrorOverlayContent {
    enum class Icon { credentials, failure };
    // The second button's resolution; none: only "Retry".
    enum class Resolution { none, autoDiscoverImport, browseForFile, configureAccounts };

    Icon icon = Icon::failure;
    QString title;
    QString description;
    std::optional<QString> details;
    QString retryTitle;
    Resolution resolution = Resolution::none;
    QString resolutionTitle; // empty without a resolution
    // Return presses the resolution button when there is one, else Retry.
    [[nodiscard]] bool returnPressesRetry() const { return resolution == Resolution::none; }
};

// Descriptions longer than this (in UTF-16 units) or spanning lines move to
// the details block and the description keeps the first non-empty line.
inline constexpr int errorOverlayDescriptionLimit = 220;

[[nodiscard]] ErrorOverlayContent errorOverlayContent(const VornError& error,
    const std::optional<QString>& tableName, bool canAutoDiscoverImport);

} // namespace vorn
