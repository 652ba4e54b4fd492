#pragma once
// What every assistant card shares: the colours it resolves under its
// palette (light or dark, read from the palette's lightness), a plain-text
// label that wraps to a fixed number of lines and elides the last one, the
// capsule-shaped pill button of every action, the tool badge in a card's
// top-left corner and a text field that elides what it cannot show.
//
// Text handed to these controls is always shown as plain text: it may come
// from the model, a server or the user's data, and rich text would let
// `<img src=…>` load something.
//
// Main thread only (widgets).

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QPalette>
#include <QString>
#include <QWidget>

namespace vorn {

// The colours of the cards, by role; each resolves to its light or dark
// value under a palette.
enum class CardColor {
    label,
    secondaryLabel,
    tertiaryLabel,
    quaternaryLabel,
    placeholder,
    separator,
    controlBackground,
    accent,
    white,
    red,
    green,
    blue,
    indigo,
    yellow,
    purple,
    teal,
    orange,
};

[[nodiscard]] QColor resolveCardColor(CardColor color, const QPalette& palette);

// A font of the cards in points (logical pixels, as the cards' geometry is).
[[nodiscard]] QFont cardFont(qreal size, QFont::Weight weight = QFont::Normal, bool monospaced = false);

// Longest text a card shows in a title, option or message: model output is
// capped so a runaway answer cannot make a card measure megabytes of text.
inline constexpr int cardTextLimit = 2000;
[[nodiscard]] QString cappedCardText(const QString& text, int limit = cardTextLimit);

// A label of plain text: wraps by word (or stays on one line), shows at most
// `maximumLines` lines and elides the last one at its tail.
class CardLabel : public QWidget {
    Q_OBJECT
public:
    explicit CardLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    [[nodiscard]] QString text() const { return m_text; }
    void setColorRole(CardColor role);
    void setMaximumLines(int lines);
    [[nodiscard]] int maximumLines() const { return m_maximumLines; }
    // The lines the text takes at `width`, before the cap.
    [[nodiscard]] int lineCountForWidth(int width) const;
    // The height of one line of the label's font, rounded up.
    [[nodiscard]] int lineHeight() const;
    // The height of the shown (capped) lines at `width`.
    [[nodiscard]] int textHeightForWidth(int width) const;
    // The lines as painted at the current width (the last possibly elided).
    [[nodiscard]] QStringList visibleLines() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return textHeightForWidth(width); }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QStringList linesForWidth(int width, bool elide) const;

    QString m_text;
    CardColor m_role = CardColor::label;
    int m_maximumLines = 1;
};

// The capsule button of the cards: its own fill and title colour, the title
// in 13 pt medium, 16 points of room on each side of the title.
class PillButton : public QAbstractButton {
    Q_OBJECT
public:
    PillButton(const QString& title, CardColor fill, CardColor titleColor, QWidget* parent = nullptr);

    [[nodiscard]] CardColor fillColor() const { return m_fill; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CardColor m_fill;
    CardColor m_title;
};

// The 25 × 25 rounded square with a white symbol (12 pt) that marks a
// card's kind. An unknown symbol leaves the square empty.
class ToolBadge : public QWidget {
    Q_OBJECT
public:
    ToolBadge(const QString& symbol, CardColor background, QWidget* parent = nullptr);

    [[nodiscard]] QString symbol() const { return m_symbol; }
    [[nodiscard]] CardColor background() const { return m_background; }
    [[nodiscard]] QSize sizeHint() const override { return {25, 25}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    CardColor m_background;
};

// A one-line text field that, while it is not being edited, shows a text
// too long for it cut at its tail with an ellipsis (a plain line edit only
// scrolls it); editing shows and edits the whole text.
class CardTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit CardTextField(QWidget* parent = nullptr);

    // What the field shows now: the text, or its elided form.
    [[nodiscard]] QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QRect textArea() const;
};

} // namespace vorn
