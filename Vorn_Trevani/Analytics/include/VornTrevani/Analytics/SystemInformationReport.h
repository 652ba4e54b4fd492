#pragma once
// The launch report: once per launch the machine's facts go out as the
// usage event "System Information". The files are read on the global
// thread pool, never on the main thread; when the start-up volume cannot be
// read, the error goes to the crash-reporting client and no event is sent.
//
// Called on the main thread (the displays are read there by the caller).

#include "VornTrevani/Analytics/SystemInformation.h"
#include "VornTrevani/Platform/CrashReporting.h"

namespace vorn {

class AnalyticsClient;

// `client` may be gone by the time the facts are read: then nothing is sent.
void startSystemInformationReport(AnalyticsClient& client, QList<DisplayInfo> displays, ReportMessage report);

} // namespace vorn
