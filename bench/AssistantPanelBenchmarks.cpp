// The assistant panel, offscreen (see bench/README.md):
//
// - A scripted run pushes 300 tool-step cards, 20 a second, each marked busy
//   so a processing glow runs on the front card throughout: the main
//   thread's longest stall (goal < 50 ms), and the cost of the 300th push
//   against the 3rd (push and the next paint; goal ≤ 1.2 ×), since the
//   deck keeps every card and must touch only the ones it shows; five runs,
//   each on a new panel.
// - Showing the panel until its prompt has the keyboard focus, against
//   showing a plain QWidget window until it is active (goal ≤ 2 ×).
//   With --explain, each first show's parts: present() itself, until the
//   first paint of the panel begins, that paint, and on to the focus.

#include "MainThreadStall.h"
#include "Paired.h"

#include "VornTrevani/IntelligencePanelViews/IntelligenceCardStackView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligencePanel.h"
#include "VornTrevani/IntelligencePanelViews/ToolStepCards.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace vorn;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

StackableView* stepCard(int i)
{
    auto* card = new IntelligenceRunQueryItemView(QStringLiteral("Sales"), QStringLiteral("Step %1 of the run").arg(i),
                                                  QStringLiteral("tablecells"), CardColor::blue);
    card->markRunning(QString());
    return card;
}

// One scripted run of 300 pushes on a new panel.
struct PushRun {
    double longestStallMs = 0;
    double earlyMs = 0; // the 3rd push, with its neighbours
    double lateMs = 0;  // the 300th
};

PushRun pushThreeHundredCards()
{
    IntelligencePanel panel;
    panel.setCompositing(false);
    panel.present();
    waitUntil([&] { return panel.isVisible(); });
    IntelligenceCardStackView* stack = panel.panelView()->cardStack();
    std::vector<double> pushMs(301, 0);
    int pushed = 0;
    QTimer script;
    script.setInterval(50); // 20 cards a second
    QObject::connect(&script, &QTimer::timeout, [&] {
        if (pushed == 300) {
            script.stop();
            return;
        }
        ++pushed;
        QElapsedTimer clock;
        clock.start();
        panel.panelView()->pushCard(stepCard(pushed));
        panel.panelView()->markFrontBusy();
        panel.repaint();
        pushMs[static_cast<size_t>(pushed)] = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    });
    script.start();
    PushRun run;
    run.longestStallMs = vornbench::longestStallMs([&] { return pushed < 300 || stack->activePushCount() > 0; });
    // The 3rd and the 300th push, each with the neighbours around it for a
    // steadier figure.
    run.earlyMs = median({pushMs[2], pushMs[3], pushMs[4]});
    run.lateMs = median({pushMs[298], pushMs[299], pushMs[300]});
    return run;
}

// A push takes well under a millisecond, so one run's two figures are a few
// samples of scheduling noise: the script runs five times, each on a new
// panel, and the ratio is the median of the runs' ratios.
void runPushes()
{
    constexpr int runs = 5;
    double longestStall = 0;
    std::vector<double> early, late, ratios;
    for (int i = 0; i < runs; ++i) {
        const PushRun run = pushThreeHundredCards();
        longestStall = std::max(longestStall, run.longestStallMs);
        early.push_back(run.earlyMs);
        late.push_back(run.lateMs);
        ratios.push_back(run.earlyMs > 0 ? run.lateMs / run.earlyMs : 0.0);
    }
    std::printf("300 cards pushed at 20 a second with the glow running, %d runs: longest main-thread stall %.1f ms (goal < 50 ms)\n",
                runs, longestStall);
    std::printf("push and paint: 3rd %.2f ms, 300th %.2f ms (medians of the runs), ratio %.2f [%.2f .. %.2f] (goal <= 1.2)\n",
                median(early), median(late), median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
}

// Marks when the panel's window starts and ends its first paint.
class PaintClock final : public QObject {
public:
    PaintClock(QWidget* window, const QElapsedTimer& clock)
        : m_window(window)
        , m_clock(clock)
    {
        qApp->installEventFilter(this);
    }
    ~PaintClock() override { qApp->removeEventFilter(this); }
    double firstPaintStart = -1;
    double lastPaintStart = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == m_window) {
            const double now = static_cast<double>(m_clock.nsecsElapsed()) / 1e6;
            if (firstPaintStart < 0)
                firstPaintStart = now;
            lastPaintStart = now;
        }
        return false;
    }

private:
    QWidget* m_window;
    const QElapsedTimer& m_clock;
};

void runShow(bool explain)
{
    std::vector<double> panelMs;
    std::vector<double> againMs;
    std::vector<double> plainMs;
    // Rounds in pairs (the panel's, then a plain window's): the median of
    // the pairs' ratios is steadier on a loaded machine than a ratio of
    // medians taken minutes apart.
    for (int round = 0; round < 21; ++round) {
        {
            IntelligencePanel panel;
            panel.setCompositing(qEnvironmentVariableIsSet("VORN_BENCH_COMPOSITING"));
            QElapsedTimer clock;
            clock.start();
            std::unique_ptr<PaintClock> paints = explain ? std::make_unique<PaintClock>(&panel, clock) : nullptr;
            panel.present();
            const double presented = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            waitUntil([&] { return panel.panelView()->inputView()->promptTextView()->hasFocus(); });
            panelMs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            if (paints)
                std::printf("  first show %d: present() %.2f ms, first paint begins at %.2f, the last at %.2f, focus at %.2f\n", round,
                    presented, paints->firstPaintStart, paints->lastPaintStart, panelMs.back());
            paints.reset();
            // Shown again after closing, as the shared panel is.
            panel.closePanel();
            QApplication::processEvents();
            clock.restart();
            panel.present();
            waitUntil([&] { return panel.panelView()->inputView()->promptTextView()->hasFocus(); });
            againMs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        }
        {
            QWidget plain;
            plain.resize(540, 741);
            QElapsedTimer clock;
            clock.start();
            plain.show();
            plain.activateWindow();
            waitUntil([&] { return plain.isActiveWindow(); });
            plainMs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        }
    }
    std::vector<double> firstRatios;
    std::vector<double> againRatios;
    for (size_t i = 0; i < plainMs.size(); ++i)
        if (plainMs[i] > 0) {
            firstRatios.push_back(panelMs[i] / plainMs[i]);
            againRatios.push_back(againMs[i] / plainMs[i]);
        }
    std::printf("show until the prompt has focus: first %.2f ms, again %.2f ms; a plain window until active: %.2f ms; "
                "paired ratios %.2f and %.2f (goal <= 2); the process's first show %.2f ms\n",
                median(panelMs), median(againMs), median(plainMs), median(firstRatios), median(againRatios), panelMs.front());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QByteArray only = qgetenv("VORN_BENCH_ONLY");
    if (only.isEmpty() || only == "push")
        runPushes();
    const bool explain = std::find_if(argv + 1, argv + argc, [](const char* a) { return std::strcmp(a, "--explain") == 0; }) != argv + argc;
    if (only.isEmpty() || only == "show")
        runShow(explain);
    std::printf("load: %s\n", vornbench::loadAverage().c_str());
    return 0;
}
