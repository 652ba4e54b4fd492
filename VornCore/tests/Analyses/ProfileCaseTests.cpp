/*
 * Checks the catalogue of profile cases: the number, id, texts and translation keys each factory
 * fills in, and how a case travels to JSON and to the engine's record. One parameterised test
 * covers the factories from a table of expected values. Separate tests cover the JSON form and its
 * refusals, equality and hashing, and the English texts behind the keys. The numbers matter most,
 * because both the JSON and the engine's record identify a case by them.
 */
#include "VornCore/Preview/ProfileCase.h"
#include "VornCore/Errors/LocalizedString.h"

#include "AnalysisCoreTestSupport.h"

using namespace vorn;
using vorn::testing::errorOf;
using vorn::testing::keysOf;

namespace {

// One row of the catalogue: a case as its factory built it, next to the values written out by hand
// that it must carry.
struct Factory {
    ProfileCase profileCase;
    uint8_t raw;
    // The case name, a dash and the columns joined by commas. Without columns the dash stays at
    // the end, as in "missingCells-".
    std::string id;
    // Spelled out because it does not follow from the case name by one simple rule: dateTimeRange
    // has the key part datetime_range, not date_time_range.
    std::string nameKey;
    std::string name;
};

// Each catalogue row becomes a test of its own, so one wrong factory does not hide the others.
class ProfileCaseFactories : public ::testing::TestWithParam<Factory> { };

TEST_P(ProfileCaseFactories, FillTheirTypeTextsAndKeys)
{
    const ProfileCase& profileCase = GetParam().profileCase;
    EXPECT_EQ(rawValue(profileCase.type), GetParam().raw);
    EXPECT_EQ(profileCase.id(), GetParam().id);
    EXPECT_EQ(profileCase.name, GetParam().name);
    EXPECT_EQ(profileCase.nameTranslationKey, GetParam().nameKey);
    // Drops the five characters of ".name", so "profile.case.null_rows.name" leaves
    // "profile.case.null_rows". Every key in the table therefore has to end that way.
    const std::string stem = GetParam().nameKey.substr(0, GetParam().nameKey.size() - 5);
    EXPECT_EQ(profileCase.descriptionTranslationKey, stem + ".description");
    EXPECT_FALSE(profileCase.description.empty());
    // The engine receives this record, so the number, the description and the columns must arrive
    // unchanged.
    const cvorn::CProfileCase record = profileCase.toCProfileCase();
    EXPECT_EQ(record.type, GetParam().raw);
    EXPECT_EQ(record.description, profileCase.description);
    EXPECT_EQ(record.columns, profileCase.columns);
}

// Every factory that takes columns gets these two, which is why those ids end in "a,b".
const std::vector<std::string> ab = {"a", "b"};
// The numbers are literal, so reordering the enum makes rows fail instead of passing unnoticed.
// The function at the end names each test after its case; test names must be unique, so no case
// may appear twice.
INSTANTIATE_TEST_SUITE_P(Catalogue, ProfileCaseFactories,
    ::testing::Values(
        Factory{ProfileCase::correlationAnalysis(ab), 0, "correlationAnalysis-a,b", "profile.case.correlation_analysis.name", "Correlation Analysis"},
        Factory{ProfileCase::missingCells(), 1, "missingCells-", "profile.case.missing_cells.name", "Missing Cells"},
        Factory{ProfileCase::duplicateRows(), 2, "duplicateRows-", "profile.case.duplicate_rows.name", "Duplicate Rows"},
        Factory{ProfileCase::nullRows(), 3, "nullRows-", "profile.case.null_rows.name", "Null Rows"},
        Factory{ProfileCase::numericDescriptiveStats(ab), 4, "numericDescriptiveStats-a,b", "profile.case.numeric_descriptive_stats.name", "Numeric Descriptive Statistics"},
        Factory{ProfileCase::numericQuantiles(ab), 5, "numericQuantiles-a,b", "profile.case.numeric_quantiles.name", "Numeric Quantiles"},
        Factory{ProfileCase::numericShapeAnalysis(ab), 6, "numericShapeAnalysis-a,b", "profile.case.numeric_shape_analysis.name", "Numeric Shape Analysis"},
        Factory{ProfileCase::numericZeros(ab), 7, "numericZeros-a,b", "profile.case.numeric_zeros.name", "Numeric Zeros"},
        Factory{ProfileCase::numericNegatives(ab), 8, "numericNegatives-a,b", "profile.case.numeric_negatives.name", "Numeric Negatives"},
        Factory{ProfileCase::numericMonotonicity(ab), 9, "numericMonotonicity-a,b", "profile.case.numeric_monotonicity.name", "Numeric Monotonicity"},
        Factory{ProfileCase::categoricalFrequency(ab), 10, "categoricalFrequency-a,b", "profile.case.categorical_frequency.name", "Categorical Frequency"},
        Factory{ProfileCase::categoricalCardinality(ab), 11, "categoricalCardinality-a,b", "profile.case.categorical_cardinality.name", "Categorical Cardinality"},
        Factory{ProfileCase::categoricalImbalance(ab), 12, "categoricalImbalance-a,b", "profile.case.categorical_imbalance.name", "Categorical Imbalance"},
        Factory{ProfileCase::categoricalLength(ab), 13, "categoricalLength-a,b", "profile.case.categorical_length.name", "Categorical Length"},
        Factory{ProfileCase::booleanBalance(ab), 14, "booleanBalance-a,b", "profile.case.boolean_balance.name", "Boolean Balance"},
        Factory{ProfileCase::dateTimeRange(ab), 15, "dateTimeRange-a,b", "profile.case.datetime_range.name", "DateTime Range"},
        Factory{ProfileCase::dateTimeGaps(ab), 16, "dateTimeGaps-a,b", "profile.case.datetime_gaps.name", "DateTime Gaps"},
        Factory{ProfileCase::constantDetection(ab), 17, "constantDetection-a,b", "profile.case.constant_detection.name", "Constant Detection"},
        Factory{ProfileCase::uniquenessAnalysis(ab), 18, "uniquenessAnalysis-a,b", "profile.case.uniqueness_analysis.name", "Uniqueness Analysis"},
        Factory{ProfileCase::numericOutliers(ab), 19, "numericOutliers-a,b", "profile.case.numeric_outliers.name", "Numeric Outliers"},
        Factory{ProfileCase::numericInfinite(ab), 20, "numericInfinite-a,b", "profile.case.numeric_infinite.name", "Numeric Infinite"},
        Factory{ProfileCase::dateTimeComponents(ab), 21, "dateTimeComponents-a,b", "profile.case.datetime_components.name", "DateTime Components"},
        Factory{ProfileCase::dateTimeDuplicates(ab), 22, "dateTimeDuplicates-a,b", "profile.case.datetime_duplicates.name", "DateTime Duplicates"},
        Factory{ProfileCase::dateTimeRecency(ab), 23, "dateTimeRecency-a,b", "profile.case.datetime_recency.name", "DateTime Recency"},
        Factory{ProfileCase::numericHistogram(ab), 24, "numericHistogram-a,b", "profile.case.numeric_histogram.name", "Numeric Histogram"}),
    [](const ::testing::TestParamInfo<Factory>& test) { return std::string(caseName(test.param.profileCase.type)); });

} // namespace

