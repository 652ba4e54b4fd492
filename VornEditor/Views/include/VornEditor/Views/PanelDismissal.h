#pragma once
// Closes a floating panel that never takes the keyboard focus when the user
// turns elsewhere: a press or a wheel turn anywhere outside the panel (and
// outside the widgets that own it), the application or the owner's window
// losing activation. An event filter on the application, installed while the
// panel shows: the desktop lets an application see only its own events, so a
// click in another application ends the panel through the deactivation.
//
// Main thread only.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace vorn::editor {

class PanelDismissal : public QObject {
    Q_OBJECT

public:
    // `panel` is what stays open under presses; `insiders` too (a badge whose
    // panel this is); `dismiss` closes the panel.
    PanelDismissal(QWidget& panel, std::function<void()> dismiss, QObject* parent = nullptr);
    ~PanelDismissal() override;

    void setInsiders(QList<QPointer<QWidget>> insiders) { m_insiders = std::move(insiders); }
    // Presses inside the owner's window count as outside (they close the
    // panel and still reach their target); the window's deactivation closes it.
    void setOwnerWindow(QWidget* window) { m_ownerWindow = window; }

    void start();
    void stop();
    [[nodiscard]] bool isWatching() const noexcept { return m_watching; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool isInside(QObject* target) const;
    [[nodiscard]] static QObject* receiver(QObject* watched, QEvent* event);
    void dismissLater();

    QPointer<QWidget> m_panel;
    QList<QPointer<QWidget>> m_insiders;
    QPointer<QWidget> m_ownerWindow;
    std::function<void()> m_dismiss;
    bool m_watching = false;
    // A press travels up from its target to the parents that ignore it; it
    // is judged at its target only.
    const QEvent* m_judged = nullptr;
};

} // namespace vorn::editor
