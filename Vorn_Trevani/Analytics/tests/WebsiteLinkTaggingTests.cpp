/*
 * Checks how a website link gets its campaign items and, when an id is given, the id in its
 * fragment. Each row holds a link, an id and the exact text expected; a separate test covers a
 * link that doesn't parse.
 */
#include "VornTrevani/Analytics/WebsiteLinkTagging.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

struct TagCase {
    const char* url;
    const char* distinctId;
    const char* tagged;
};

class WebsiteLinkTaggingTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(WebsiteLinkTaggingTest, AppendsTheCampaignAndTheOpaqueId)
{
    EXPECT_EQ(taggedWebsiteURL(QUrl(GetParam().url), "welcome_window", GetParam().distinctId).toString(),
              GetParam().tagged);
}

// With an id, the fragment "#top" gives way to the id; with an empty id it stays. Existing query
// items keep their place, even a second utm_source.
INSTANTIATE_TEST_SUITE_P(
    Links, WebsiteLinkTaggingTest,
    ::testing::Values(
        TagCase{"https://vorntrevani.example/docs?a=1#top", "u1",
                "https://vorntrevani.example/docs?a=1&utm_source=macos_app&utm_medium=app&utm_campaign=welcome_window"
                "#ph_distinct_id=u1"},
        TagCase{"https://vorntrevani.example/docs?a=1#top", "",
                "https://vorntrevani.example/docs?a=1&utm_source=macos_app&utm_medium=app&utm_campaign=welcome_window#top"},
        // Older utm_ items stay in front.
        TagCase{"https://vorntrevani.example/?utm_source=x", "",
                "https://vorntrevani.example/?utm_source=x&utm_source=macos_app&utm_medium=app&utm_campaign=welcome_window"}));

TEST(WebsiteLinkTaggingTest, AnInvalidLinkIsReturnedAsItIs)
{
    // The bracket of the IPv6 host is never closed, so strict parsing rejects the link.
    const QUrl invalid(QStringLiteral("http://[::1"), QUrl::StrictMode);
    EXPECT_EQ(taggedWebsiteURL(invalid, "c", "u1"), invalid);
}

} // namespace
} // namespace vorn
