#pragma once
// The spine of the application process: what happens once launching has
// finished, when the user reopens the running application, and when it
// quits.
//
// - Launching shows the launch window: the onboarding window while nobody is
//   signed in (once sign-in exists), otherwise the welcome window unless
//   projects were opened during launch.
// - Reopening (launching again with nothing to open) shows the launch window
//   again when no window is visible.
// - Quitting asks about unsaved edits of a tab page of each project (once
//   per project, a cancel stops the quit at once), then makes sure no work is
//   lost (AppController::reviewUnsavedDocuments); then every project closes,
//   which stops its engine's tasks.
// - The end of the session (logging out) asks as quitting does when the
//   session lets the application ask; otherwise the projects with a file are
//   saved in place.
//
// Which windows exist, and whether someone is signed in, come from the
// window registry and the sign-in hook; the services that later features
// start at launch are started by main() with them.
//
// Main thread only. Owned by main().

#include <QObject>

#include <functional>

namespace vorn {

class AppController;
class WindowManager;

class AppDelegate : public QObject {
    Q_OBJECT

public:
    struct Services {
        AppController* appController = nullptr; // not owned
        WindowManager* windowManager = nullptr;  // not owned
        // Whether someone is signed in; empty: sign-in is not part of this
        // build, and the application opens without it.
        std::function<bool()> isUserSignedIn;
    };

    explicit AppDelegate(Services services, QObject* parent = nullptr);

    // The launch sequence, once the main loop runs.
    void applicationDidFinishLaunching();
    void showLaunchWindow();
    // A reopen request; always handled.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    // The quit check: false cancels the quit.
    bool applicationShouldTerminate();
    // The session is ending; `mayAsk`: the session lets the application ask
    // the user. False: the user chose to stay (the logout is cancelled).
    bool applicationShouldEndSession(bool mayAsk);
    // After a confirmed quit: closes every project (stopping its tasks).
    void applicationWillTerminate();

private:
    Services m_services;
};

} // namespace vorn
