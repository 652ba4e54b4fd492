#pragma once
// Editor text that may hold pills: the text with one U+FFFC character per
// pill, and the pill each of those characters carries. A U+FFFC that carries
// no pill is an ordinary character. This is what pill detection produces and
// what the editor's text storage takes in.

#include "VornEditor/Pills/Pill.h"
#include "VornEditor/TextRange.h"

#include <QString>

#include <memory>
#include <vector>

namespace vorn::editor {

class PillText {
public:
    static constexpr char16_t attachmentCharacter = u'\uFFFC';

    struct PlacedPill {
        qsizetype position = 0;
        std::shared_ptr<Pill> pill;
    };

    // A stretch of plain text, or the one character of a pill.
    struct Run {
        TextRange range;
        std::shared_ptr<Pill> pill; // null for plain text
    };

    PillText() = default;
    explicit PillText(QString text);

    [[nodiscard]] const QString& string() const noexcept { return m_text; }
    [[nodiscard]] qsizetype length() const noexcept { return m_text.size(); }
    // Pills in text order.
    [[nodiscard]] const std::vector<PlacedPill>& pills() const noexcept { return m_pills; }
    // The pill carried by the character at `position`; null for any other.
    [[nodiscard]] std::shared_ptr<Pill> pillAt(qsizetype position) const;
    // Maximal plain-text stretches and single pill characters, in order.
    [[nodiscard]] std::vector<Run> runs() const;
    // The text with every pill written out in its textual representation:
    // what the editor hands its host.
    [[nodiscard]] QString rawText() const;

    void append(const QString& text);
    void append(std::shared_ptr<Pill> pill);
    void append(const PillText& other);

private:
    QString m_text;
    std::vector<PlacedPill> m_pills;
};

} // namespace vorn::editor
