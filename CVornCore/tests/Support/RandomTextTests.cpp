#include "CVornCore/Support/RandomText.h"

#include <gtest/gtest.h>

#include <set>

using namespace cvorn;

TEST(RandomText, GivesTheDigitsAskedForAndNeverTheSameNameTwice)
{
    EXPECT_EQ(randomHexDigits(0), "");
    std::set<std::string> names;
    for (int i = 0; i < 100; ++i) {
        const std::string name = randomHexDigits(16);
        ASSERT_EQ(name.size(), 16u);
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 100u);
}
