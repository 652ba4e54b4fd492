/*
 * Tests how raw advisory records, errors and unread lines become Advisory objects, and which
 * titles, descriptions and solutions these show. Small builders supply the inputs with a fixed
 * frame id and column, so that ids and texts can be compared as whole strings. Tests that read the
 * shared translations table run on a fixture that resets it afterwards; the last test fills a
 * table of its own.
 */
#include "VornCore/Preview/Advisory.h"
#include "VornCore/Errors/LocalizedString.h"

#include "AnalysisCoreTestSupport.h"

using namespace vorn;

namespace {

const Uuid frameId = *Uuid::fromString("11111111-2222-4333-8444-555555555555");

// Category and type are raw integers, so a test can also pass numbers that stand for nothing. The
// counts are {4} whatever `values` holds, which lets a test tell the two apart.
cvorn::CAdvisory record(int32_t category, int32_t type, std::vector<cvorn::CAnyDBValue> values = {})
{
    cvorn::CAdvisory advisory;
    advisory.column_name = "city";
    advisory.category = category;
    advisory.type = type;
    advisory.values_type = cvorn::CCastableType(cvorn::CCastableTypeId::DOUBLE);
    advisory.values = std::move(values);
    advisory.counts = {4};
    return advisory;
}

// Dereferences the result unchecked, so it suits only pairs of category and type that convert.
// Tests of refused pairs call fromCAdvisory themselves.
Advisory finding(int32_t category, int32_t type, std::vector<cvorn::CAnyDBValue> values = {})
{
    return *Advisory::fromCAdvisory(frameId, "Sales", FlowSourceType::local, record(category, type, std::move(values)));
}

Advisory errorAdvisory(std::optional<VornError> error)
{
    return Advisory(frameId, "Sales", FlowSourceType::postgres, AdvisoryType::errorCompute, std::move(error));
}

// The shared translations table as the core ships it, with one error text
// of a service's own added for one test.
class AdvisoryTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorTranslations::shared().set("error.credentials.expired", "The sign-in of {{account}} has expired");
    }
    // The table is shared by the whole process: replacing all its texts drops the one added in
    // SetUp, so that later tests see the shipped table.
    void TearDown() override { ErrorTranslations::shared().replaceAll(ErrorTranslations::englishTexts()); }
};

} // namespace

TEST(AdvisoryRecords, AreConvertedOrRefused)
{
    // A default-made CAnyDBValue stands for NULL and arrives as std::nullopt, as the check of
    // values()[1] shows.
    const Advisory advisory = finding(0, 2, {cvorn::CAnyDBValue(2.0), cvorn::CAnyDBValue()});
    EXPECT_EQ(advisory.columnName(), "city");
    EXPECT_EQ(advisory.category(), AdvisoryCategory::suggestion);
    EXPECT_EQ(advisory.type(), AdvisoryType::suggestionFloatToIntCastPotential);
    EXPECT_EQ(advisory.valuesType(), CastableType::Double());
    ASSERT_EQ(advisory.values().size(), 2u);
    EXPECT_EQ(advisory.values()[1], std::nullopt);
    EXPECT_EQ(advisory.counts(), (std::vector<int64_t>{4}));
    EXPECT_TRUE(advisory.isSuggestion());
    EXPECT_EQ(advisory.id(), "11111111-2222-4333-8444-555555555555-city-suggestion-suggestionFloatToIntCastPotential");

    // Type numbers are checked within their category. Refused here are an unknown category (3), a
    // type beyond those of category 1 (4) and a negative category.
    EXPECT_FALSE(Advisory::fromCAdvisory(frameId, "Sales", FlowSourceType::local, record(3, 0)));
    EXPECT_FALSE(Advisory::fromCAdvisory(frameId, "Sales", FlowSourceType::local, record(1, 4)));
    EXPECT_FALSE(Advisory::fromCAdvisory(frameId, "Sales", FlowSourceType::local, record(-1, 0)));

    // The error takes no part in the id: two error advisories of one frame have the same id
    // whatever went wrong.
    EXPECT_EQ(errorAdvisory(std::nullopt).id(), errorAdvisory(VornError("other")).id());
    EXPECT_EQ(errorAdvisory(std::nullopt).columnName(), "");
    EXPECT_EQ(errorAdvisory(std::nullopt).valuesType(), CastableType::String());
}

