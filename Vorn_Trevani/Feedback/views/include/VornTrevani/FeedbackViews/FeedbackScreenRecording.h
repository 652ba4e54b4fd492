#pragma once
// A screen recording for feedback, from the user's choice to the finished
// file. Where the desktop has a screen-cast portal, its dialog is the choice
// and the consent, and the recording reads the PipeWire stream it hands
// over; otherwise, on X11, our own chooser offers the whole screen or one of
// the application's windows. With neither, recording is not available and
// the form shows no record button.
//
// Main thread only.

#include "VornTrevani/Feedback/FeedbackScreenRecorder.h"
#include "VornTrevani/Feedback/ScreenCastPortal.h"

#include <QDBusConnection>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QWidget;

namespace vorn {

class FeedbackScreenRecording final : public QObject {
    Q_OBJECT

public:
    enum class State {
        idle,
        choosing,  // the portal's dialog or our chooser is open
        recording,
        finishing, // stop asked; the file is being completed
    };
    Q_ENUM(State)

    // What to record on X11, asked over `window`; none when the user cancels.
    using ChooseSource = std::function<std::optional<ScreenCaptureSource>(QWidget* window)>;

    FeedbackScreenRecording(QDBusConnection bus, ChooseSource chooseX11Source, QObject* parent = nullptr);

    // Finds out, without waiting, how this desktop lets us record;
    // availabilityChanged tells the answer.
    void probe();
    [[nodiscard]] bool isAvailable() const noexcept { return m_route != Route::none; }
    [[nodiscard]] State state() const noexcept { return m_state; }

    // Lets the user choose what to record (over `window`) and records it,
    // stopping by itself before the file reaches `roomBytes`.
    void begin(QWidget* window, qint64 roomBytes);
    // Ends a running recording: recorded(path) follows. While the choice is
    // still open it does nothing.
    void stop();

signals:
    void availabilityChanged(bool available);
    void stateChanged(vorn::FeedbackScreenRecording::State state);
    void recorded(const QString& path);
    // Cancelled (an empty reason) or failed (the reason, for the user).
    void ended(const QString& reason);

private:
    enum class Route { none, portal, x11 };
    void setState(State state);
    void end(const QString& reason);

    QDBusConnection m_bus;
    ChooseSource m_chooseX11Source;
    ScreenCastPortal m_portal;
    FeedbackScreenRecorder m_recorder;
    Route m_route = Route::none;
    State m_state = State::idle;
    qint64 m_roomBytes = 0;
};

// Our chooser on X11: the whole screen or one of the application's windows,
// as a dialog over `parent`.
[[nodiscard]] std::optional<ScreenCaptureSource> chooseCaptureSource(QWidget* parent);

} // namespace vorn
