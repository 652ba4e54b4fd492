#pragma once
// The assistant's floating panel and its content.
//
// IntelligencePanelView (the panel's content, in the role of its view
// controller): the card stack inset 20 points on every side and the first
// prompt card; pushes cards, marks the front card busy, brings a fresh prompt
// card back, shakes when a run ends in an error. Clicks between and around
// the cards reach it and mean "dismiss".
//
// IntelligencePanel (the window): frameless, translucent, a Qt::Tool window
// 540 points wide, placed on the active window's screen with its front card
// 25 points above the screen's two-thirds line. While it is visible an
// application event filter dismisses it on a click in another window and
// hands it scroll gestures that began over its frame; losing activation
// closes it. Where the window composites, each card that shows casts a soft
// shadow on the desktop. Without compositing (a plain X server such as xvfb)
// the window is shaped to an opaque rounded backdrop around the visible
// cards, and the hops are skipped.
//
// The panel knows nothing of the session that drives it: it reports the
// user's intents (submit, prompt edits, stop, close) as signals and takes
// the run's state through setters.
//
// Main thread only.

#include "VornTrevani/IntelligencePanelViews/IntelligenceInputItemView.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class QVariantAnimation;

namespace vorn {

class IntelligenceCardStackView;
class StackableView;

class IntelligencePanelView : public QWidget {
    Q_OBJECT
public:
    explicit IntelligencePanelView(QWidget* parent = nullptr);

    [[nodiscard]] IntelligenceCardStackView* cardStack() const { return m_stack; }
    // The conversation's first prompt card, created with the view (and again
    // when it starts over).
    [[nodiscard]] IntelligenceInputItemView* inputView() const { return m_input; }
    // The front card when it is a prompt card, else null.
    [[nodiscard]] IntelligenceInputItemView* frontPromptCard() const;

    // Takes ownership of the cards.
    void pushCard(StackableView* card);
    void pushCards(const std::vector<StackableView*>& cards);
    // Shows the processing glow on the front card (the model works on it).
    void markFrontBusy();
    // A new prompt card in front, focused; earlier prompts stay in the deck.
    IntelligenceInputItemView* showInputCard();
    // A fresh conversation: the deck holds one new prompt card, with the
    // text of a prompt that was typed in front and not sent.
    void startOver();
    // Gives the keyboard to the front card: its prompt, all selected, when
    // it is a prompt card, else the card's keyboard entry.
    void focusInput();
    // The shake of a run that ended in an error (0.4 s).
    void shake();
    [[nodiscard]] bool isShaking() const;

    // While a run is active, every prompt card answers Return with the
    // running notice instead of a submission.
    void setRunActive(bool active);
    [[nodiscard]] bool runActive() const { return m_runActive; }

    // The route shown on the front prompt card (nothing when the front card
    // is another card).
    void showRoute(PromptRoute route);

    // What keeps the assistant from answering, said on every prompt card
    // with the button that leads to it (an empty reason: nothing); a
    // prompt's Return sends nothing meanwhile and the panel shakes.
    void setSetupNotice(const QString& reason, const QString& actionTitle);
    [[nodiscard]] const QString& setupReason() const { return m_setupReason; }

signals:
    void submitted(const QString& prompt);
    // Every edit, with the untrimmed text.
    void promptChanged(const QString& text);
    // The text, 0.18 s after the last edit: when to classify it.
    void promptSettled(const QString& text);
    void cancelled();
    void stopRequested();
    // A click between or around the cards.
    void backgroundClicked();
    // A prompt card's setup button was pressed.
    void setupRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void adopt(IntelligenceInputItemView* card);
    // The keyboard to `card`: its prompt, all selected, or its keyboard entry.
    void focusCard(StackableView* card);

    IntelligenceCardStackView* m_stack = nullptr;
    IntelligenceInputItemView* m_input = nullptr;
    std::vector<QPointer<IntelligenceInputItemView>> m_inputs;
    QTimer m_settle;
    QString m_settlingText;
    QPointer<QVariantAnimation> m_shake;
    bool m_runActive = false;
    QString m_setupReason;
    QString m_setupAction;
};

class IntelligencePanel : public QWidget {
    Q_OBJECT
public:
    explicit IntelligencePanel(QWidget* parent = nullptr);
    ~IntelligencePanel() override;

    // The panel's frame on a screen whose available geometry is `available`
    // (Qt coordinates: y grows downwards).
    [[nodiscard]] static QRect placementFrame(const QRect& available);

    [[nodiscard]] IntelligencePanelView* panelView() const { return m_view; }

    // Shows the panel, placed anew when it was hidden, and focuses the prompt
    // (after the expand hop when a run goes on and the toolbar button shows).
    void present();
    // Hides the panel, with the collapse hop into the toolbar button when a
    // run goes on.
    void dismiss();
    // Hides the panel at once (every way of closing ends here).
    void closePanel();
    // Stops an active run (stopRequested) and brings a prompt card back.
    void stopRun();

    void setRunActive(bool active);
    [[nodiscard]] bool runActive() const { return m_runActive; }

    // Where the hops aim: the assistant's toolbar button of the frontmost
    // document window, or null when none shows.
    void setToolbarAnchorProvider(std::function<QWidget*()> provider) { m_anchor = std::move(provider); }
    // Whether the window composites (tests set it; by default it is asked of
    // the window system).
    void setCompositing(bool compositing);
    [[nodiscard]] bool compositing() const { return m_compositing; }
    [[nodiscard]] bool isEventFilterInstalled() const { return m_filterInstalled; }

signals:
    void presented();
    // The panel was hidden; `runWasActive` tells whether a run goes on in
    // the background.
    void closed(bool runWasActive);
    void submitted(const QString& prompt);
    void promptSettled(const QString& text);
    void stopRequested();
    // The setup notice's button: where what is missing is set up.
    void setupRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] bool belongsToPanel(const QWidget* widget) const;
    void prepareFirstShow();
    void installFilter();
    void removeFilter();
    void updateBackdrop();
    [[nodiscard]] QRectF backdropRect() const;
    // Where the cards' shadows fall, in the panel's coordinates.
    [[nodiscard]] QRectF shadowBounds() const;

    IntelligencePanelView* m_view = nullptr;
    std::function<QWidget*()> m_anchor;
    bool m_runActive = false;
    bool m_compositing = false;
    bool m_filterInstalled = false;
    bool m_reclaimsGesture = false;
    // The backdrop the window's shape was last made for.
    QRectF m_shapedBackdrop;
    // Where the cards' shadows were last painted.
    QRectF m_shadowed;
};

} // namespace vorn
