/*
 * Checks the ring that application() returns through show, rings and hide: which frame and columns
 * it answers for, and how often it posts changed. The steps share that ring and one running count,
 * so each expectation builds on the calls before it.
 */
#include "VornTrevani/Distributions/DistributionFocusRing.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(DistributionFocusRing, AMenuRingsItsFramesNamedColumnsUntilItCloses)
{
    DistributionFocusRing& ring = DistributionFocusRing::application();
    // Drops a ring that may be left from before; done ahead of the connection, so a signal from
    // this call is not counted.
    ring.hide();
    int changes = 0;
    QObject listener;
    QObject::connect(&ring, &DistributionFocusRing::changed, &listener, [&] { ++changes; });
    const Uuid frame = Uuid::random();
    const Uuid other = Uuid::random();

    ring.show(frame, {"city", "unit"});
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(ring.rings(frame, "city"));
    EXPECT_TRUE(ring.rings(frame, "unit"));
    EXPECT_FALSE(ring.rings(frame, "price")) << "a column the menu doesn't act on";
    EXPECT_FALSE(ring.rings(other, "city")) << "a card of another frame";

    ring.show(frame, {"city", "unit"});
    EXPECT_EQ(changes, 1) << "the same ring again changes nothing";

    ring.show(other, {"city"});
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(ring.rings(frame, "city")) << "a menu of another frame takes the ring";
    EXPECT_TRUE(ring.rings(other, "city"));

    ring.hide();
    EXPECT_EQ(changes, 3);
    EXPECT_FALSE(ring.rings(other, "city"));
    ring.hide();
    EXPECT_EQ(changes, 3) << "hiding no ring is silent";
}

} // namespace
} // namespace vorn
