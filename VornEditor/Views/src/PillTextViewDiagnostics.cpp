// The host's diagnostics on the text: each raw-text range mapped to the
// characters it covers (every pill counts with its textual form), a thick
// underline in the severity colour, a faint band across its line and one
// badge per line, most severe first.

#include "VornEditor/Views/PillTextView.h"

#include "EditorLogging.h"

#include "VornEditor/Views/DiagnosticLineView.h"
#include "VornEditor/Views/PillTextStorage.h"

#include <QTextBlock>

#include <map>

namespace vorn::editor {

void PillTextView::updateLineDiagnosticViews(const VornEditorTheme& theme)
{
    viewport()->update();
    for (DiagnosticLineView* badge : m_lineBadges)
        delete badge; // closes its panel
    m_lineBadges.clear();
    m_badgeAnchors.clear();
    m_bands.clear();

    const qsizetype length = m_storage->text().size();
    const PillPositionMap& positions = m_storage->positions();
    // One group per visual line, top to bottom.
    std::map<std::pair<int, int>, std::vector<VornEditorDiagnostic>> groups;
    std::map<std::pair<int, int>, qsizetype> anchors;
    for (const VornEditorDiagnostic& diagnostic : m_diagnostics) {
        const TextRange range = positions.storageRange(diagnostic.range);
        if (range.location < 0 || range.location >= length)
            continue;
        const QTextBlock block = document()->findBlock(int(range.location));
        const QTextLine line = block.layout() ? block.layout()->lineForTextPosition(int(range.location) - block.position())
                                              : QTextLine();
        const std::pair<int, int> key{block.blockNumber(), line.isValid() ? line.lineNumber() : 0};
        groups[key].push_back(diagnostic);
        anchors.emplace(key, range.location);
        QTextCursor band(document());
        band.setPosition(int(range.location));
        m_bands.push_back({band, diagnostic.severity});
    }
    for (auto& [key, diagnostics] : groups) {
        auto* badge = new DiagnosticLineView(std::move(diagnostics), theme, viewport());
        QTextCursor anchor(document());
        anchor.setPosition(int(anchors[key]));
        m_lineBadges.push_back(badge);
        m_badgeAnchors.push_back(anchor);
        badge->show();
    }
    placeBadges();
    applyUnderlining();
}

void PillTextView::applyUnderlining()
{
    m_underlines.clear();
    const qsizetype length = m_storage->text().size();
    const PillPositionMap& positions = m_storage->positions();
    // Last to first: with the list sorted errors first, the most severe
    // colour is drawn last, over the others.
    for (auto it = m_diagnostics.rbegin(); it != m_diagnostics.rend(); ++it) {
        const TextRange range = positions.storageRange(it->range);
        if (range.location < 0 || range.location >= length || range.length <= 0 || range.end() > length) {
            // The host's mistake, said in the editor's log and never on standard output.
            qCInfo(lcEditor).noquote() << QStringLiteral("Warning: Skipping invalid diagnostic range: {%1, %2}, text length: %3")
                                              .arg(range.location)
                                              .arg(range.length)
                                              .arg(length);
            continue;
        }
        QTextCursor cursor(document());
        cursor.setPosition(int(range.location));
        cursor.setPosition(int(range.end()), QTextCursor::KeepAnchor);
        m_underlines.push_back({cursor, it->severity});
    }
    viewport()->update();
}

} // namespace vorn::editor