// The number in a title is that of the sample values, not of the record's counts: without samples
// it says 0 although the counts are {4}. Exactly one sample takes the singular wording, and zero
// takes the plural.
TEST_F(AdvisoryTexts, TitlesCountTheirSamples)
{
    EXPECT_EQ(finding(1, 0, {cvorn::CAnyDBValue("a ")}).title(), "A value has leading or trailing blanks");
    EXPECT_EQ(finding(1, 0).title(), "0 values have leading or trailing blanks");
    EXPECT_EQ(finding(1, 0, {cvorn::CAnyDBValue("a "), cvorn::CAnyDBValue("b ")}).title(),
        "2 values have leading or trailing blanks");
    EXPECT_EQ(finding(1, 1, {cvorn::CAnyDBValue("n/a")}).title(), "A value of city looks like a missing value");
    EXPECT_EQ(finding(1, 1, {cvorn::CAnyDBValue("n/a"), cvorn::CAnyDBValue("")}).title(),
        "2 values of city look like missing values");
    EXPECT_EQ(finding(0, 2).description(),
        "Every value of this DOUBLE column is a whole number: an integer column is smaller and exact.");
    EXPECT_EQ(finding(1, 0).solution(), "Trim");
    EXPECT_EQ(finding(1, 1).solution(), "Convert to NULL");
    EXPECT_EQ(finding(0, 3).solution(), "Cast Column");
    // A finding may come without a solution: this suggestion offers none, while type 3 of the same
    // category offers a cast.
    EXPECT_EQ(finding(0, 2).solution(), std::nullopt);
}

// One case of the parameterized test below; a solution of std::nullopt means that no action is
// offered.
struct ErrorText {
    std::string code;
    std::string title;
    std::optional<std::string> solution;
};

// Inherits the table fixture as well, so each case starts with the added text and cleans up after
// itself.
class ErrorAdvisoryTexts : public AdvisoryTexts, public ::testing::WithParamInterface<ErrorText> { };

TEST_P(ErrorAdvisoryTexts, FollowTheCodesPrefix)
{
    // The raw message and the parameter are there to show that neither leaks into the title.
    const Advisory advisory = errorAdvisory(VornError(GetParam().code, "CVornCore", "raw text", {{"account", "ana"}}));
    EXPECT_EQ(advisory.title(), GetParam().title);
    EXPECT_EQ(advisory.solution(), GetParam().solution);
    EXPECT_TRUE(advisory.isError());
}

// The file and credentials codes come with a solution. A code of a family without a title of its
// own, such as error.transpiler.failed, and an empty code both fall back to the general title.
INSTANTIATE_TEST_SUITE_P(Codes, ErrorAdvisoryTexts,
    ::testing::Values(ErrorText{"error.file.not_found", "The file could not be read", "Locate File\u2026"},
        ErrorText{"error.credentials.expired", "The account could not sign in", "Reconnect"},
        ErrorText{"error.connection.refused", "The connection failed", std::nullopt},
        ErrorText{"error.query.failed", "The query failed", std::nullopt},
        ErrorText{"error.export.failed", "The export failed", std::nullopt},
        ErrorText{"error.schema.fetch_failed", "The columns could not be read", std::nullopt},
        ErrorText{"error.transpiler.failed", "Something went wrong", std::nullopt},
        ErrorText{"", "Something went wrong", std::nullopt}));

TEST_F(AdvisoryTexts, AnErrorsDescriptionIsTheErrorsOwnText)
{
    // The placeholder {{account}} is filled from the error's parameters, and the message "raw"
    // does not appear because the code has a text. The query text below, by contrast, ends with
    // the message.
    EXPECT_EQ(errorAdvisory(VornError("error.credentials.expired", "CVornCore", "raw", {{"account", "ana"}})).description(),
        "The sign-in of ana has expired");
    EXPECT_EQ(errorAdvisory(VornError("error.query.failed", "CVornCore", "Binder Error: x")).description(),
        "The query could not run. Binder Error: x");
    // A code without a text shows the error's own message.
    EXPECT_EQ(errorAdvisory(VornError("error.transpiler.failed", "CVornCore", "Parser: y")).description(), "Parser: y");
    const Advisory unknown = errorAdvisory(std::nullopt);
    EXPECT_EQ(unknown.title(), "Something went wrong");
    EXPECT_EQ(unknown.description(), "Something went wrong");
    EXPECT_EQ(unknown.solution(), std::nullopt);
}

