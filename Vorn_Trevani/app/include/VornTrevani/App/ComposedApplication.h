#pragma once
// The application as one object: the accounts' services and the start-up
// steps, the document controller, the window registry, the menus, the
// document windows, the incoming links and the launch sequence, each handed
// what it needs. main() makes one and runs the
// event loop; the end-to-end tests make one in their own process, so they
// drive exactly the wiring a user gets.
//
// Made after the QApplication, on the main thread, once per process; it must
// be destroyed before the QApplication. Quitting (File > Quit, the session's
// end) ends the QApplication's event loop; ended by another road, the
// loop's end still saves every edited project that has a file.

#include <QList>
#include <QStringList>
#include <QUrl>

#include <memory>

class QApplication;

namespace vorn {

class AppController;
class FirstScreenPrefetch;
class InstanceServer;

// The application's name, organisation, version and icon, as the desktop
// and the settings know them.
void setApplicationIdentity(const QString& version);

// From now on SIGTERM and SIGHUP (a session that ends without asking, the
// terminal the application runs in closed) end the event loop, on the main
// thread, as the session's end does: nobody can be asked any more, and
// projects with a file keep their changes (ComposedApplication). Once per
// process, after the QApplication is made.
void quitOnTerminationSignals();

class ComposedApplication {
public:
    // `ownsInstance`: this process holds the single-instance lock, so it is
    // the one that writes the accounts store (another only reads it).
    // `prefetch`: the launch's data files being read ahead; the first
    // document gets its engine, and the launch opens its files once the
    // read is over (a second at most).
    explicit ComposedApplication(
        QApplication& application, bool ownsInstance = true, std::shared_ptr<FirstScreenPrefetch> prefetch = nullptr);
    ~ComposedApplication();
    ComposedApplication(const ComposedApplication&) = delete;
    ComposedApplication& operator=(const ComposedApplication&) = delete;

    // On the next turn of the event loop: opens what the launch names (files
    // and links), then runs the launch sequence (the launch window shows only
    // when nothing opened).
    void launch(QList<QUrl> urls);

    // Later launches reach this one through `server` (not owned; it must
    // outlive this object): their files open here, and a launch naming
    // nothing brings the application forward.
    void acceptLaterLaunches(InstanceServer& server);

    // The open projects and what opens them.
    [[nodiscard]] AppController& appController();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace vorn
