/*
 * Chooses what the overlay shows for one error in a single pass: icon and title, then description,
 * details and buttons. The error's category steers most choices, but the offer to guess import
 * options overrides it for title, description and resolution. Description and details draw on the
 * same summary, so a text cut short in one can be read whole in the other.
 */
#include "VornTrevani/FrameView/ErrorOverlayContent.h"

#include <VornCore/Errors/LocalizedString.h>

#include <QCoreApplication>
#include <QStringList>

namespace vorn {

namespace {

// Gives tr() a translation context, which free functions have no class to supply.
struct ErrorOverlayTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::ErrorOverlay)
};

QString localized(const char* key, const std::vector<LocalizedArgument>& arguments = {})
{
    return QString::fromStdString(localizedString(key, arguments));
}

QString titleFor(const VornError& error, bool canAutoDiscoverImport)
{
    if (canAutoDiscoverImport)
        return ErrorOverlayTexts::tr("Couldn't read this file with the current settings");
    if (error.errorCode().empty())
        return localized("advisory.error.unknown");
    // An error without a category is treated as internalError, which has no title of its own here
    // and ends in the default.
    switch (error.category().value_or(VornError::Category::internalError)) {
    case VornError::Category::query: return localized("error_overlay.title.query");
    case VornError::Category::schema: return localized("error_overlay.title.schema");
    case VornError::Category::export_: return localized("error_overlay.title.export");
    case VornError::Category::file: return localized("error_overlay.title.file");
    case VornError::Category::credentials: return localized("error_overlay.title.credentials");
    case VornError::Category::connection: return localized("error_overlay.title.connection");
    default: return localized("error_overlay.title.unknown");
    }
}

QString summaryOf(const VornError& error)
{
    const std::string description = error.errorDescription();
    return QString::fromStdString(description.empty() ? error.message() : description);
}

bool isLong(const QString& text)
{
    // Exactly 220 units without a line break still count as short; 221 do not.
    return text.contains(QLatin1Char('\n')) || text.size() > errorOverlayDescriptionLimit;
}

} // namespace

ErrorOverlayContent errorOverlayContent(const VornError& error, const std::optional<QString>& tableName,
    bool canAutoDiscoverImport)
{
    ErrorOverlayContent content;
    const auto category = error.category();
    const bool credentials = category == VornError::Category::credentials;
    content.icon = credentials ? ErrorOverlayContent::Icon::credentials : ErrorOverlayContent::Icon::failure;
    content.title = titleFor(error, canAutoDiscoverImport);

    const QString summary = summaryOf(error);
    if (canAutoDiscoverImport) {
        content.description = ErrorOverlayTexts::tr(
            "Vorn Trevani couldn't parse this file with the automatically chosen settings. This usually means its "
            "column separator, quoting, or text encoding differs from the defaults.");
    } else if (credentials && tableName) {
        content.description = localized("error_overlay.description.credentials.%@", {tableName->toStdString()});
    } else if (!isLong(summary)) {
        content.description = summary;
    } else {
        // The whole summary stands only if every line is blank. Otherwise the loop replaces it:
        // "\nParse failed\nline 3" gives "Parse failed".
        content.description = summary;
        for (const QString& line : summary.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty()) {
                content.description = line;
                break;
            }
    }

    const QString trimmed = summary.trimmed();
    // Measured after trimming, unlike the description: "Not found\n" counts as long above and is
    // cut to "Not found", but then needs no details. With the import offer the description is a
    // fixed text, so any non-blank summary goes here.
    if (canAutoDiscoverImport ? !trimmed.isEmpty() : isLong(trimmed))
        content.details = trimmed;
    // The engine's own text (DuckDB's, with the query it ran and its
    // suggestions) never makes the description, but stays readable here.
    const QString engineText = QString::fromStdString(error.message()).trimmed();
    // Skipped when the summary already holds the message, as it does when the error has no
    // description and the summary is the message itself.
    if (!engineText.isEmpty() && !trimmed.contains(engineText))
        content.details = content.details ? *content.details + QStringLiteral("\n\n") + engineText : engineText;

    content.retryTitle = localized("error_overlay.action.retry");
    // Tested first, so a file error whose import options may be guessed offers that instead of
    // browsing.
    if (canAutoDiscoverImport) {
        content.resolution = ErrorOverlayContent::Resolution::autoDiscoverImport;
        content.resolutionTitle = ErrorOverlayTexts::tr("Auto Discover Import Options");
    } else if (category == VornError::Category::file) {
        content.resolution = ErrorOverlayContent::Resolution::browseForFile;
        content.resolutionTitle = localized("error_overlay.action.browse");
    } else if (credentials) {
        content.resolution = ErrorOverlayContent::Resolution::configureAccounts;
        content.resolutionTitle = localized("error_overlay.action.configure");
    }
    return content;
}

} // namespace vorn
