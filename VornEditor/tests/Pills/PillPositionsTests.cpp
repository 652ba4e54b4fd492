// Storage positions (a pill is one character) and raw positions (a pill
// counts with its textual form), for every kind of pill.

#include "EditorTestSupport.h"

#include "VornEditor/Pills/PillDetectors.h"
#include "VornEditor/Pills/PillPositions.h"

#include <gtest/gtest.h>

namespace vorn::editor {
namespace {

// «a ⟨frame f1⟩ b ⟨x⟩ c 😀 ⟨frame f2⟩»
PillText sample()
{
    // In storage the frame pill is at 2, the placeholder at 6, the emoji at 10 and 11, and the
    // last pill at 13, which makes a length of 14. The raw text has 55 units.
    return CombinedPillDetector::pillify(
        QStringLiteral("a frame_reference('f1') b <P#xy#> c \U0001F600 frame_reference('f2')"), FrameNameLookup {});
}

TEST(PillPositions, RawPositionsCountEveryPillsTextualForm)
{
    const PillText text = sample();
    ASSERT_EQ(text.string(), QStringLiteral("a \uFFFC b \uFFFC c \U0001F600 \uFFFC"));
    const PillPositionMap map = PillPositionMap::of(text);
    EXPECT_EQ(map.rawPosition(0), 0);
    EXPECT_EQ(map.rawPosition(2), 2);
    // frame_reference('f1') has 21 characters: 15 for the name, 2 for the id and 4 for the
    // parentheses and quotes.
    EXPECT_EQ(map.rawPosition(3), 2 + 21) << "after the frame pill";
    EXPECT_EQ(map.rawPosition(7), 2 + 21 + 3 + 2) << "after the placeholder, written bare";
    EXPECT_EQ(map.rawPosition(99), text.rawText().size()) << "clamped";
    EXPECT_EQ(map.rawLength(), text.rawText().size());
}

TEST(PillPositions, StorageRangesOfDiagnosticsLandOnTheirCharacters)
{
    const PillText text = sample();
    const QString raw = text.rawText();
    const PillPositionMap map = PillPositionMap::of(text);
    // Looks for the first occurrence in the raw text, so a part must not occur earlier than the
    // place that is meant.
    const auto storageOf = [&](const QString& part) {
        return map.storageRange({raw.indexOf(part), part.size()});
    };
    EXPECT_EQ(storageOf(QStringLiteral("b")), (TextRange {4, 1}));
    EXPECT_EQ(storageOf(QStringLiteral(" c ")), (TextRange {7, 3})) << "after a placeholder pill as well";
    EXPECT_EQ(storageOf(QStringLiteral("\U0001F600")), (TextRange {10, 2}));
    EXPECT_EQ(storageOf(QStringLiteral("frame_reference('f2')")), (TextRange {13, 1})) << "the whole form: the pill";
    // A pill cannot be divided in storage, so a range that touches some of its textual form covers
    // the whole pill.
    EXPECT_EQ(storageOf(QStringLiteral("ame_ref")), (TextRange {2, 1})) << "part of a form: the pill";
    EXPECT_EQ(storageOf(QStringLiteral(" b x")), (TextRange {3, 4})) << "into the placeholder: through it";
    // Unlike rawPosition, this does not clamp: raw 55 + 4 becomes storage 14 + 4.
    EXPECT_EQ(map.storageRange({raw.size() + 4, 2}).location, text.length() + 4) << "past the end stays past it";
    EXPECT_EQ(map.storageRange({0, 0}), (TextRange {0, 0}));
}

TEST(PillPositions, WithoutPillsBothSystemsAgree)
{
    // With no pills there is nothing to shift by, so positions map to themselves.
    const PillPositionMap map({}, 5);
    EXPECT_EQ(map.rawPosition(3), 3);
    EXPECT_EQ(map.storageRange({1, 3}), (TextRange {1, 3}));
}

} // namespace
} // namespace vorn::editor
