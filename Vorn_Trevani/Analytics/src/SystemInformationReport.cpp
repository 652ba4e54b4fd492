/*
 * Gathers the facts on a pool thread, then returns through the application object's event loop to
 * send the event or report the error.
 */
#include "VornTrevani/Analytics/SystemInformationReport.h"

#include "VornTrevani/Analytics/AnalyticsClient.h"
#include "VornTrevani/Analytics/SystemInfoGatherer.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace vorn {

void startSystemInformationReport(AnalyticsClient& client, QList<DisplayInfo> displays, ReportMessage report)
{
    // The client is held weakly, since it may be destroyed while the files are read; the pointer
    // is tested only after the return to the main thread.
    QPointer<AnalyticsClient> target(&client);
    backgroundPool().start([target, displays = std::move(displays), report = std::move(report)] {
        QString error;
        const std::optional<TrackedSystemInfo> info = gatherSystemInfo(displays, &error);
        // Back on the main thread, where the client lives and may have gone meanwhile.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [target, info, error, report] {
            if (!target)
                return;
            if (!info) {
                // The callback may be empty, and the error text is scrubbed before it is handed
                // on.
                if (report)
                    report(scrubbedForCrashReport(error));
                return;
            }
            target->trackEvent(QStringLiteral("System Information"), systemInfoProperties(*info));
        }, Qt::QueuedConnection);
    });
}

} // namespace vorn
