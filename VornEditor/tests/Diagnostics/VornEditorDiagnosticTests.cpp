/*
 * These tests pin down how two diagnostics compare, how a list of them is ordered by severity, and
 * which badge and colour belong to a severity. The expected values come from one small builder
 * with a fixed range, so two diagnostics differ only in what a test changes. Nothing is shared
 * between the tests.
 */
#include "VornEditor/Diagnostics/VornEditorDiagnostic.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace vorn::editor {
namespace {

VornEditorDiagnostic diagnostic(DiagnosticSeverity severity, const char* message, std::optional<QString> detail = {})
{
    return {{2, 3}, severity, QString::fromUtf8(message), std::move(detail)};
}

TEST(VornEditorDiagnostic, EqualityTellsAnAbsentDetailFromAnEmptyOneAndComparesTheRange)
{
    const auto plain = diagnostic(DiagnosticSeverity::error, "bad");
    EXPECT_EQ(plain, diagnostic(DiagnosticSeverity::error, "bad"));
    // A default QString still fills the optional, so this detail is present but blank, while the
    // one in plain is std::nullopt. Comparing the detail strings alone would miss that.
    EXPECT_NE(plain, diagnostic(DiagnosticSeverity::error, "bad", QString()));
    EXPECT_EQ(diagnostic(DiagnosticSeverity::error, "bad", QString("x")), diagnostic(DiagnosticSeverity::error, "bad", QString("x")));
    EXPECT_NE(plain, diagnostic(DiagnosticSeverity::warning, "bad"));
    auto longer = plain;
    longer.range.length = 4;
    EXPECT_NE(plain, longer);
}

TEST(VornEditorDiagnostic, SortingPutsErrorsFirstAndKeepsTheHostsOrderWithinASeverity)
{
    const auto a = diagnostic(DiagnosticSeverity::warning, "A");
    const auto b = diagnostic(DiagnosticSeverity::error, "B");
    const auto c = diagnostic(DiagnosticSeverity::warning, "C");
    const auto d = diagnostic(DiagnosticSeverity::info, "D");
    // A and C are both warnings and keep their input order, so an unstable sort could fail here.
    const std::vector<VornEditorDiagnostic> expected {b, a, c, d};
    EXPECT_EQ(sortedBySeverity({a, b, c, d}), expected);
}

TEST(VornEditorDiagnostic, ARangeBeyondAnyTextIsKept)
{
    // Location 1000 has no text to be checked against, so neither construction nor sorting may
    // clamp it.
    const VornEditorDiagnostic beyond {{1000, 0}, DiagnosticSeverity::info, QStringLiteral("far"), std::nullopt};
    EXPECT_EQ(beyond.range.location, 1000);
    EXPECT_EQ(sortedBySeverity({beyond}).front(), beyond);
}

TEST(DiagnosticSeverity, BadgesAndColoursBySeverity)
{
    EXPECT_EQ(badgeAppearance(DiagnosticSeverity::error),
        (DiagnosticBadgeAppearance {QStringLiteral("xmark.octagon.fill"), EditorFont::Weight::regular,
            EditorColor::rgb255(237, 34, 57)}));
    EXPECT_EQ(badgeAppearance(DiagnosticSeverity::warning).symbolName, u"exclamationmark.triangle.fill");
    EXPECT_EQ(badgeAppearance(DiagnosticSeverity::info).weight, EditorFont::Weight::medium);
    EXPECT_EQ(severityColor(DiagnosticSeverity::warning), EditorColor::named(EditorColor::System::yellow));
    EXPECT_EQ(severityColor(DiagnosticSeverity::info), EditorColor::named(EditorColor::System::blue));
}

} // namespace
} // namespace vorn::editor
