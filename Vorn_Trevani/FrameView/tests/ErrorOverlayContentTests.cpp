#include "VornTrevani/FrameView/ErrorOverlayContent.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using Resolution = ErrorOverlayContent::Resolution;

TEST(ErrorOverlayContent, AFileErrorOfSeveralLinesKeepsItsFirstLineAndOffersBrowse)
{
    // No translation for this code: the message is the text shown.
    const VornError error("error.file.something_new", "file", "first line\nsecond line\nthird line");
    const ErrorOverlayContent content = errorOverlayContent(error, QStringLiteral("orders"), false);
    EXPECT_EQ(content.title, "The file could not be read");
    EXPECT_EQ(content.description, "first line");
    EXPECT_EQ(content.details, std::optional<QString>("first line\nsecond line\nthird line"));
    EXPECT_EQ(content.resolution, Resolution::browseForFile);
    EXPECT_EQ(content.icon, ErrorOverlayContent::Icon::failure);
    EXPECT_FALSE(content.returnPressesRetry());
}

TEST(ErrorOverlayContent, DetailsAppearPastTwoHundredTwentyCharacters)
{
    const VornError exact(std::string(220, 'x'));
    EXPECT_EQ(errorOverlayContent(exact, std::nullopt, false).details, std::nullopt);
    EXPECT_EQ(errorOverlayContent(exact, std::nullopt, false).description.size(), 220);
    const VornError longer(std::string(221, 'x'));
    const auto content = errorOverlayContent(longer, std::nullopt, false);
    EXPECT_EQ(content.description.size(), 221);
    EXPECT_EQ(content.details->size(), 221);
}

TEST(ErrorOverlayContent, TitlesByCategory)
{
    const std::vector<std::pair<VornError, QString>> cases = {
        {VornError("plain message"), "Something went wrong"},
        {VornError("error.query.failed", "q", "m"), "The query failed"},
        {VornError("error.connection.lost", "c", "m"), "The connection failed"},
        {VornError("error.csv.bad", "c", "m"), "This frame could not be computed"},
    };
    for (const auto& [error, title] : cases)
        EXPECT_EQ(errorOverlayContent(error, std::nullopt, false).title, title) << error.errorCode();
}

TEST(ErrorOverlayContent, CredentialsNameTheTableAndOfferTheAccounts)
{
    const VornError error("error.credentials.denied", "c", "denied");
    const auto content = errorOverlayContent(error, QStringLiteral("sales"), false);
    EXPECT_EQ(content.icon, ErrorOverlayContent::Icon::credentials);
    EXPECT_EQ(content.description, "Vorn Trevani could not sign in to read sales. Check the account in Settings.");
    EXPECT_EQ(content.resolution, Resolution::configureAccounts);
}

TEST(ErrorOverlayContent, AutoDiscoveryWithAnEmptyMessageHasNoDetails)
{
    const auto content = errorOverlayContent(VornError(std::string()), std::nullopt, true);
    EXPECT_EQ(content.title, "Couldn't read this file with the current settings");
    EXPECT_EQ(content.details, std::nullopt);
    EXPECT_EQ(content.resolution, Resolution::autoDiscoverImport);
    EXPECT_EQ(content.resolutionTitle, "Auto Discover Import Options");
    EXPECT_EQ(content.retryTitle, "Retry");
}

} // namespace
} // namespace vorn
