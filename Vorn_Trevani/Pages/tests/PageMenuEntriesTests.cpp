/*
 * Checks the menu registry on local instances, so nothing leaks into the one application()
 * returns. The entry helper builds minimal entries and namesOf reduces a result to its names,
 * which lets a single comparison cover both content and order.
 */
#include "VornTrevani/Pages/PageMenuEntries.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Leaves enabled and open unset: such an entry counts as enabled, but its open must not be called.
PageMenuEntry entry(PageMenuPlace place, PageMenuSection section, int rank, const char* name)
{
    PageMenuEntry made;
    made.place = place;
    made.section = section;
    made.rank = rank;
    made.name = QString::fromLatin1(name);
    // Captures the pointer, not the text, so name must outlive the entry; the string literals used
    // here do.
    made.title = [name] { return QString::fromLatin1(name); };
    return made;
}

QStringList namesOf(const std::vector<PageMenuEntry>& entries)
{
    QStringList names;
    for (const PageMenuEntry& entry : entries)
        names.append(entry.name);
    return names;
}

// The features register in whatever order the application calls them: a
// section's order is the ranks', and only that place's and section's
// entries are in it.
TEST(PageMenuRegistry, ASectionListsItsOwnEntriesByRankThenRegistration)
{
    using Place = PageMenuPlace;
    using Section = PageMenuSection;
    PageMenuRegistry menus;
    menus.add(entry(Place::tabMenu, Section::framePages, 20, "dictionary"));
    menus.add(entry(Place::tabMenu, Section::frameAnalyses, 0, "profile"));
    menus.add(entry(Place::frameMenu, Section::framePages, 10, "elsewhere"));
    menus.add(entry(Place::tabMenu, Section::framePages, 10, "history"));
    menus.add(entry(Place::tabMenu, Section::framePages, 20, "lineage"));

    // "history" was added after "dictionary" but comes first with rank 10 against 20. "dictionary"
    // and "lineage" tie at 20 and keep the order they were added in.
    EXPECT_EQ(namesOf(menus.entries(Place::tabMenu, Section::framePages)),
        (QStringList{"history", "dictionary", "lineage"}));
    EXPECT_EQ(namesOf(menus.entries(Place::tabMenu, Section::frameAnalyses)), QStringList{"profile"});
    EXPECT_TRUE(menus.entries(Place::columnMenu, Section::framePages).empty());
    EXPECT_TRUE(menus.find(Place::frameMenu, QStringLiteral("elsewhere")));
    // The name exists, but under frameMenu, so a lookup for tabMenu has to miss it.
    EXPECT_FALSE(menus.find(Place::tabMenu, QStringLiteral("elsewhere")));
}

// The application registers, then a test registers the same entries again:
// one entry per place and name, the later one's rules, in the first one's
// position.
TEST(PageMenuRegistry, ARegistrationAgainReplacesThatPlacesEntryOnly)
{
    using Place = PageMenuPlace;
    using Section = PageMenuSection;
    PageMenuRegistry menus;
    menus.add(entry(Place::tabMenu, Section::framePages, 10, "history"));
    menus.add(entry(Place::tabMenu, Section::framePages, 10, "dictionary"));
    // Same name in another place: a separate entry, which the replacement below must leave alone.
    menus.add(entry(Place::frameMenu, Section::framePages, 10, "history"));
    PageMenuEntry again = entry(Place::tabMenu, Section::framePages, 10, "history");
    // The first registration had no rule and would count as enabled, so a false answer shows that
    // the new entry took over.
    again.enabled = [](const PageMenuTarget& target) { return target.document != nullptr; };
    menus.add(std::move(again));

    const auto tab = menus.entries(Place::tabMenu, Section::framePages);
    EXPECT_EQ(namesOf(tab), (QStringList{"history", "dictionary"}));
    // An empty target has a null document, which the new rule refuses.
    EXPECT_FALSE(tab.front().isEnabled({})) << "the later rule";
    EXPECT_TRUE(tab.back().isEnabled({})) << "an entry without a rule is always enabled";
    EXPECT_TRUE(menus.find(Place::frameMenu, QStringLiteral("history"))->isEnabled({}));

    // Adding a kind twice is allowed and leaves it registered; a kind never added stays unknown.
    menus.addFrameTabKind(DocumentItemType::Exploration);
    menus.addFrameTabKind(DocumentItemType::Exploration);
    EXPECT_TRUE(menus.isFrameTabKind(DocumentItemType::Exploration));
    EXPECT_FALSE(menus.isFrameTabKind(DocumentItemType::Frame));
}

} // namespace
} // namespace vorn
