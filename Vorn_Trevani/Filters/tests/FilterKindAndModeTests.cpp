// A column's filter kind, the modes it offers and the mode remembered per kind.

#include "FiltersTestSupport.h"

#include "VornTrevani/Filters/ColumnFilterDataType.h"

#include <VornCore/Analyses/DistributionChartData.h>

#include <QSettings>
#include <QTemporaryDir>

using namespace vorn;
using namespace vorn::test;

namespace {

class FilterKinds : public KindsFrame { };

} // namespace

// The kind comes from the column's counted distribution. A name the distributions lack gives
// unknown, and so does a known name such as "id" when the distributions are empty.
TEST_F(FilterKinds, EachColumnGetsTheKindOfItsTypeAndAColumnWithoutCountsIsUnknown)
{
    const FrameDistributions& distributions = *s_frame->state()->distributions;
    const std::vector<std::pair<std::string, ColumnFilterDataType>> cases{
        {"id", ColumnFilterDataType::int_}, {"city", ColumnFilterDataType::string},
        {"amount", ColumnFilterDataType::float_}, {"day", ColumnFilterDataType::date},
        {"at", ColumnFilterDataType::date}, {"clock", ColumnFilterDataType::time},
        {"flag", ColumnFilterDataType::bool_}, {"no such column", ColumnFilterDataType::unknown}};
    for (const auto& [column, kind] : cases)
        EXPECT_EQ(columnFilterDataType(column, distributions), kind) << column;
    EXPECT_EQ(columnFilterDataType("id", FrameDistributions{}), ColumnFilterDataType::unknown);
}

// Several types share a kind: decimals count as floats and timestamps with a zone as dates. List
// and Invalid fall back to string, while Array has a kind of its own.
TEST(FilterKindOfType, TypeIdsMapToKinds)
{
    const std::vector<std::pair<CastableTypeId, ColumnFilterDataType>> cases{
        {CastableTypeId::UBigInt, ColumnFilterDataType::int_}, {CastableTypeId::TinyInt, ColumnFilterDataType::int_},
        {CastableTypeId::Decimal, ColumnFilterDataType::float_}, {CastableTypeId::Float, ColumnFilterDataType::float_},
        {CastableTypeId::TimeTZ, ColumnFilterDataType::time}, {CastableTypeId::TimestampTZ, ColumnFilterDataType::date},
        {CastableTypeId::Array, ColumnFilterDataType::array}, {CastableTypeId::List, ColumnFilterDataType::string},
        {CastableTypeId::Invalid, ColumnFilterDataType::string}, {CastableTypeId::Bool, ColumnFilterDataType::bool_}};
    for (const auto& [type, kind] : cases)
        EXPECT_EQ(columnFilterDataType(type), kind) << int(type);
}

// The order matters beyond the menu: in the ModeMemory cases, a kind without a usable stored tag
// opens with the first tag listed here, 10 for the number kinds and 0 for the time and Boolean
// kinds.
TEST(FilterModes, EachKindOffersItsModesInMenuOrder)
{
    const auto tags = [](ColumnFilterDataType kind) {
        std::vector<int> out;
        for (const FilterModeDescriptor& mode : filterModes(kind))
            out.push_back(mode.tag);
        return out;
    };
    EXPECT_EQ(tags(ColumnFilterDataType::int_), (std::vector<int>{10, 0}));
    EXPECT_EQ(tags(ColumnFilterDataType::float_), (std::vector<int>{10, 0}));
    EXPECT_EQ(tags(ColumnFilterDataType::date), (std::vector<int>{0, 20, 21, 22, 23}));
    EXPECT_EQ(tags(ColumnFilterDataType::time), (std::vector<int>{0, 4, 30}));
    EXPECT_EQ(tags(ColumnFilterDataType::string), (std::vector<int>{0, 40}));
    EXPECT_EQ(tags(ColumnFilterDataType::bool_), (std::vector<int>{0, 50}));
    for (ColumnFilterDataType kind : {ColumnFilterDataType::array, ColumnFilterDataType::unknown})
        EXPECT_EQ(tags(kind), (std::vector<int>{0}));
    // Index 2 is the third time mode, the one with tag 30.
    EXPECT_EQ(filterModes(ColumnFilterDataType::time)[2].title, QStringLiteral("Time Range"));
    // The kind's name ends the settings key, which is what keeps the remembered modes of different
    // kinds apart. Changing a key would lose the modes already saved under it.
    EXPECT_EQ(lastModeTagKey(ColumnFilterDataType::int_), QStringLiteral("FilterPanel.lastModeTag.int"));
    EXPECT_EQ(lastModeTagKey(ColumnFilterDataType::date), QStringLiteral("FilterPanel.lastModeTag.date"));
}

