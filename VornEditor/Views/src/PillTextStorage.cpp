/*
 * Keeps derived views of a QTextDocument holding pills: its text with plain newlines, an index of
 * pills sorted by position, the raw text with the pills written out, and a map between the two
 * kinds of position. In the stored text a pill is one character; in the raw text it is its whole
 * textual representation. Each view is built when first asked for and then cached. Every document
 * change passes through documentChanged, which patches or drops the caches and then emits
 * charactersChanged, so a listener to that signal reads values that match the edit.
 */
#include "VornEditor/Views/PillTextStorage.h"

#include "VornEditor/Views/PillTextObject.h"

#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace vorn::editor {

namespace {

// Binary search for the first pill at or after a position, or the end iterator. It relies on the
// index being sorted by position, which every change to m_pills has to preserve.
auto firstAtOrAfter(const std::vector<PillText::PlacedPill>& pills, qsizetype position)
{
    return std::lower_bound(pills.begin(), pills.end(), position,
        [](const PillText::PlacedPill& placed, qsizetype value) { return placed.position < value; });
}

} // namespace

PillTextStorage::PillTextStorage(QTextDocument& document, QObject* parent)
    : QObject(parent)
    , m_document(&document)
{
    connect(&document, &QTextDocument::contentsChange, this, &PillTextStorage::documentChanged);
}

// Appends the pills of the half-open stretch from..to in document order, so the result is sorted
// already. A fragment can begin before the stretch or run past it, hence the second position check
// on each character.
void PillTextStorage::readPills(int from, int to, std::vector<PlacedPill>& into) const
{
    if (!m_document || from >= to)
        return;
    for (QTextBlock block = m_document->findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.position() + fragment.length() <= from || fragment.position() >= to)
                continue;
            if (!PillTextObject::isPill(fragment.charFormat()))
                continue;
            const std::shared_ptr<Pill> pill = PillTextObject::pill(fragment.charFormat());
            const QString text = fragment.text();
            // A pill is one character; a run of them with one format (a
            // copy of the same pill) is read character by character.
            for (int i = 0; i < text.size(); ++i) {
                const int position = fragment.position() + i;
                if (pill && text[i] == QChar(PillText::attachmentCharacter) && position >= from && position < to)
                    into.push_back({position, pill});
            }
        }
    }
}

void PillTextStorage::rebuild() const
{
    m_pills.clear();
    if (m_document)
        readPills(0, m_document->characterCount(), m_pills);
    m_indexIsCurrent = true;
}

void PillTextStorage::documentChanged(int position, int removed, int added)
{
    // The text patched where it changed (a keystroke in a long query must
    // not copy the whole document); read whole again when the patch does not
    // come out at the document's length.
    std::optional<QString> inserted;
    if (m_textIsCurrent && m_document) {
        const int length = m_document->characterCount() - 1; // without the closing separator
        // The reported count can include the document's closing separator, which a cursor cannot
        // select past, so the end is held to the text's length.
        const int to = std::min(position + added, length);
        if (position >= 0 && position <= to && qsizetype(position) + removed <= m_text.size()) {
            QTextCursor cursor(m_document);
            cursor.setPosition(position);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            inserted = cursor.selectedText();
            inserted->replace(QChar::ParagraphSeparator, u'\n');
            inserted->replace(QChar::LineSeparator, u'\n');
            m_text.replace(position, removed, *inserted);
        }
        // The lengths act as a check on the patch: when they differ, or when the patch was skipped
        // and the old length no longer fits, text() reads the document again.
        m_textIsCurrent = m_text.size() == length;
    } else {
        m_textIsCurrent = false;
    }
    m_positions.reset();
    bool rawIsPatched = false;
    if (m_indexIsCurrent) {
        // Pills of the changed stretch go, those after it move, and the
        // stretch as it is now is read again.
        const auto begin = firstAtOrAfter(m_pills, position);
        const auto end = firstAtOrAfter(m_pills, qsizetype(position) + removed);
        std::vector<PlacedPill> read;
        readPills(position, position + added, read);
        // An edit that neither removes nor brings a pill changes the raw
        // text at the same place, moved by the pills before it: it is
        // patched there rather than written out again.
        if (m_rawIsCurrent && m_textIsCurrent && inserted && begin == end && read.empty()) {
            // Each earlier pill takes one character in the text but its full representation in the
            // raw text. With one pill of 10 characters at 2, an edit at 5 lands at 5 + 9 = 14 in
            // the raw text.
            qsizetype before = 0;
            for (auto it = m_pills.begin(); it != begin; ++it)
                before += it->pill->textualRepresentation().size() - 1;
            m_raw.replace(position + before, removed, *inserted);
            rawIsPatched = true;
        }
        const auto kept = m_pills.erase(begin, end);
        // Replacing 2 characters by 5 gives a delta of 3, so a kept pill at 12 goes to 15. The
        // shift comes before the insertion below, which searches by the new positions; the other
        // way round, the pills just read would be moved as well.
        const qsizetype delta = qsizetype(added) - removed;
        for (auto it = kept; it != m_pills.end(); ++it)
            it->position += delta;
        m_pills.insert(firstAtOrAfter(m_pills, position), read.begin(), read.end());
    }
    m_rawIsCurrent = rawIsPatched;
    // Emitted last, so that a slot asking for text, pills or positions gets the state after the
    // edit.
    emit charactersChanged(position, removed, added);
}

