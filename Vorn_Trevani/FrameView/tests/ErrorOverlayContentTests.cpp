/*
 * Pins down how an error becomes the overlay's title, description, details, icon and suggested
 * resolution. Each test builds a VornError, passes it to errorOverlayContent() with an optional
 * table name and a flag for import discovery, and compares the result. Together they show that the
 * error code selects the wording and the resolution, while the message supplies the text.
 */
#include "VornTrevani/FrameView/ErrorOverlayContent.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using Resolution = ErrorOverlayContent::Resolution;

// The description stops at the first line break, and the full message moves to the details, so
// nothing is lost.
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

// Length decides only whether details are added: at 221 characters the single-line description is
// still shown whole, and the details hold the same 221 characters.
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

// The title follows the error code and not the second argument: "c" appears with both the
// connection and the csv code, yet their titles differ. A code outside the known categories gets
// the frame title, and an error with no code the general one.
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

// The table name passed in, here "sales", is placed inside the description, and the error's own
// message "denied" is not shown there.
TEST(ErrorOverlayContent, CredentialsNameTheTableAndOfferTheAccounts)
{
    const VornError error("error.credentials.denied", "c", "denied");
    const auto content = errorOverlayContent(error, QStringLiteral("sales"), false);
    EXPECT_EQ(content.icon, ErrorOverlayContent::Icon::credentials);
    EXPECT_EQ(content.description, "Vorn Trevani could not sign in to read sales. Check the account in Settings.");
    EXPECT_EQ(content.resolution, Resolution::configureAccounts);
}

// The engine's own text (DuckDB's, with its query) is no part of the
// description, which the error's one sentence makes, but stays in the details.
TEST(ErrorOverlayContent, TheEnginesTextIsInTheDetailsNeverTheDescription)
{
    const std::string engineText = "Invalid Input Error: CSV Error on Line: 3\nOriginal Line: 3,4,5\n\nLINE 2: SELECT * FROM "
                                   "read_csv('/d/a.csv')\n               ^";
    const VornError error("error.file.read_failed", "CVornCore", engineText, {{"message", "Line 3 has 3 fields."}});
    // Both modes must keep the engine's text in the details. The trace tells which pass failed,
    // and the assertion on `details` stops the test before an empty optional is dereferenced.
    for (const bool discover : {false, true}) {
        SCOPED_TRACE(discover);
        const auto content = errorOverlayContent(error, std::nullopt, discover);
        EXPECT_FALSE(content.description.contains(QStringLiteral("LINE 2"))) << content.description.toStdString();
        ASSERT_TRUE(content.details);
        EXPECT_TRUE(content.details->contains(QString::fromStdString(engineText))) << content.details->toStdString();
    }
    // The description joins the sentence for the code with the "message" parameter, not with the
    // engine's text.
    EXPECT_EQ(errorOverlayContent(error, std::nullopt, false).description,
        QStringLiteral("Reading a file failed. Line 3 has 3 fields."));
}

// With the discovery flag set, the title and the resolution come from that mode even though the
// error has neither a code nor a message. Empty text must give no details at all, not an empty
// details field.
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
