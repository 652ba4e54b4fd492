/*
 * Splits text into user-perceived characters and searches by whole characters, so a match cannot
 * begin or end inside one. Elements are compared as plain strings, so canonical equivalence holds
 * only between lists made by graphemes(), not writtenGraphemes().
 */
#include "Support/Graphemes.h"

#include "VornSupport/Graphemes.h"

#include <QList>

#include <algorithm>

namespace vorn::editor {

Graphemes writtenGraphemes(const QString& text)
{
    return graphemeClusters(text);
}

Graphemes graphemes(const QString& text)
{
    Graphemes result = writtenGraphemes(text);
    for (QString& character : result)
        character = character.normalized(QString::NormalizationForm_C);
    return result;
}

bool hasAt(const Graphemes& text, size_t offset, const Graphemes& part)
{
    // The offset is tested first because the unsigned subtraction would wrap around.
    if (offset > text.size() || text.size() - offset < part.size())
        return false;
    return std::equal(part.begin(), part.end(), text.begin() + qsizetype(offset));
}

bool startsWith(const Graphemes& text, const Graphemes& prefix)
{
    return hasAt(text, 0, prefix);
}

qsizetype indexOf(const Graphemes& text, const Graphemes& part)
{
    if (part.size() > text.size())
        return -1;
    // An empty part is found at 0.
    for (size_t offset = 0; offset + part.size() <= text.size(); ++offset) {
        if (hasAt(text, offset, part))
            return qsizetype(offset);
    }
    return -1;
}

bool scalarLess(const QString& a, const QString& b)
{
    // Comparing UTF-16 units would put U+1F600, stored as surrogates, before U+FF01; whole scalars
    // put it after.
    const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

} // namespace vorn::editor
