#pragma once
// The pills of an editor's QTextDocument and where they stand: an index kept
// in step with every change of the document (a change shifts the pills after
// it and reads the changed stretch again, so typing never rescans the whole
// text), and the position queries the text view needs to select, walk and
// convert pills. Pills are kept by identity.
//
// It also holds the document's text as the editor reads it (blocks joined by
// "\n", each pill one U+FFFC), the raw text the host receives (each pill
// written out) and the conversion between the two position systems.
//
// Owned by its text view; main thread.

#include "VornEditor/Pills/PillPositions.h"
#include "VornEditor/Pills/PillText.h"
#include "VornEditor/TextRange.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextDocument>

#include <memory>
#include <optional>
#include <vector>

namespace vorn::editor {

class PillTextStorage : public QObject {
    Q_OBJECT

public:
    using PlacedPill = PillText::PlacedPill;

    explicit PillTextStorage(QTextDocument& document, QObject* parent = nullptr);

    [[nodiscard]] QTextDocument* document() const { return m_document; }

    // Every pill with its position, ascending.
    [[nodiscard]] const std::vector<PlacedPill>& pills() const;
    [[nodiscard]] bool hasPills() const { return !pills().empty(); }
    // The pill at a position; none outside the text or on another character.
    [[nodiscard]] std::shared_ptr<Pill> pill(qsizetype position) const;
    // The pill when the range is exactly its one character.
    [[nodiscard]] std::shared_ptr<Pill> pill(TextRange range) const;
    // The pills whose position lies in the range (an empty range: the pill
    // at its location), in text order.
    [[nodiscard]] std::vector<std::shared_ptr<Pill>> pills(TextRange range) const;
    [[nodiscard]] std::shared_ptr<Pill> firstPill(TextRange range) const;
    // The first pill from `position` − `lookingBack` on (and, looping, the
    // first of the text before that).
    [[nodiscard]] std::shared_ptr<Pill> closestPill(qsizetype position, qsizetype lookingBack, bool shouldLoop) const;
    // The pill after `pill` in text order (looping to the first); none with
    // fewer than two pills or when `pill` is not in the text.
    [[nodiscard]] std::shared_ptr<Pill> pillFollowing(const Pill& pill, bool shouldLoop) const;
    [[nodiscard]] std::optional<qsizetype> characterIndex(const Pill& pill) const;
    [[nodiscard]] std::optional<TextRange> characterRange(const Pill& pill) const;

    // The document's text: blocks joined by "\n", each pill one U+FFFC.
    [[nodiscard]] const QString& text() const;
    // The text with every pill written out in its textual form.
    [[nodiscard]] QString rawText() const;
    [[nodiscard]] const PillPositionMap& positions() const;

signals:
    // After the index and the text followed a change of the document's
    // characters (`removed` and `added` as QTextDocument reports them).
    void charactersChanged(int position, int removed, int added);

private:
    void documentChanged(int position, int removed, int added);
    void readPills(int from, int to, std::vector<PlacedPill>& into) const;
    void rebuild() const;

    QPointer<QTextDocument> m_document;
    mutable std::vector<PlacedPill> m_pills;
    mutable QString m_text;
    mutable bool m_textIsCurrent = false;
    mutable std::optional<PillPositionMap> m_positions;
    // The raw text as last written out, patched by edits that touch no pill.
    mutable QString m_raw;
    mutable bool m_rawIsCurrent = false;
    mutable bool m_indexIsCurrent = false;
};

} // namespace vorn::editor
