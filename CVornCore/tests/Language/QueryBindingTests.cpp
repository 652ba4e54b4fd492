// A query bound against the columns of the frames it reads: its columns and
// their types, DuckDB's reasons when it does not bind, and texts that are not
// one query refused before DuckDB sees them.

#include "CVornCore/Language/QueryBinding.h"

#include <gtest/gtest.h>

using namespace cvorn;

namespace {

const std::string orders = "0D000000-0000-4000-8000-000000000001";

std::map<std::string, std::vector<QueryColumn>> frames()
{
    return {{orders, {{"total", CCastableType(CCastableTypeId::DOUBLE)}, {"note", CCastableType()}}}};
}

} // namespace

TEST(QueryBinding, GivesTheQuerysColumnsWithTheirTypes)
{
    const QueryBinding binding = bindQuery(
        "SELECT total * 2 AS twice, note, count(*) OVER () AS n FROM frame_reference('" + orders + "', 'Orders');", frames());
    ASSERT_FALSE(binding.error.has_value()) << binding.error->message;
    ASSERT_EQ(binding.columns.size(), 3u);
    EXPECT_EQ(binding.columns[0].name, "twice");
    EXPECT_EQ(binding.columns[0].type, CCastableType(CCastableTypeId::DOUBLE));
    EXPECT_EQ(binding.columns[2].type, CCastableType(CCastableTypeId::BIGINT));
    // A column of a type not known binds as any type.
    EXPECT_FALSE(bindQuery("SELECT upper(note), note + 1 FROM frame_reference('" + orders + "')", frames()).error.has_value());
}

TEST(QueryBinding, SaysWhyAQueryDoesNotBind)
{
    const QueryBinding missing = bindQuery("SELECT region FROM frame_reference('" + orders + "')", frames());
    ASSERT_TRUE(missing.error.has_value());
    EXPECT_EQ(missing.error->subtype, "COLUMN_NOT_FOUND");
    EXPECT_EQ(missing.error->name, "region");
    EXPECT_EQ(missing.error->position, 7u);

    const QueryBinding gone = bindQuery("SELECT * FROM frame_reference('0D000000-0000-4000-8000-000000000002')", frames());
    ASSERT_TRUE(gone.error.has_value());
    EXPECT_EQ(gone.error->subtype, "MISSING_ENTRY");

    for (const char* text : {"DROP VIEW x", "SELECT 1; SELECT 2", "", "PRAGMA version"}) {
        const QueryBinding refused = bindQuery(text, frames());
        ASSERT_TRUE(refused.error.has_value()) << text;
        EXPECT_EQ(refused.error->type, "not a query") << text;
    }
}