TEST_F(AdvisoryTexts, UnreadLinesAreCountedAndListedFileByFile)
{
    // Each entry holds a path, the number of unread lines and the line numbers to list. The
    // description shows the file name without its folder.
    const Advisory one(frameId, "Sales", FlowSourceType::local, std::vector<UnreadLines>{{"/data/sales.csv", 1, {1201}}});
    EXPECT_TRUE(one.isWarning());
    EXPECT_EQ(one.columnName(), "");
    // The two hyphens in a row enclose the empty column name.
    EXPECT_EQ(one.id(), "11111111-2222-4333-8444-555555555555--warning-warningUnreadLines");
    EXPECT_EQ(one.title(), "A line could not be read");
    EXPECT_EQ(one.description(),
        "These lines don't fit the columns the rest of the file has, so the frame leaves them out. Line numbers: "
        "sales.csv 1201.");
    EXPECT_EQ(one.solution(), std::nullopt);

    // More lines than are listed end in an ellipsis; the values are the
    // listed numbers, the counts each file's lines.
    const Advisory two(frameId, "Both", FlowSourceType::union_,
        std::vector<UnreadLines>{{"/data/a.csv", 12, {2, 3}}, {"/data/b.csv", 1, {7}}});
    // 12 + 1 lines make 13. a.csv lists two of its 12 and gets the ellipsis (the three escaped
    // bytes below are its UTF-8 form); b.csv lists its only line and gets none.
    EXPECT_EQ(two.title(), "13 lines could not be read");
    EXPECT_NE(two.description().find("Line numbers: a.csv 2, 3, \xE2\x80\xA6; b.csv 7."), std::string::npos)
        << two.description();
    EXPECT_EQ(two.valuesType(), CastableType::BigInt());
    // The listed numbers of both files run together as 2, 3, 7, while the counts have one entry
    // per file, so the two lists differ in length.
    EXPECT_EQ(two.values(), (std::vector<OptionalDatabaseValue>{AnyDatabaseValue(int64_t(2)), AnyDatabaseValue(int64_t(3)),
                                AnyDatabaseValue(int64_t(7))}));
    EXPECT_EQ(two.counts(), (std::vector<int64_t>{12, 1}));
}

TEST(AdvisoryTranslations, EveryKeyHasAShippedTextWithItsPlaceholders)
{
    const ErrorTranslations::Texts texts = ErrorTranslations::englishTexts();
    for (const std::string& key : Advisory::translationKeys()) {
        SCOPED_TRACE(key);
        // Has to be an ASSERT: at() would throw for a missing key.
        ASSERT_TRUE(texts.count(key));
        const std::string& text = texts.at(key);
        // A key without a translation stands for itself, so a text equal to its key would look
        // untranslated.
        EXPECT_NE(text, key);
        // A key that takes a text or a number has a translation that shows it.
        if (key.find("%@") != std::string::npos) {
            // Looks for the bare "@" and not "%@", so that a positional placeholder such as "%1$@"
            // passes too.
            EXPECT_NE(text.find("@"), std::string::npos) << text;
        }
        if (key.find("%lld") != std::string::npos) {
            EXPECT_NE(text.find("lld"), std::string::npos) << text;
        }
    }
}

TEST(LocalizedStrings, FillPlaceholdersInOrderOrByPosition)
{
    // The translation names its arguments by position and so can turn their order round: the
    // second, 3, comes before the first, Rome.
    ErrorTranslations table(ErrorTranslations::Texts{{"a.%@.%lld", "%2$lld in %1$@"}});
    EXPECT_EQ(localizedString("a.%@.%lld", {std::string("Rome"), int64_t(3)}, table), "3 in Rome");
    // Without a translation the key stands for itself.
    EXPECT_EQ(localizedString("b.%@.%lld", {std::string("x"), int64_t(-2)}, table), "b.x.-2");
    // "%%" gives one percent sign, and a placeholder without an argument stays in the text as
    // written.
    EXPECT_EQ(formatLocalized("100%% of %@ and %lld", {std::string("y")}), "100% of y and %lld");
}

