/*
 * Splits text into user-perceived characters by walking Qt's grapheme boundaries, each cluster
 * being the span between two neighbouring boundaries; empty text gives an empty vector.
 */
#include "VornTrevani/Platform/Graphemes.h"

#include <QTextBoundaryFinder>

namespace vorn {

std::vector<QString> graphemeClusters(const QString& text)
{
    std::vector<QString> result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        result.push_back(text.mid(start, end - start));
        start = end;
    }
    return result;
}

} // namespace vorn
