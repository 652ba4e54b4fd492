// The soft assertion and the components' logging categories.

#include "VornTrevani/Platform/Logging.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

VORN_LOGGING_CATEGORY(lcExample, "Example")

// Skips its work, as callers of VORN_CHECK do, when the index is out of range.
int elementOrMinusOne(const std::vector<int>& values, size_t index)
{
    if (!VORN_CHECK(index < values.size()))
        return -1;
    return values[index];
}

} // namespace

TEST(SoftAssertion, AHoldingCheckSaysNothingAndAFailingOneLogsWhereAndRecovers)
{
    vorn::test::CapturedMessages messages;
    EXPECT_EQ(elementOrMinusOne({4, 5}, 1), 5);
    EXPECT_TRUE(messages.messages().isEmpty());

    EXPECT_EQ(elementOrMinusOne({4, 5}, 2), -1) << "the caller went on";
    ASSERT_EQ(messages.messages().size(), 1);
    const QString message = messages.messages().first();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Check failed: \"index < values.size()\" in "))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("LoggingTests.cpp:"))) << message.toStdString();
}

TEST(LoggingCategory, ComponentsLogUnderTheApplicationsSubsystem)
{
    EXPECT_STREQ(lcExample().categoryName(), "com.vorntrevani.Example");
}

// Debug lines trace normal work: a Linux program keeps them to itself unless
// asked (QT_LOGGING_RULES, or the same rules set in code); info and worse
// are written.
TEST(LoggingCategory, DebugIsOffUntilARuleTurnsItOn)
{
    if (!qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        GTEST_SKIP() << "QT_LOGGING_RULES is set for this run";
    EXPECT_FALSE(lcExample().isDebugEnabled());
    EXPECT_TRUE(lcExample().isInfoEnabled());
    EXPECT_TRUE(lcExample().isWarningEnabled());

    {
        const struct RulesGoBack {
            ~RulesGoBack() { QLoggingCategory::setFilterRules(QString()); }
        } rulesGoBack;
        QLoggingCategory::setFilterRules(QStringLiteral("com.vorntrevani.Example.debug=true"));
        EXPECT_TRUE(lcExample().isDebugEnabled());
    }
    EXPECT_FALSE(lcExample().isDebugEnabled());
}
