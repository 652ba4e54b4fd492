#include "VornEditor/Pills/PillDetectors.h"

#include "Support/IcuRegex.h"

#include <utility>

namespace vorn::editor {

namespace {

// The text with every match of `regex` replaced by the pill `makePill`
// builds from it; the text between matches is kept as it is.
// A match for which `makePill` gives none stays text.
template <typename MakePill>
PillText replaceMatches(const IcuRegex& regex, const QString& text, MakePill makePill)
{
    PillText result;
    qsizetype start = 0;
    for (const IcuRegex::Match& match : regex.allMatches(text)) {
        std::shared_ptr<Pill> pill = makePill(match);
        if (!pill)
            continue;
        result.append(text.mid(start, match.range.location - start));
        result.append(std::move(pill));
        start = match.range.end();
    }
    result.append(text.mid(start));
    return result;
}

} // namespace

PillDataDetector::PillDataDetector()
    : PillDataDetector(QString::fromUtf16(pillRegex))
{
}

PillDataDetector::PillDataDetector(const QString& pattern)
    : m_regex(std::make_shared<const IcuRegex>(pattern))
{
}

const PillDataDetector& PillDataDetector::shared()
{
    static const PillDataDetector detector;
    return detector;
}

PillText PillDataDetector::pillify(const QString& text) const
{
    return replaceMatches(*m_regex, text,
        [&](const IcuRegex::Match& match) { return std::make_shared<Pill>(match.group(text, 1)); });
}

FrameReferencePillDataDetector::FrameReferencePillDataDetector()
    : FrameReferencePillDataDetector(QString::fromUtf16(frameReferenceRegex))
{
}

FrameReferencePillDataDetector::FrameReferencePillDataDetector(const QString& pattern)
    : m_regex(std::make_shared<const IcuRegex>(pattern))
{
}

const FrameReferencePillDataDetector& FrameReferencePillDataDetector::shared()
{
    static const FrameReferencePillDataDetector detector;
    return detector;
}

PillText FrameReferencePillDataDetector::pillify(const QString& text, const FrameNameLookup& frameNameLookup) const
{
    return replaceMatches(*m_regex, text, [&](const IcuRegex::Match& match) -> std::shared_ptr<Pill> {
        const QString frameId = match.group(text, 1);
        auto pill = std::make_shared<FrameReferencePill>(frameId, frameNameLookup.value(frameId, frameId));
        // A pill stands for its text exactly: a reference that would read
        // back otherwise (a second argument) stays text, so that turning text
        // into pills never changes what the host receives.
        if (pill->textualRepresentation() != QStringView(text).mid(match.range.location, match.range.length))
            return nullptr;
        return pill;
    });
}

PillText CombinedPillDetector::pillify(const QString& text, const FrameNameLookup& frameNameLookup)
{
    const PillText frames = FrameReferencePillDataDetector::shared().pillify(text, frameNameLookup);
    PillText result;
    for (const PillText::Run& run : frames.runs()) {
        if (run.pill)
            result.append(run.pill);
        else
            result.append(PillDataDetector::shared().pillify(frames.string().mid(run.range.location, run.range.length)));
    }
    return result;
}

PillStringWrapper::PillStringWrapper(QString string)
    : originalString(std::move(string))
    , attributedString(PillDataDetector::shared().pillify(originalString))
{
}

} // namespace vorn::editor
