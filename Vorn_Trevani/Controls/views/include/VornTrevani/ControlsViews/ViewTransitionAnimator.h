#pragma once
// Flies a picture of a view across the screen: a snapshot of the source
// view, shown in a transparent frameless overlay window above the
// application's windows, moves and stretches from the source's place on
// screen to a target place (a rectangle in screen coordinates, or another
// view), then the overlay goes and the flight is reported. The overlay spans
// both places, so a flight may cross windows; it never takes the mouse.
//
// One flight at a time: start the next after the completion of the last.
// With hideSource the source view is invisible during the flight (an
// opacity effect at 0) and has its former opacity again afterwards. A
// source or target that is in no shown window ends the call at once (the
// completion runs; the signals do not).
//
// Main thread only. Owned by whoever starts flights; nothing uses one yet.

#include <QEasingCurve>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

class QLabel;

namespace vorn {

class ViewTransitionAnimator : public QObject {
    Q_OBJECT

public:
    explicit ViewTransitionAnimator(QObject* parent = nullptr);
    ~ViewTransitionAnimator() override;

    void animateTransition(QWidget* source, const QRect& targetOnScreen, int durationMs, const QEasingCurve& timing,
        bool hideSource, std::function<void()> completion = {});
    void animateTransition(QWidget* source, QWidget* target, int durationMs, const QEasingCurve& timing, bool hideSource,
        std::function<void()> completion = {});

    // The overlay of the flight in progress; none between flights.
    [[nodiscard]] QWidget* overlayWindow() const { return m_overlay.data(); }

    // The rectangle of a widget on screen (its bounds, mapped to global coordinates).
    static QRect screenRect(const QWidget& widget);

signals:
    // The snapshot is taken; the flight is about to start.
    void didCaptureSnapshot(const QPixmap& snapshot);
    // The flight has ended and the overlay is gone.
    void didFinish(const QRect& finalOnScreen);

private:
    void finish(const QRect& target, const std::function<void()>& completion);

    QPointer<QWidget> m_overlay;
    QPointer<QWidget> m_hiddenSource;
    double m_sourceOpacityBeforeFlight = 1.0;
    bool m_installedEffect = false;
};

} // namespace vorn
