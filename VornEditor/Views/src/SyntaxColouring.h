#pragma once
// The token colours of an editor's text, kept in step with every edit: the
// text is read in stretches between pills (a pill ends every token), and an
// edit re-reads only from the last token safely before it until the tokens
// agree again with those it had; the colours are then always those a whole
// reading of the text would give. Blocks whose tokens changed get their
// formats anew.
//
// Owned by its editor view; main thread.

#include "VornEditor/Theme/VornEditorTheme.h"
#include "VornEditor/Tokenizer/LanguageTokenizer.h"
#include "VornEditor/Views/PillTextView.h"

#include <QPalette>

#include <memory>
#include <vector>

namespace vorn::editor {

class SyntaxColouring final : public BlockFormatSource {
public:
    SyntaxColouring(PillTextView& view, std::shared_ptr<const LanguageTokenizer> tokenizer, VornEditorTheme theme);

    void setTheme(VornEditorTheme theme);
    // Reads the whole text and formats every block.
    void recolourAll();
    // Follows one change of the document.
    void charactersChanged(int position, int removed, int added);

    [[nodiscard]] const std::vector<Token>& tokens() const noexcept { return m_tokens; }
    [[nodiscard]] QList<QTextLayout::FormatRange> blockFormats(const QTextBlock& block) const override;

private:
    // Where a stretch between pills starts and ends around `position`.
    [[nodiscard]] qsizetype stretchStart(qsizetype position) const;
    [[nodiscard]] qsizetype stretchEnd(qsizetype position) const;
    [[nodiscard]] QTextCharFormat formatOf(TokenType type) const;
    void noteOpeners(qsizetype from, qsizetype to, std::vector<qsizetype>& into) const;

    // A change's new reading: its tokens and openers, and where the old
    // reading holds again (`resync`, in the new text).
    struct Reading {
        std::vector<Token> tokens;
        std::vector<qsizetype> openers;
        qsizetype resync = 0;
    };
    // Where reading starts again after a change at `position`.
    [[nodiscard]] qsizetype restartBefore(qsizetype position) const;
    // Reads from `restart` until a token past the change (the old text
    // ended at `oldEnd`, the new ends at `newEnd`) agrees with the old one
    // moved by `delta`.
    [[nodiscard]] Reading readChange(qsizetype restart, qsizetype oldEnd, qsizetype newEnd, qsizetype delta) const;
    // Puts the new reading in place of the old one between the restart and
    // the resync, moving what follows by `delta`.
    void spliceReading(const Reading& reading, qsizetype restart, qsizetype oldEnd, qsizetype delta);

    PillTextView& m_view;
    std::shared_ptr<const LanguageTokenizer> m_tokenizer;
    VornEditorTheme m_theme;
    // Every token, ascending, in storage positions.
    std::vector<Token> m_tokens;
    // Quotes and «/*» that opened nothing: their reading depends on all the
    // text after them in their stretch.
    std::vector<qsizetype> m_openers;
};

} // namespace vorn::editor