struct ModeMemoryCase {
    const char* name;
    ColumnFilterDataType kind;
    // A QVariant rather than an int, so that a case can store text or a Boolean as well as a
    // number.
    QVariant stored; // invalid: nothing stored
    int opens;
};

class ModeMemory : public ::testing::TestWithParam<ModeMemoryCase> { };

// A stored tag is untrusted input: it may be missing, not a number, or belong to another kind.
// Each such case must open a mode the kind does offer.
TEST_P(ModeMemory, TheStoredTagOpensOnlyWhenTheKindHasThatMode)
{
    QTemporaryDir folder;
    // An INI file in a temporary folder gives each case empty settings and leaves the user's own
    // settings alone.
    QSettings settings(folder.filePath("settings.ini"), QSettings::IniFormat);
    const ModeMemoryCase& c = GetParam();
    if (c.stored.isValid())
        settings.setValue(lastModeTagKey(c.kind), c.stored);
    EXPECT_EQ(rememberedModeTag(settings, c.kind), c.opens);
    // Falling back to a default must not save that default, so the key exists afterwards only if
    // the case stored it.
    EXPECT_EQ(settings.contains(lastModeTagKey(c.kind)), c.stored.isValid()) << "reading never writes";
}

// Tag 20 is a date mode, so a time column falls back to 0, and tag 40 on a Boolean column does the
// same. The text "21" is accepted because values read back from an INI file arrive as text, while
// "range" is no number and leaves the float kind at 10.
INSTANTIATE_TEST_SUITE_P(Tags, ModeMemory,
    ::testing::Values(ModeMemoryCase{"IntFirstTimeOpensInRange", ColumnFilterDataType::int_, {}, 10},
        ModeMemoryCase{"IntAfterValues", ColumnFilterDataType::int_, 0, 0},
        ModeMemoryCase{"TimeWithADateTag", ColumnFilterDataType::time, 20, 0},
        ModeMemoryCase{"DateLookupAsSettingsText", ColumnFilterDataType::date, QStringLiteral("21"), 21},
        ModeMemoryCase{"TextThatIsNoNumber", ColumnFilterDataType::float_, QStringLiteral("range"), 10},
        ModeMemoryCase{"ABoolIsNoTag", ColumnFilterDataType::time, true, 0},
        ModeMemoryCase{"TimeRange", ColumnFilterDataType::time, 30, 30},
        ModeMemoryCase{"TextOnText", ColumnFilterDataType::string, 40, 40},
        ModeMemoryCase{"TextTagOnABoolColumn", ColumnFilterDataType::bool_, 40, 0},
        ModeMemoryCase{"TrueFalse", ColumnFilterDataType::bool_, 50, 50}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ModeMemoryPerKind, ChoosingValuesOnOneIntegerColumnLeavesFloatColumnsAlone)
{
    QTemporaryDir folder;
    QSettings settings(folder.filePath("settings.ini"), QSettings::IniFormat);
    rememberModeTag(settings, ColumnFilterDataType::int_, valuesMode);
    EXPECT_EQ(rememberedModeTag(settings, ColumnFilterDataType::int_), valuesMode);
    // Nothing was stored under the float key, so the float kind still opens with its own default.
    EXPECT_EQ(rememberedModeTag(settings, ColumnFilterDataType::float_), rangeMode);
}
