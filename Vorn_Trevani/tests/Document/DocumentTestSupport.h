/*
 * Swaps the document environment for callbacks that write down what document code asks of it, so a
 * test can run that code and then look at the records. The records are public members of one
 * object. Only the alert callback gives an answer, taken from a queue the test fills beforehand.
 * The free functions build frames over local paths and turn the Qt event loop, so that queued work
 * can reach the records before the test checks them.
 */
#pragma once
// Shared helpers of the document-model tests: a recording environment that
// answers alerts from a script, and small makers of sources and frames.

#include "VornTrevani/Document/DocumentEnvironment.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Sources/AnyFlowSource.h>
#include <VornCore/Sources/LocalFlowSource.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <deque>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace vorn::testing {

struct PostedNotification {
    QString name;
    // Kept as posted and not owned, so compare it rather than follow it once the sender may be
    // gone.
    QObject* object = nullptr;
    QVariantMap userInfo;
};

// Installs itself as the document environment for its lifetime.
class RecordingEnvironment {
public:
    RecordingEnvironment()
        : m_scope(makeEnvironment())
    {
    }

    std::vector<PostedNotification> notifications;
    std::vector<QString> capturedMessages;
    std::vector<DocumentAlert> alerts;
    std::deque<int> alertAnswers; // the button each alert gets; -1 when empty
    std::vector<QString> revealed;
    std::vector<QString> events;
    int updateChecks = 0;

    // Returns copies in posting order, so a result taken earlier does not grow with later
    // notifications; it is empty when none matched.
    [[nodiscard]] std::vector<PostedNotification> posted(const QString& name) const
    {
        std::vector<PostedNotification> out;
        for (const auto& notification : notifications)
            if (notification.name == name)
                out.push_back(notification);
        return out;
    }

private:
    // The callbacks hold this object's address and write into its members, so it must stay where
    // it was constructed.
    DocumentEnvironment makeEnvironment()
    {
        DocumentEnvironment environment;
        environment.postNotification = [this](const QString& name, QObject* object, const QVariantMap& info) {
            notifications.push_back({name, object, info});
        };
        environment.captureMessage = [this](const QString& message) { capturedMessages.push_back(message); };
        environment.runModalAlert = [this](const DocumentAlert& alert) {
            alerts.push_back(alert);
            // An alert beyond the script is still recorded: with the single answer 1 queued, the
            // first alert gets 1 and the second gets -1.
            if (alertAnswers.empty())
                return -1;
            const int answer = alertAnswers.front();
            alertAnswers.pop_front();
            return answer;
        };
        environment.revealFile = [this](const QString& path) { revealed.push_back(path); };
        environment.trackEvent = [this](const QString& event, const QVariantMap&) { events.push_back(event); };
        environment.checkForUpdates = [this] { ++updateChecks; };
        return environment;
    }

    // Declared last, so the record members exist before the callbacks are installed and are
    // destroyed only after this scope ends.
    ScopedDocumentEnvironment m_scope;
};

inline AnyFlowSource localSource(const std::string& path)
{
    return AnyFlowSource(LocalFlowSource(FileUrl(path)));
}

// The random id makes two frames of the same name and path distinct.
inline FlowDataFramePtr flowFrame(const std::string& name, const std::string& path = "/data/orders.csv")
{
    return FlowDataFrame::make(Uuid::random(), name, localSource(path));
}

// Runs the event loop until `done` holds or the time runs out.
template <class Predicate>
bool processEventsUntil(Predicate done, int milliseconds = 2000)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds returns without handling
    // any event.
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more, so a condition met during the last pass counts even if the time has run
    // out. `done` must therefore bear repeated calls.
    return done();
}

// Has no early exit, which suits a test that something does not happen; zero milliseconds handles
// no events.
inline void processEventsFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace vorn::testing
