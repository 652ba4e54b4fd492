// The assistant panel, offscreen (see bench/README.md):
//
// - A scripted run pushes 300 tool-step cards, 20 a second, each marked busy
//   so a processing glow runs on the front card throughout: the main
//   thread's longest stall (goal < 50 ms), and the cost of the 300th push
//   against the 3rd (push and the next paint; goal ≤ 1.2 ×), since the
//   deck keeps every card and must touch only the ones it shows.
// - Showing the panel until its prompt has the keyboard focus, against
//   showing a plain QWidget window until it is active (goal ≤ 2 ×).

#include "MainThreadStall.h"
#include "Paired.h"

#include "VornTrevani/IntelligencePanelViews/IntelligenceCardStackView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligencePanel.h"
#include "VornTrevani/IntelligencePanelViews/ToolStepCards.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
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

void runPushes()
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
    const double stall = vornbench::longestStallMs([&] { return pushed < 300 || stack->activePushCount() > 0; });
    std::printf("300 cards pushed at 20 a second with the glow running: longest main-thread stall %.1f ms (goal < 50 ms)\n",
                stall);
    // The 3rd and the 300th push, each with the neighbours around it for a
    // steadier figure.
    const double early = median({pushMs[2], pushMs[3], pushMs[4]});
    const double late = median({pushMs[298], pushMs[299], pushMs[300]});
    std::printf("push and paint: 3rd %.2f ms, 300th %.2f ms, ratio %.2f (goal <= 1.2)\n", early, late,
                early > 0 ? late / early : 0.0);
}

void runShow()
{
    std::vector<double> panelMs;
    std::vector<double> againMs;
    std::vector<double> plainMs;
    for (int round = 0; round < 9; ++round) {
        {
            IntelligencePanel panel;
            panel.setCompositing(qEnvironmentVariableIsSet("VORN_BENCH_COMPOSITING"));
            QElapsedTimer clock;
            clock.start();
            panel.present();
            waitUntil([&] { return panel.panelView()->inputView()->promptTextView()->hasFocus(); });
            panelMs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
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
    const double ours = median(panelMs);
    const double again = median(againMs);
    const double theirs = median(plainMs);
    std::printf("show until the prompt has focus: first %.2f ms, again %.2f ms; a plain window until active: %.2f ms; "
                "ratios %.2f and %.2f (goal <= 2)\n",
                ours, again, theirs, theirs > 0 ? ours / theirs : 0.0, theirs > 0 ? again / theirs : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QByteArray only = qgetenv("VORN_BENCH_ONLY");
    if (only.isEmpty() || only == "push")
        runPushes();
    if (only.isEmpty() || only == "show")
        runShow();
    std::printf("load: %s\n", vornbench::loadAverage().c_str());
    return 0;
}