TEST(ProfileCaseJson, WritesTheSixKeysInOrderAndReadsThemBack)
{
    // The columns are out of alphabetical order, so any sorting on the way would show.
    const ProfileCase zeros = ProfileCase::numericZeros({"b", "a"});
    const Json json = zeros.toJson();
    EXPECT_EQ(keysOf(json),
        (std::vector<std::string>{"type", "name", "description", "nameTranslationKey", "descriptionTranslationKey", "columns"}));
    // The type is written as its number, not as its name.
    EXPECT_EQ(json["type"], 7);
    EXPECT_EQ(json["columns"], Json::array({"b", "a"}));
    // A case without columns still writes the key, with an empty array.
    EXPECT_EQ(ProfileCase::missingCells().toJson()["columns"], Json::array());
    // Goes through text and back, so the written form is tested and not just the object in memory.
    EXPECT_EQ(ProfileCase::fromJson(Json::parse(json.dump())), zeros);

    // Texts with the minus, multiplication and plus-minus signs pass unchanged.
    const ProfileCase outliers = ProfileCase::numericOutliers({});
    EXPECT_NE(outliers.description.find("Q1 \u2212 1.5\u00d7IQR"), std::string::npos);
    EXPECT_EQ(ProfileCase::fromJson(Json::parse(outliers.toJson().dump())).description, outliers.description);
    // The engine's record has to carry the same characters as the JSON does.
    EXPECT_EQ(outliers.toCProfileCase().description, outliers.description);
    EXPECT_NE(ProfileCase::numericInfinite({}).description.find("\u00b1Inf"), std::string::npos);
}