const std::vector<PillText::PlacedPill>& PillTextStorage::pills() const
{
    if (!m_indexIsCurrent)
        rebuild();
    return m_pills;
}

std::shared_ptr<Pill> PillTextStorage::pill(qsizetype position) const
{
    const auto& all = pills();
    const auto it = firstAtOrAfter(all, position);
    if (it == all.end() || it->position != position)
        return nullptr;
    return it->pill;
}

std::shared_ptr<Pill> PillTextStorage::pill(TextRange range) const
{
    // Only a range of exactly one character can be a pill. A longer range that merely contains one
    // gives null.
    if (range.length != 1 || range.location < 0 || range.end() > text().size())
        return nullptr;
    return pill(range.location);
}

std::vector<std::shared_ptr<Pill>> PillTextStorage::pills(TextRange range) const
{
    std::vector<std::shared_ptr<Pill>> found;
    // An empty range stands for a caret and yields the pill directly after it, if there is one.
    // Callers that want nothing for an empty range must test the length themselves.
    if (range.length == 0) {
        if (auto single = pill(range.location))
            found.push_back(std::move(single));
        return found;
    }
    const auto& all = pills();
    for (auto it = firstAtOrAfter(all, range.location); it != all.end() && it->position < range.end(); ++it)
        found.push_back(it->pill);
    return found;
}

std::shared_ptr<Pill> PillTextStorage::firstPill(TextRange range) const
{
    const auto& all = pills();
    const auto it = firstAtOrAfter(all, range.location);
    if (it == all.end() || it->position >= range.end())
        return nullptr;
    return it->pill;
}

std::shared_ptr<Pill> PillTextStorage::closestPill(qsizetype position, qsizetype lookingBack, bool shouldLoop) const
{
    const qsizetype length = text().size();
    // With a position of 10 and 3 characters of looking back, the search runs from 7 to the end of
    // the text; when looping, it then covers 0 up to 7. The result is the first pill in that
    // order, not the one at the smallest distance.
    const qsizetype start = std::max<qsizetype>(0, position - lookingBack);
    std::shared_ptr<Pill> found = firstPill({start, length - start});
    if (!found && shouldLoop)
        found = firstPill({0, start});
    return found;
}

std::shared_ptr<Pill> PillTextStorage::pillFollowing(const Pill& pill, bool shouldLoop) const
{
    const auto& all = pills();
    // A lone pill has no follower, so looping does not hand the same pill back.
    if (all.size() < 2)
        return nullptr;
    const std::optional<qsizetype> index = characterIndex(pill);
    if (!index)
        return nullptr;
    // The search is for a position strictly greater than the pill's own, which steps over the pill
    // itself.
    const auto next = std::upper_bound(all.begin(), all.end(), *index,
        [](qsizetype value, const PlacedPill& placed) { return value < placed.position; });
    if (next != all.end())
        return next->pill;
    return shouldLoop ? all.front().pill : nullptr;
}

std::optional<qsizetype> PillTextStorage::characterIndex(const Pill& pill) const
{
    // A pill found at several places (pasted copies share nothing, but an
    // undo may bring one back twice) counts at its last.
    std::optional<qsizetype> index;
    // Pills are told apart by address, not by content, so two pills with equal text are different
    // here. The scan runs through the whole index, because the last match is the one that counts.
    for (const PlacedPill& placed : pills()) {
        if (placed.pill.get() == &pill)
            index = placed.position;
    }
    return index;
}

std::optional<TextRange> PillTextStorage::characterRange(const Pill& pill) const
{
    const std::optional<qsizetype> index = characterIndex(pill);
    if (!index)
        return std::nullopt;
    return TextRange{*index, 1};
}

const QString& PillTextStorage::text() const
{
    if (!m_textIsCurrent) {
        // The raw form keeps characters such as non-breaking spaces as they are. Both replacements
        // swap one character for one, so an index into this string is also a document position.
        m_text = m_document ? m_document->toRawText() : QString();
        m_text.replace(QChar::ParagraphSeparator, u'\n');
        m_text.replace(QChar::LineSeparator, u'\n');
        m_textIsCurrent = true;
    }
    return m_text;
}

QString PillTextStorage::rawText() const
{
    if (m_rawIsCurrent)
        return m_raw;
    const QString& storage = text();
    QString raw;
    raw.reserve(storage.size() + qsizetype(pills().size()) * 24);
    qsizetype start = 0;
    for (const PlacedPill& placed : pills()) {
        // Copies the plain text between the previous pill and this one; start then skips the
        // single character that stands for the pill.
        raw += QStringView(storage).mid(start, placed.position - start);
        raw += placed.pill->textualRepresentation();
        start = placed.position + 1;
    }
    raw += QStringView(storage).mid(start);
    m_raw = raw;
    m_rawIsCurrent = true;
    return raw;
}

const PillPositionMap& PillTextStorage::positions() const
{
    // Built from the pill index and the text length, and dropped at every document change. The
    // returned reference should therefore not be kept across an edit.
    if (!m_positions) {
        std::vector<PillPositionMap::Entry> entries;
        entries.reserve(pills().size());
        for (const PlacedPill& placed : pills())
            entries.push_back({placed.position, placed.pill->textualRepresentation().size()});
        m_positions.emplace(std::move(entries), text().size());
    }
    return *m_positions;
}

} // namespace vorn::editor
