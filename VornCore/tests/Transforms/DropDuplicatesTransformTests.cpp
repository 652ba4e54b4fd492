/*
 * Checks the step that removes duplicate rows, which holds the columns to compare and an option
 * for what to keep of each group. An empty column list stands for all columns, and both the
 * description and the defaults rest on that. The tests cover the wording, the JSON form, the
 * errors for bad input, and equality and renames.
 */
#include "VornCore/Transforms/AnyTransform.h"
#include "VornCore/Transforms/DropDuplicatesTransform.h"

#include "Transforms/StepDecodingExpectations.h"

#include <gtest/gtest.h>

using namespace vorn;
using vorn::testing::expectRejected;

TEST(DropDuplicatesTransform, DescriptionNamesTheColumnsAndWhatIsKept)
{
    struct Case {
        const char* name;
        DropDuplicatesTransform step;
        std::string description;
    };
    // The last case uses the default constructor and so pins the defaults: no listed columns, and
    // one row kept per group.
    const Case cases[] = {
        {"all columns, none kept", DropDuplicatesTransform({}, DropDuplicatesKeepOption::NONE),
            "Duplicates across all columns, keeping only rows that were never duplicated"},
        {"two columns, one kept", DropDuplicatesTransform({"a", "b"}, DropDuplicatesKeepOption::ANY),
            "Duplicates by \"a\", \"b\", keeping one row per duplicate group"},
        {"defaults", DropDuplicatesTransform(), "Duplicates across all columns, keeping one row per duplicate group"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AnyTransform step(c.step);
        EXPECT_EQ(step.title(), "Drop Duplicates");
        EXPECT_EQ(step.description(), c.description);
    }
}

// Unlike the steps that reorder or delete columns, this one does not cut its list after 100 names.
TEST(DropDuplicatesTransform, DescriptionListsEveryColumnWithoutALimit)
{
    std::vector<std::string> columns;
    for (int i = 0; i < 150; ++i)
        columns.push_back("c" + std::to_string(i));
    const std::string description = DropDuplicatesTransform(columns).description();
    // Names run from c0 to c149, so finding the last one directly before the closing words shows
    // that nothing was cut. The check after it looks for the "more (" of a shortened list.
    EXPECT_NE(description.find("\"c149\", keeping one row"), std::string::npos);
    EXPECT_EQ(description.find("more ("), std::string::npos);
}

TEST(DropDuplicatesTransform, JsonWritesColumnsAndKeepRawValueAndReadsBack)
{
    const DropDuplicatesTransform step({"a", "b"}, DropDuplicatesKeepOption::NONE);
    // The option is written as its raw value "None", not as the C++ name NONE.
    EXPECT_EQ(step.toJson().dump(), R"({"transformType":"dropDuplicates","columns":["a","b"],"keep":"None"})");
    EXPECT_EQ(AnyTransform(step).toJson()["base"], step.toJson());
    EXPECT_EQ(DropDuplicatesTransform::fromJson(step.toJson()), step);

    const DropDuplicatesTransform all;
    // The empty list is written out as [] because reading requires the key, even when it means all
    // columns.
    EXPECT_EQ(all.toJson().dump(), R"({"transformType":"dropDuplicates","columns":[],"keep":"Any"})");
    EXPECT_EQ(DropDuplicatesTransform::fromJson(all.toJson()), all);
}

TEST(DropDuplicatesTransform, ReadingRequiresEveryKeyAndAKnownKeepOption)
{
    using Kind = DecodingError::Kind;
    // The error kind depends on what is wrong: an absent key is keyNotFound, a text that names no
    // option, such as "any" in lower case, is dataCorrupted, and a value of the wrong JSON type is
    // a typeMismatch.
    expectRejected(DropDuplicatesTransform::fromJson,
        {
            {"missing keep", R"({"transformType":"dropDuplicates","columns":[]})", Kind::keyNotFound},
            {"missing columns", R"({"transformType":"dropDuplicates","keep":"Any"})", Kind::keyNotFound},
            {"keep in other case", R"({"transformType":"dropDuplicates","columns":[],"keep":"any"})",
                Kind::dataCorrupted},
            {"keep as case object", R"({"transformType":"dropDuplicates","columns":[],"keep":{"ANY":{}}})",
                Kind::typeMismatch},
            {"column not text", R"({"transformType":"dropDuplicates","columns":[null],"keep":"Any"})",
                Kind::typeMismatch},
        });
}

TEST(DropDuplicatesTransform, EqualityAndRewritingCoverColumnsAndKeepOption)
{
    const AnyTransform step(DropDuplicatesTransform({"price", "name"}, DropDuplicatesKeepOption::NONE));
    EXPECT_NE(step, AnyTransform(DropDuplicatesTransform({"price", "name"}, DropDuplicatesKeepOption::ANY)));
    // The order of columns counts for equality, although the set of names is the same.
    EXPECT_NE(step, AnyTransform(DropDuplicatesTransform({"name", "price"}, DropDuplicatesKeepOption::NONE)));

    const AnyTransform rewritten = step.replacingColumnReferences("price", "cost");
    EXPECT_EQ(rewritten.id(), step.id());
    // NONE is used since it is not the default; a rewrite that lost the option would fall back to
    // ANY and fail here.
    EXPECT_EQ(rewritten, AnyTransform(DropDuplicatesTransform({"cost", "name"}, DropDuplicatesKeepOption::NONE)));
}
