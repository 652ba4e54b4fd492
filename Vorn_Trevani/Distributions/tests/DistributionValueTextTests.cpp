// A value of the value table reads as the frame's preview writes it, in the
// user's zone for a zoned timestamp.

#include "VornTrevani/Distributions/DistributionValueTableModel.h"

#include <VornCore/Preview/MaterializedFrame.h>

#include <CVornCore/Preview/CPreviewEngine.h>

#include <gtest/gtest.h>

namespace vorn {
namespace {

// The engine's text of `sql`'s one value, as a frame's preview shows it.
std::string engineText(const std::string& sql)
{
    static const cvorn::CPreviewEngine engine("", "");
    const auto rows = engine.previewQuery({"", "SELECT " + sql, {}}, 1);
    EXPECT_TRUE(rows.isSuccess()) << cvorn::GetOutcomeError(rows).message;
    return MaterializedFrame(*rows.getValue()).getStringAt(0, 0).second.value_or("NULL");
}

TEST(DistributionValueText, ReadsAsTheFramesPreviewWritesTheValue)
{
    const HighPrecisionDate instant(DatePrecision::microseconds, 1709268903250000); // 2024-03-01 04:55:03.25 UTC
    EXPECT_EQ(distributionValueText(CastableType(CastableTypeId::TimestampTZ), AnyDatabaseValue(instant)).toStdString(),
        engineText("TIMESTAMPTZ '2024-03-01 04:55:03.25+00'"));
    EXPECT_EQ(distributionValueText(CastableType(CastableTypeId::Timestamp), AnyDatabaseValue(instant)).toStdString(),
        engineText("TIMESTAMP '2024-03-01 04:55:03.25'"));
    EXPECT_EQ(distributionValueText(CastableType(CastableTypeId::Double), AnyDatabaseValue(19.0)).toStdString(),
        engineText("19::DOUBLE"));
    EXPECT_EQ(distributionValueText(CastableType(CastableTypeId::Double), AnyDatabaseValue(14998.95)).toStdString(),
        engineText("14998.95::DOUBLE"));
    EXPECT_EQ(distributionValueText(CastableType(CastableTypeId::Double), std::nullopt), QStringLiteral("NULL"));
}

} // namespace
} // namespace vorn
