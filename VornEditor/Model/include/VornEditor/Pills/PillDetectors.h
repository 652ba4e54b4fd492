#pragma once
// Pill detection: plain editor text — an editor's initial text, pasted text,
// text read again after frame names changed — becomes PillText in which
// every frame reference and every pill markup is one pill character.
//
//  frame_reference('<id>')  →  FrameReferencePill showing the frame's name
//  <P#content#>             →  plain Pill showing «content»
//
// Frame references are found first; markup only in the text between them.
// Matching is ICU's: leftmost, non-overlapping, lazy groups, "." not
// crossing a line terminator, case-sensitive. The compiled patterns are
// shared, built once on first use (thread-safe); pillifying runs wherever
// its caller does and keeps no state.

#include "VornEditor/Pills/PillText.h"

#include <QHash>
#include <QString>

#include <memory>

namespace vorn::editor {

class IcuRegex;

// Maps frame ids to display names.
using FrameNameLookup = QHash<QString, QString>;

class PillDataDetector {
public:
    // Group 1 is the pill's content.
    static constexpr char16_t pillRegex[] = u"<P#(.*?)#>";

    PillDataDetector();
    // Throws RegexError when `pattern` does not compile.
    explicit PillDataDetector(const QString& pattern);

    [[nodiscard]] static const PillDataDetector& shared();

    // Each match becomes a plain pill showing its group 1.
    [[nodiscard]] PillText pillify(const QString& text) const;

private:
    std::shared_ptr<const IcuRegex> m_regex;
};

class FrameReferencePillDataDetector {
public:
    // Group 1 is the frame id, taken verbatim (quotes are not unescaped); a
    // match with the optional second quoted argument is found but left as
    // text (see pillify).
    static constexpr char16_t frameReferenceRegex[] = u"frame_reference\\('(.*?)'(?:,\\s*'(.*?)')?\\)";

    FrameReferencePillDataDetector();
    // Throws RegexError when `pattern` does not compile.
    explicit FrameReferencePillDataDetector(const QString& pattern);

    [[nodiscard]] static const FrameReferencePillDataDetector& shared();

    // Each match becomes a FrameReferencePill; its display name comes from
    // `frameNameLookup`, or is the id when the lookup lacks it. A match that
    // its pill would not write back identically (one with a second
    // argument) stays text: pills never change the raw text.
    [[nodiscard]] PillText pillify(const QString& text, const FrameNameLookup& frameNameLookup) const;

private:
    std::shared_ptr<const IcuRegex> m_regex;
};

class CombinedPillDetector {
public:
    CombinedPillDetector() = delete;

    // Frame references over the whole text with the shared frame-reference
    // detector, then pill markup in each stretch of text between them with
    // the shared markup detector: markup never spans a frame reference, and
    // a reference written inside markup leaves the markers as text.
    [[nodiscard]] static PillText pillify(const QString& text, const FrameNameLookup& frameNameLookup);
};

// A text kept together with its pillified form (markup only; frame
// references stay text).
struct PillStringWrapper {
    QString originalString;
    PillText attributedString;

    explicit PillStringWrapper(QString string);
};

} // namespace vorn::editor
