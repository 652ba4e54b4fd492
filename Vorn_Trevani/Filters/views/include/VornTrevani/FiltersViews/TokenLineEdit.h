#pragma once
// A one-line field of tokens: each finished entry is a chip, the text being
// typed sits after the chips in a line edit with a completer. Return, a comma
// or a picked completion turns the typed text into a token; Backspace in an
// empty editor removes the last token. The owner decides what a batch of new
// tokens becomes (`acceptTokens`, by default the batch unchanged), what the
// completer offers for the typed text (`completions`) and how a token reads
// on its chip (`displayText`). Tokens set by setTokens() are shown without
// a report; every change the user makes is reported by tokensChanged, and
// every edit of the typed text by editTextChanged.
//
// Chips are rounded tokens. A bordered field (setBordered, for a field that
// stands on its own in a form) draws its own rounded box on the base colour;
// without, the field is drawn by the box it sits in.
//
// Main thread only.

#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractItemView;
class QCompleter;
class QHBoxLayout;
class QLineEdit;
class QStringListModel;
class QToolButton;

namespace vorn {

class TokenLineEdit : public QWidget {
    Q_OBJECT

public:
    explicit TokenLineEdit(QWidget* parent = nullptr);

    [[nodiscard]] const QStringList& tokens() const noexcept { return m_tokens; }
    void setTokens(const QStringList& tokens);
    // The tokens and the typed text, joined by ", " as the field reads.
    [[nodiscard]] QString stringValue() const;
    // Tokens split at commas (spaces around them dropped); the editor empties.
    void setStringValue(const QString& text);

    [[nodiscard]] QLineEdit* editor() const noexcept { return m_editor; }
    [[nodiscard]] QCompleter* completer() const noexcept { return m_completer; }
    [[nodiscard]] QToolButton* chip(int index) const;
    void setPlaceholderText(const QString& text);
    void setBordered(bool bordered);
    [[nodiscard]] bool isBordered() const noexcept { return m_bordered; }

    // Turns the typed text into tokens as Return would.
    void commitEditor();
    // Adds a batch as the user would (through acceptTokens); reports.
    void addTokens(const QStringList& candidates);

    // The completion list opens under `widget` (a line under the field that
    // must stay readable while the user types) rather than under the field;
    // none: under the field.
    void setCompletionsBelow(QWidget* widget);
    // The completion list lies over `view`'s rows (the list under the
    // field): it is made taller to end where a row ends, so that no row of
    // `view` shows a sliver under it; it follows the rows of the view's model
    // of the time, as they change, scroll or move.
    void setCompletionsOver(QAbstractItemView* view);

    std::function<QStringList(const QStringList& candidates)> acceptTokens;
    std::function<QStringList(const QString& typed)> completions;
    std::function<QString(const QString& token)> displayText;

signals:
    void tokensChanged(const QStringList& tokens);
    void editTextChanged(const QString& text);
    // The user asked for a token's menu (a click on its chip).
    void tokenMenuRequested(const QString& token, const QPoint& globalPosition);
    void focusChanged(bool focused);
    // Return with nothing typed (no token was made).
    void returnPressedWhileEmpty();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuildChips();
    void styleChip(QToolButton& chip) const;
    void removeLastToken();
    void refreshCompletions(const QString& typed);
    // Where the completer places its list, in the editor's coordinates (its
    // bottom-left corner and width); empty: under the editor.
    [[nodiscard]] QRect completionRect() const;
    // Shows the completion list where it goes, over whole rows.
    void placeCompletions();
    // The shown completion list over whole rows of the view it lies over.
    void fitCompletionsToRows();

    QStringList m_tokens;
    QHBoxLayout* m_chipLayout;
    QLineEdit* m_editor;
    QStringListModel* m_completionModel;
    QCompleter* m_completer;
    std::vector<QToolButton*> m_chips;
    QPointer<QWidget> m_completionsBelow;
    QPointer<QAbstractItemView> m_completionsOver;
    // Where the completer placed its list, before it was fitted to rows.
    QRect m_completionsPlaced;
    bool m_bordered = false;
};

} // namespace vorn
