/*
 * Checks how placeholder markup and frame references in a text become pills, and how pills are
 * written back as text. The detectors return a PillText in which each pill stands as one U+FFFC
 * character; pieces() flattens it into readable strings, so that a whole result is compared at
 * once. The combined detector handles both forms, while each single detector leaves the other form
 * as plain text. The remaining tests cover patterns that do not compile and the default looks of
 * both kinds of pill.
 */
#include "VornEditor/Pills/PillDetectors.h"
#include "VornEditor/RegexError.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace vorn::editor {
namespace {

// The text as pieces: plain text as written, a plain pill as «[pill:x]», a
// frame-reference pill as «[frame:id|name]».
std::vector<QString> pieces(const PillText& text)
{
    std::vector<QString> result;
    for (const PillText::Run& run : text.runs()) {
        if (!run.pill) {
            result.push_back(text.string().mid(run.range.location, run.range.length));
        } else if (const auto* frame = dynamic_cast<const FrameReferencePill*>(run.pill.get())) {
            // Tried before the general case, because a frame reference is a Pill too and its
            // contentStringValue gives only the display name; the id would go unchecked.
            result.push_back(QStringLiteral("[frame:%1|%2]").arg(frame->frameId(), frame->displayName()));
        } else {
            result.push_back(QStringLiteral("[pill:%1]").arg(run.pill->contentStringValue()));
        }
    }
    return result;
}

// The expected pieces stand in text order, in the notation of pieces().
struct DetectionCase {
    const char* name;
    QString text;
    std::vector<QString> expected;
};

void PrintTo(const DetectionCase& row, std::ostream* out)
{
    *out << row.name;
}

class CombinedDetection : public testing::TestWithParam<DetectionCase> { };

TEST_P(CombinedDetection, TurnsFrameReferencesAndMarkupIntoPills)
{
    // Only "abc" has a name here. A reference to another id shows the id itself as its name.
    const FrameNameLookup lookup {{QStringLiteral("abc"), QStringLiteral("Sales")}};
    const PillText result = CombinedPillDetector::pillify(GetParam().text, lookup);
    EXPECT_EQ(pieces(result), GetParam().expected);
    // Each pill is one character of the text.
    qsizetype length = 0;
    // A piece that starts with a bracket counts as a pill, so plain text in the table must not
    // start with one. MarkupBetweenText gives 11 + 1 + 6 + 1 = 19.
    for (const QString& piece : GetParam().expected)
        length += piece.startsWith(u'[') ? 1 : piece.size();
    EXPECT_EQ(result.length(), length);
}

// Lets a row give its pieces as plain literals, which are converted to QString; p({}) is the empty
// result.
std::vector<QString> p(std::initializer_list<QString> values)
{
    return values;
}

// An id runs to the nearest quote directly followed by a closing parenthesis. In 'a'b') the inner
// quote is therefore part of the id, and in ShortestIdThatFinishes the blank after x' keeps the id
// going up to 'y'). Markup likewise ends at the nearest #>, and a second <P# before it is content.
// Neither form crosses a line break or accepts other letter case. A reference inside markup
// becomes the pill, and the markers around it stay as text.
INSTANTIATE_TEST_SUITE_P(Cases, CombinedDetection,
    testing::Values(DetectionCase {"KnownFrame", QStringLiteral("frame_reference('abc')"), p({"[frame:abc|Sales]"})},
        // A pill would write it back without its second argument: text.
        DetectionCase {"SecondArgumentStaysText", QStringLiteral("frame_reference('abc', 'Old name')"),
            p({"frame_reference('abc', 'Old name')"})},
        DetectionCase {"UnknownFrameShowsItsId", QStringLiteral("frame_reference('zz')"), p({"[frame:zz|zz]"})},
        DetectionCase {"EmptyId", QStringLiteral("frame_reference('')"), p({"[frame:|]"})},
        DetectionCase {"QuoteInsideIdKept", QStringLiteral("frame_reference('a'b')"), p({"[frame:a'b|a'b]"})},
        DetectionCase {"SpaceBeforeId", QStringLiteral("frame_reference( 'abc')"), p({"frame_reference( 'abc')"})},
        DetectionCase {"SpaceAfterId", QStringLiteral("frame_reference('abc' )"), p({"frame_reference('abc' )"})},
        DetectionCase {"UpperCase", QStringLiteral("FRAME_REFERENCE('abc')"), p({"FRAME_REFERENCE('abc')"})},
        DetectionCase {"LineBreakInId", QStringLiteral("frame_reference('a\nb')"), p({"frame_reference('a\nb')"})},
        DetectionCase {"ShortestIdThatFinishes", QStringLiteral("frame_reference('x' ) WHERE a = 'y')"),
            p({"[frame:x' ) WHERE a = 'y|x' ) WHERE a = 'y]"})},
        DetectionCase {"BackToBack", QStringLiteral("frame_reference('a')frame_reference('b')"),
            p({"[frame:a|a]", "[frame:b|b]"})},
        DetectionCase {"MarkupBetweenText", QStringLiteral("SELECT 1 + <P#x#> FROM frame_reference('f')"),
            p({"SELECT 1 + ", "[pill:x]", " FROM ", "[frame:f|f]"})},
        DetectionCase {"ReferenceInsideMarkup", QStringLiteral("<P#frame_reference('f')#>"),
            p({"<P#", "[frame:f|f]", "#>"})},
        DetectionCase {"AfterAnEmoji", QStringLiteral("\U0001F600 frame_reference('abc')"),
            p({"\U0001F600 ", "[frame:abc|Sales]"})},
        DetectionCase {"FirstMarkerClosesThePill", QStringLiteral("<P#a#>b#>"), p({"[pill:a]", "b#>"})},
        DetectionCase {"NestedOpeningIsContent", QStringLiteral("<P#a<P#b#>"), p({"[pill:a<P#b]"})},
        DetectionCase {"EmptyMarkup", QStringLiteral("<P##>"), p({"[pill:]"})},
        DetectionCase {"MarkupAcrossALineBreak", QStringLiteral("<P#a\nb#>"), p({"<P#a\nb#>"})},
        DetectionCase {"LowerCaseMarker", QStringLiteral("<p#a#>"), p({"<p#a#>"})},
        DetectionCase {"Empty", QString(), p({})}),
    [](const testing::TestParamInfo<DetectionCase>& row) { return std::string(row.param.name); });

TEST(PillDetection, RawTextWritesFrameReferencesAsReadAndPlaceholdersBare)
{
    const PillText text = CombinedPillDetector::pillify(
        QStringLiteral("SELECT <P#arg#> FROM frame_reference('abc') JOIN frame_reference('d', 'Sales')"),
        FrameNameLookup {});
    // The reference with two arguments is still text, so it keeps its second argument in both
    // forms.
    EXPECT_EQ(text.string(), QStringLiteral("SELECT \uFFFC FROM \uFFFC JOIN frame_reference('d', 'Sales')"));
    // The placeholder comes back as its content alone, without the <P# and #> around it, so the
    // raw text is not the text that was read.
    EXPECT_EQ(text.rawText(), u"SELECT arg FROM frame_reference('abc') JOIN frame_reference('d', 'Sales')");
    // "SELECT " fills positions 0 to 6, so the first pill is at 7; " FROM " fills 8 to 13, and the
    // second pill is at 14.
    ASSERT_TRUE(text.pillAt(7));
    EXPECT_FALSE(text.pillAt(8));
    EXPECT_TRUE(text.pillAt(14));
}

TEST(PillDetection, PillMarkupRoundTripsAContentEndingInAHash)
{
    const QString markup = Pill::markup(QStringLiteral("a#"));
    // In a##> the first hash is followed by another hash, so the closing marker starts at the
    // second one and the content is "a#". With the content "a#>b" the marker is found right after
    // the a, and the rest falls out of the pill.
    EXPECT_EQ(markup, u"<P#a##>");
    const PillText read = PillDataDetector::shared().pillify(markup);
    ASSERT_EQ(read.pills().size(), 1u);
    EXPECT_EQ(read.pills().front().pill->contentStringValue(), u"a#");
    // Content holding the closing marker does not survive.
    EXPECT_EQ(pieces(PillDataDetector::shared().pillify(Pill::markup(QStringLiteral("a#>b")))),
        p({"[pill:a]", "b#>"}));
}

TEST(PillDetection, TheWrapperPillifiesMarkupOnly)
{
    // The wrapper keeps the text as given next to the version with pills, so the original can be
    // had without converting back.
    const PillStringWrapper wrapper(QStringLiteral("<P#x#> frame_reference('f')"));
    EXPECT_EQ(wrapper.originalString, u"<P#x#> frame_reference('f')");
    EXPECT_EQ(pieces(wrapper.attributedString), p({"[pill:x]", " frame_reference('f')"}));
}

TEST(PillDetection, AFrameReferenceDetectorReadsWithItsOwnLookup)
{
    const FrameNameLookup lookup {{QStringLiteral("f"), QStringLiteral("Flights")}};
    // The lookup is passed with the call and not held by the shared detector, so each caller can
    // bring its own names.
    EXPECT_EQ(pieces(FrameReferencePillDataDetector::shared().pillify(QStringLiteral("<P#x#>frame_reference('f')"), lookup)),
        p({"<P#x#>", "[frame:f|Flights]"}));
}

TEST(PillDetection, APatternThatDoesNotCompileIsRefused)
{
    // Both patterns leave a group open. The constructor throws, so a detector with an unusable
    // pattern never comes into being.
    EXPECT_THROW(PillDataDetector(QStringLiteral("<P#(.*?#>")), RegexError);
    EXPECT_THROW(FrameReferencePillDataDetector(QStringLiteral("frame_reference\\('(.*")), RegexError);
    // A pattern of the caller's own is used as given.
    EXPECT_EQ(pieces(PillDataDetector(QStringLiteral("\\{(\\w+)\\}")).pillify(QStringLiteral("a{b}c"))),
        p({"a", "[pill:b]", "c"}));
}

TEST(Pill, DefaultsAndFrameReferenceColours)
{
    const Pill plain(QStringLiteral("abc"));
    EXPECT_EQ(plain.textualRepresentation(), u"abc");
    EXPECT_EQ(plain.textColor, EditorColor::white());
    EXPECT_EQ(plain.backgroundColor, EditorColor::rgb255(187, 187, 187));
    EXPECT_EQ(plain.highlightColor, EditorColor::rgb255(21, 126, 251));
    // There is no border colour by default, although a border width is set.
    EXPECT_FALSE(plain.borderColor);
    EXPECT_EQ(plain.borderWidth, 1.0);
    EXPECT_FALSE(plain.isSelected());

    const FrameReferencePill frame(QStringLiteral("abc"), QStringLiteral("Sales"));
    // What is shown and what is written differ: the pill shows the name but writes the id, so
    // another name leaves the written text unchanged.
    EXPECT_EQ(frame.contentStringValue(), u"Sales");
    EXPECT_EQ(frame.textualRepresentation(), u"frame_reference('abc')");
    EXPECT_EQ(frame.backgroundColor, EditorColor::named(EditorColor::System::purple, 0.2));
    EXPECT_EQ(frame.highlightColor, EditorColor::rgb(0.2, 0.4, 0.8, 0.8));
    EXPECT_EQ(frame.textColor, EditorColor::named(EditorColor::System::purple));
    EXPECT_FALSE(frame.borderColor);
}

} // namespace
} // namespace vorn::editor
