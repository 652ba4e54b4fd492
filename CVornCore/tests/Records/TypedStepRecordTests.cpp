// Step records that carry a column type: cast and custom column.

#include "CVornCore/Records/CAnyTransform.h"
#include "CVornCore/Records/CColumnCastTransform.h"
#include "CVornCore/Records/CCustomColumnTransform.h"
#include "CVornCore/Hashing/StableHash.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace cvorn;
using testing::ElementsAre;

namespace {

// Expected hashes below are rebuilt from the same text hash the records use, so these tests check
// which fields go in and in what order, not the text hash itself.
uint64_t S(std::string_view text)
{
    return stablehash::text(text);
}

TEST(CastRecord, HashesColumnThenKindThenType)
{
    const CColumnCastTransform record("price", CCastableType::DECIMAL(10, 2));
    // The column's hash is the starting seed itself, not something combined into 0. The kind code
    // 1 and then the type follow, and swapping any two would give another value.
    uint64_t h = S("price");
    stablehash::combine(h, 1);
    stablehash::combine(h, CCastableType::DECIMAL(10, 2).hash());
    EXPECT_EQ(record.hash(), h);
    EXPECT_EQ(record.kindCode(), 1);
    EXPECT_THAT(record.inColumns(), ElementsAre("price"));
    EXPECT_THAT(record.outColumns(), ElementsAre("price"));
    EXPECT_THAT(record.resultColumns({"id", "price"}), ElementsAre("id", "price"));

    // Scale 3 against scale 2 must show in the hash, so a type's parameters count along with its
    // kind.
    EXPECT_NE(record.hash(), CColumnCastTransform("price", CCastableType::DECIMAL(10, 3)).hash());
    EXPECT_NE(record.hash(), CColumnCastTransform("cost", CCastableType::DECIMAL(10, 2)).hash());
}

TEST(CastRecord, CopyKeepsTheTypeThroughTheHolder)
{
    const CAnyTransform holder(CColumnCastTransform("xs", CCastableType::LIST(CCastableType(CCastableTypeId::BIGINT))));
    // Has to be a real copy, not a reference, or the test would compare the holder with itself;
    // hence the lint exception.
    const CAnyTransform copy = holder; // NOLINT(performance-unnecessary-copy-initialization)
    ASSERT_NE(copy.as<CColumnCastTransform>(), nullptr);
    EXPECT_EQ(copy.as<CColumnCastTransform>()->toType(), CCastableType::LIST(CCastableType(CCastableTypeId::BIGINT)));
    EXPECT_EQ(copy.hash(), holder.hash());
}

// Each record made here lists "price" and "qty" as its inputs whatever the expression says, so
// custom("t", "1") reads them too.
CCustomColumnTransform custom(std::string name, std::string expression, CCastableType type = CCastableType(CCastableTypeId::DOUBLE),
    std::optional<std::string> after = std::nullopt)
{
    return CCustomColumnTransform(std::move(name), std::move(type), std::move(expression), {"price", "qty"}, std::move(after));
}

// Expression and name are joined with XOR, which is symmetric, so exchanging them gives the same
// hash. The input columns are then folded in order. Type and placement are left out, so anything
// keyed by this hash cannot tell a DOUBLE "total" from a STRING one.
TEST(CustomColumnRecord, HashIgnoresTypeAndPlacementAndTheNameExpressionOrder)
{
    const auto base = custom("total", "price * qty");
    uint64_t h = S("price * qty") ^ S("total");
    stablehash::combine(h, S("price"));
    stablehash::combine(h, S("qty"));
    EXPECT_EQ(base.hash(), h);

    EXPECT_EQ(base.hash(), custom("total", "price * qty", CCastableType(CCastableTypeId::STRING)).hash());
    EXPECT_EQ(base.hash(), custom("total", "price * qty", CCastableType(CCastableTypeId::DOUBLE), "qty").hash());
    EXPECT_EQ(base.hash(), custom("price * qty", "total").hash());
    EXPECT_NE(base.hash(), custom("sum", "price * qty").hash());
}

TEST(CustomColumnRecord, AddsItsColumnAfterTheInput)
{
    const auto record = custom("total", "price * qty", CCastableType(CCastableTypeId::DOUBLE), "price");
    EXPECT_EQ(record.kindCode(), 17);
    EXPECT_THAT(record.outColumns(), ElementsAre("total"));
    EXPECT_THAT(record.inColumns(), ElementsAre("price", "qty"));
    // The new column goes to the end of the list even though the record asks for a place after
    // "price". Placement is only carried by the record, and whoever lays out the columns has to
    // read placedAfterColumn.
    EXPECT_THAT(record.resultColumns({"price", "qty", "id"}), ElementsAre("price", "qty", "id", "total"));
    EXPECT_EQ(record.placedAfterColumn(), "price");
    EXPECT_EQ(custom("t", "1").placedAfterColumn(), std::nullopt);
}

} // namespace
