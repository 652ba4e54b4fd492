// Identifiers and items.
#include "VornFileProvider/Items.h"

#include <gtest/gtest.h>

using namespace vorn::fp;

TEST(Items, ABucketIsAFolderUnderTheRoot)
{
    Bucket bucket;
    bucket.name = "my-bucket";
    const Item item = Item::forBucket(bucket);
    EXPECT_EQ(item.itemIdentifier(), "BUCKET-my-bucket");
    EXPECT_EQ(item.parentItemIdentifier(), identifiers::root);
    EXPECT_EQ(item.capabilities(), 3);
}
