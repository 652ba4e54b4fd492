#pragma once
// The main thread's longest stall while some work runs: a 1 ms precise
// timer ticks on the event loop, and the longest gap between two ticks is
// the longest time the loop could not answer a person. Qt benchmarks only.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace vornbench {

// The longest gap between probe ticks, in milliseconds, while `busy` holds.
// The loop sleeps until the next event (the probe's tick at the latest), as
// the application's does: one that spins takes a core from the workers it
// waits for. `onTick` runs at each tick (a memory sample, say).
[[nodiscard]] inline double longestStallMs(const std::function<bool()>& busy, const std::function<void()>& onTick = {})
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    double longest = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, double(now - last) / 1e6);
        last = now;
        if (onTick)
            onTick();
    });
    probe.start(1);
    while (busy())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    probe.stop();
    return longest;
}

} // namespace vornbench
