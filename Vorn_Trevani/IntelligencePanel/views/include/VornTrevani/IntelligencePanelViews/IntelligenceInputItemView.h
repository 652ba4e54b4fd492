#pragma once
// The prompt card: an icon for the task route the panel recognised in the
// text, a coloured route glow around the card when there is one, a prompt
// that grows with its text up to five lines (then scrolls), Return to
// submit (Shift+Return for a new line), Escape to cancel.
//
// A prompt submitted while a run is still going is not sent: the card says a
// task is running and offers Stop. While the assistant cannot answer at all
// (no model, no endpoint), the card says what is missing under the prompt,
// with the button that leads to where it is set up; Return sends nothing
// then (submitRefused).
//
// Main thread only.

#include "VornTrevani/IntelligencePanelViews/StackableView.h"

#include <QTextEdit>

class QAbstractButton;
class QLabel;

namespace vorn {

class PillButton;
class RouteGlowView;
class RouteIconView;

// The routes the prompt card can show (the panel maps its classifier's
// result onto these).
enum class PromptRoute { none, lightningFilter, chartChanges, expectations, genericQuestion };

// The prompt's text view: plain text only, Return and Escape go to the card.
class IntelligencePromptTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit IntelligencePromptTextView(QWidget* parent = nullptr);

signals:
    void returnPressed();
    void escapePressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};

class IntelligenceInputItemView : public StackableView {
    Q_OBJECT
public:
    explicit IntelligenceInputItemView(QWidget* parent = nullptr);

    [[nodiscard]] qreal expandedHeight() const override { return m_expandedHeight; }

    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    [[nodiscard]] IntelligencePromptTextView* promptTextView() const { return m_prompt; }
    // Focuses the prompt and selects its text.
    void focusPrompt();

    void showRoute(PromptRoute route);
    [[nodiscard]] PromptRoute activeRoute() const { return m_route; }
    [[nodiscard]] QString routeSymbol() const;
    [[nodiscard]] RouteGlowView* routeGlow() const { return m_glow; }
    [[nodiscard]] static QString symbolFor(PromptRoute route);
    [[nodiscard]] static CardColor colorFor(PromptRoute route);

    // While a run goes on, Return shows the running notice instead of
    // submitting.
    void setRunActive(bool active);
    [[nodiscard]] bool isShowingRunningNotice() const;
    // After Stop: the card says the run was stopped, until the user types
    // or sends a request.
    void showStoppedNote();
    [[nodiscard]] bool isShowingStoppedNote() const { return m_stoppedNote; }

    // What keeps the assistant from answering and the title of the button
    // that leads to it; an empty reason takes the notice away.
    void setSetupNotice(const QString& reason, const QString& actionTitle);
    [[nodiscard]] bool isShowingSetupNotice() const;
    [[nodiscard]] CardLabel* setupNoticeLabel() const { return m_setupLabel; }
    [[nodiscard]] QAbstractButton* setupButton() const;

    // Five lines of the prompt's font, plus the text's insets.
    [[nodiscard]] qreal maximumPromptHeight() const;
    [[nodiscard]] qreal promptHeight() const { return m_promptHeight; }

signals:
    void heightChanged();
    void textChanged(const QString& text);
    void submitted(const QString& trimmedText);
    void cancelled();
    void stopRequested();
    // The setup notice's button was pressed.
    void setupRequested();
    // Return while the setup notice shows: nothing was sent.
    void submitRefused();

protected:
    [[nodiscard]] QWidget* glowHost() override;
    [[nodiscard]] qreal glowCornerRadius() const override { return m_bodyCornerRadius; }
    void applyCollapsed(bool collapsed, bool animated) override;
    [[nodiscard]] bool paintsChrome() const override { return false; }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updatePromptHeight();
    void submit();
    void showNotice(bool stopped);
    void hideNotice();
    void layoutContent();
    // The setup notice's band at the card's width (0 without one).
    [[nodiscard]] int setupBandHeight() const;
    [[nodiscard]] qreal caretStartX() const;

    qreal m_bodyCornerRadius = 10;
    PromptRoute m_route = PromptRoute::none;
    QWidget* m_content = nullptr;
    RouteGlowView* m_glow = nullptr;
    RouteIconView* m_icon = nullptr;
    IntelligencePromptTextView* m_prompt = nullptr;
    CardLabel* m_placeholder = nullptr;
    QWidget* m_notice = nullptr;
    CardLabel* m_noticeLabel = nullptr;
    PillButton* m_stopButton = nullptr;
    QWidget* m_setup = nullptr;
    CardLabel* m_setupLabel = nullptr;
    PillButton* m_setupButton = nullptr;
    qreal m_promptHeight = 50;
    qreal m_expandedHeight = 50;
    bool m_runActive = false;
    bool m_stoppedNote = false;
};

} // namespace vorn