TEST(ProfileCaseJson, RefusesAnUnknownTypeAndMissingKeys)
{
    Json json = ProfileCase::numericHistogram({"x"}).toJson();
    // Type 24 is the highest that reads, which shows that the refusal of 25 below comes from the
    // number alone.
    EXPECT_EQ(ProfileCase::fromJson(json).type, ProfileCaseType::numericHistogram);
    json["type"] = 25;
    EXPECT_EQ(errorOf<DecodingError>([&] { (void)ProfileCase::fromJson(json); }).kind(), DecodingError::Kind::dataCorrupted);
    // Starts again from a valid object, since the bad type left in the old one could fail first
    // and hide the missing key.
    json = ProfileCase::missingCells().toJson();
    json.erase("descriptionTranslationKey");
    EXPECT_EQ(errorOf<DecodingError>([&] { (void)ProfileCase::fromJson(json); }).kind(), DecodingError::Kind::keyNotFound);
    json = ProfileCase::missingCells().toJson();
    // The array itself is valid but its element is a number where a column name is expected.
    json["columns"] = Json::array({1});
    EXPECT_EQ(errorOf<DecodingError>([&] { (void)ProfileCase::fromJson(json); }).kind(), DecodingError::Kind::typeMismatch);
    // The plain lookup answers an unknown number with nullopt; it is the JSON reader that turns
    // this into an error.
    EXPECT_EQ(profileCaseTypeFromRawValue(25), std::nullopt);
}

TEST(ProfileCaseIdentity, ColumnOrderMatters)
{
    const ProfileCase ab = ProfileCase::numericZeros({"a", "b"});
    const ProfileCase ba = ProfileCase::numericZeros({"b", "a"});
    EXPECT_NE(ab, ba);
    // The id is built from the columns in their given order, so it has to differ whenever the
    // order does.
    EXPECT_NE(ab.id(), ba.id());
    // Different values may share a hash in general. This line asks for more: that the order of the
    // columns enters the hash.
    EXPECT_NE(std::hash<ProfileCase>()(ab), std::hash<ProfileCase>()(ba));
    // Two equal cases built separately must hash alike, or lookups in a hashed container would
    // miss.
    EXPECT_EQ(std::hash<ProfileCase>()(ab), std::hash<ProfileCase>()(ProfileCase::numericZeros({"a", "b"})));
}

TEST(ProfileCaseTexts, EveryKeyResolvesToTheCasesEnglishText)
{
    const ErrorTranslations::Texts texts = ErrorTranslations::englishTexts();
    // The bound is the engine's own count, so a kind added there without a matching case or texts
    // is noticed here.
    for (uint8_t raw = 0; raw < cvorn::profileCaseKindCount; ++raw) {
        // The lookup result is used unchecked, which holds only while every number below the count
        // has a case.
        const ProfileCase profileCase = ProfileCase::ofType(*profileCaseTypeFromRawValue(raw));
        // Adds the case's id to any failure in the loop, which would otherwise not say which case
        // was at fault.
        SCOPED_TRACE(profileCase.id());
        // Has to stop the test when the key is missing, because the at() that follows would throw.
        ASSERT_TRUE(texts.count(profileCase.nameTranslationKey));
        EXPECT_EQ(texts.at(profileCase.nameTranslationKey), profileCase.name);
        ASSERT_TRUE(texts.count(profileCase.descriptionTranslationKey));
        EXPECT_EQ(texts.at(profileCase.descriptionTranslationKey), profileCase.description);
        // The general lookup must return the same text as the table read directly above.
        EXPECT_EQ(localizedString(profileCase.nameTranslationKey), profileCase.name);
    }
}
