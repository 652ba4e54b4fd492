/*
 * Checks the rewriting of single column names and the numbering of names that end up equal.
 */
#include "VornTrevani/ColumnOps/ParquetColumnName.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(ParquetColumnName, ReplacesRefusedCharactersAndFixesTheStart)
{
    // Pairs of input and expected result. In "(total)" both brackets become underscores and the
    // leading one is dropped, leaving "total_"; "$price" has no separator, so it gets the "c"
    // prefix.
    const std::vector<std::pair<QString, QString>> cases = {
        {"order id", "order_id"}, {"a,b;c", "a_b_c"}, {"(total)", "total_"}, {"((x", "_x"}, {" x", "x"},
        {"9lives", "9lives"}, {"$price", "c$price"}, {"", "c"}, {"x=y", "x_y"}, {QString::fromUtf8("éte"), QString::fromUtf8("éte")},
        {" ", ""}, {"a\tb\nc{d}", "a_b_c_d_"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(parquetCompatibleColumnName(name).toStdString(), expected.toStdString()) << name.toStdString();
}

TEST(ParquetColumnName, RepeatedFormsAreNumbered)
{
    // Three different inputs all become "a_b"; the first keeps the bare form, and "ok" is left
    // alone.
    EXPECT_EQ(parquetCompatibleColumnNames({"a b", "a(b", "a,b", "ok"}), (QStringList{"a_b", "a_b_1", "a_b_2", "ok"}));
}

} // namespace
} // namespace vorn
