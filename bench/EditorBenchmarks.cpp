// The code editor under a long query, painted offscreen (`make bench-editor`):
//
//   Keystroke/Editor     one key typed into a 5,000-line query with 500 frame
//                        pills and 200 diagnostics: the edit, the pills'
//                        index, the colours, the raw text for the host, the
//                        badges placed, and the text view repainted at once;
//   Keystroke/PlainText  the same key in a bare QPlainTextEdit holding the same
//                        text, repainted the same way;
//   Repaint/…            the same text views' whole text area repainted
//                        without an edit: what drawing every line in view
//                        costs (a window's repaint leaves the text area
//                        alone: its backing store content is still good);
//   RefilterValues       the completion list refiltered over 50,000 values of
//                        a column (prefix search, what a keystroke inside a
//                        literal costs), with the list shown.
//
// Goals: the editor's keystroke at most 3× the plain one and under 16 ms; a
// refilter under 16 ms. Each iteration types a digit and deletes it again on
// the next, so the text stays the same; the time is the median of the
// iterations (wall time) and the longest is kept as a counter.
//
// The keystrokes also report where their time goes and what they repaint:
// key_ms (the key events: the edit, its colours, pills and badges) and
// paint_ms (the window's repaint after it), paints (paint events per
// keystroke, every widget) and exposed_kpx (thousands of pixels those paint
// events exposed). VORN_BENCH_PAINTS=1 lists each widget's paints and their
// rectangles on stderr.

#include "VornEditor/Completion/CompletionEntities.h"
#include "VornEditor/Views/AutocompletePanel.h"
#include "VornEditor/Views/PillTextView.h"
#include "VornEditor/Views/VornEditorView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace vorn::editor;

constexpr int lineCount = 5000;
constexpr int pillCount = 500;
constexpr int diagnosticCount = 200;
constexpr int valueCount = 50000;
constexpr double frameBudgetMs = 16.0;

// Ten lines per pill: a query as long as a generated report's.
QString longQuery()
{
    QString text;
    for (int line = 0; line < lineCount; ++line) {
        if (line % (lineCount / pillCount) == 0)
            text += QStringLiteral("SELECT carrier, count(*) AS n FROM frame_reference('F%1') -- part %1\n").arg(line);
        else
            text += QStringLiteral("  WHERE delay > %1 AND origin = 'O''Hare' AND split(route, '-') IS NOT NULL\n").arg(line);
    }
    return text;
}

struct Scene {
    std::unique_ptr<VornEditorView> editor;
    std::unique_ptr<QPlainTextEdit> plain;

    Scene()
    {
        const QString text = longQuery();
        editor = std::make_unique<VornEditorView>(text, VornEditorTheme::lightTheme(), VornEditorLanguage::exampleVornSQL());
        editor->resize(1000, 800);
        editor->show();
        QApplication::processEvents();
        FrameNameLookup names;
        for (int i = 0; i < lineCount; i += lineCount / pillCount)
            names.insert(QStringLiteral("F%1").arg(i), QStringLiteral("Flights %1").arg(i));
        editor->setFrameNameLookup(names);
        const QString raw = editor->rawText();
        std::vector<VornEditorDiagnostic> diagnostics;
        qsizetype from = 0;
        for (int i = 0; i < diagnosticCount; ++i) {
            const qsizetype at = raw.indexOf(QStringLiteral("delay"), from);
            diagnostics.push_back({{at, 5}, i % 3 == 0 ? DiagnosticSeverity::error : DiagnosticSeverity::warning,
                QStringLiteral("Referenced column \"delay\" not found"), std::nullopt});
            from = at + raw.size() / diagnosticCount;
        }
        editor->updateDiagnostics(std::move(diagnostics));

        plain = std::make_unique<QPlainTextEdit>();
        plain->setLineWrapMode(QPlainTextEdit::NoWrap);
        plain->setFont(editor->textView()->font());
        plain->setPlainText(raw);
        plain->resize(1000, 800);
        plain->show();
        QApplication::processEvents();
        // The caret after «delay > » on a line near the top of the view.
        placeCaret(*editor->textView());
        placeCaret(*plain);
        QApplication::processEvents();
    }

    static void placeCaret(QPlainTextEdit& view)
    {
        const QTextBlock block = view.document()->findBlockByNumber(12);
        QTextCursor cursor(block);
        cursor.setPosition(block.position() + int(block.text().indexOf(QStringLiteral("> ")) + 2));
        view.setTextCursor(cursor);
        view.setFocus();
    }
};

std::unique_ptr<Scene> g_scene;

Scene& scene()
{
    if (!g_scene)
        g_scene = std::make_unique<Scene>();
    return *g_scene;
}

// What the keystrokes of one run cost, phase by phase, and what they
// repainted (an application-wide event filter sees every widget's paint).
class KeystrokeProbe : public QObject {
public:
    KeystrokeProbe() { qApp->installEventFilter(this); }
    ~KeystrokeProbe() override { qApp->removeEventFilter(this); }
    KeystrokeProbe(const KeystrokeProbe&) = delete;
    KeystrokeProbe& operator=(const KeystrokeProbe&) = delete;

    double keyMs = 0;
    double paintMs = 0;
    int64_t paints = 0;
    int64_t exposedPixels = 0;
    std::map<std::string, int64_t> byWidget; // "parent/widget w×h" → paints

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        const QRegion& region = static_cast<QPaintEvent*>(event)->region();
        ++paints;
        for (const QRect& rect : region)
            exposedPixels += int64_t(rect.width()) * rect.height();
        if (m_listWidgets) {
            const QRect bounds = region.boundingRect();
            std::string name = watched->metaObject()->className();
            if (watched->parent())
                name = std::string(watched->parent()->metaObject()->className()) + "/" + name;
            ++byWidget[name + " " + std::to_string(bounds.width()) + "x" + std::to_string(bounds.height())];
        }
        return false;
    }

    void report(benchmark::State& state, int64_t keystrokes) const
    {
        const double n = double(std::max<int64_t>(keystrokes, 1));
        state.counters["key_ms"] = keyMs / n;
        state.counters["paint_ms"] = paintMs / n;
        state.counters["paints"] = double(paints) / n;
        state.counters["exposed_kpx"] = double(exposedPixels) / n / 1000;
        for (const auto& [widget, count] : byWidget)
            std::fprintf(stderr, "  %s: %lld paints\n", widget.c_str(), static_cast<long long>(count));
    }

private:
    bool m_listWidgets = std::getenv("VORN_BENCH_PAINTS") != nullptr;
};

// Types a digit (even iterations) or deletes it (odd), then repaints the
// view's window at once.
double keystroke(QPlainTextEdit& view, int64_t iteration, KeystrokeProbe& probe)
{
    const bool typing = iteration % 2 == 0;
    const auto start = std::chrono::steady_clock::now();
    QKeyEvent press(QEvent::KeyPress, typing ? Qt::Key_7 : Qt::Key_Backspace, Qt::NoModifier,
        typing ? QStringLiteral("7") : QString());
    QApplication::sendEvent(&view, &press);
    QKeyEvent release(QEvent::KeyRelease, typing ? Qt::Key_7 : Qt::Key_Backspace, Qt::NoModifier,
        typing ? QStringLiteral("7") : QString());
    QApplication::sendEvent(&view, &release);
    const auto typed = std::chrono::steady_clock::now();
    view.window()->repaint();
    const auto painted = std::chrono::steady_clock::now();
    probe.keyMs += std::chrono::duration<double, std::milli>(typed - start).count();
    probe.paintMs += std::chrono::duration<double, std::milli>(painted - typed).count();
    return std::chrono::duration<double, std::milli>(painted - start).count();
}

void recordFrames(benchmark::State& state, const std::function<double(int64_t)>& frame)
{
    double longest = 0;
    int64_t over = 0;
    int64_t i = 0;
    for (auto _ : state) {
        const double ms = frame(i++);
        state.SetIterationTime(ms / 1000.0);
        longest = std::max(longest, ms);
        over += ms > frameBudgetMs ? 1 : 0;
    }
    state.counters["longest_ms"] = longest;
    state.counters["over_16ms"] = double(over);
}

void recordKeystrokes(benchmark::State& state, QPlainTextEdit& view)
{
    KeystrokeProbe probe;
    int64_t keystrokes = 0;
    recordFrames(state, [&](int64_t i) {
        ++keystrokes;
        return keystroke(view, i, probe);
    });
    probe.report(state, keystrokes);
}

void KeystrokeEditor(benchmark::State& state)
{
    recordKeystrokes(state, *scene().editor->textView());
}

void KeystrokePlainText(benchmark::State& state)
{
    recordKeystrokes(state, *scene().plain);
}

// The text area repainted whole with no edit: what drawing the text costs by
// itself.
double repaintOnly(QPlainTextEdit& view)
{
    const auto start = std::chrono::steady_clock::now();
    view.viewport()->repaint();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void RepaintEditor(benchmark::State& state)
{
    PillTextView& view = *scene().editor->textView();
    recordFrames(state, [&](int64_t) { return repaintOnly(view); });
}

void RepaintPlainText(benchmark::State& state)
{
    QPlainTextEdit& view = *scene().plain;
    recordFrames(state, [&](int64_t) { return repaintOnly(view); });
}

void RefilterValues(benchmark::State& state)
{
    std::vector<ColumnValueEntity> values;
    values.reserve(valueCount);
    for (int i = 0; i < valueCount; ++i)
        values.push_back({QStringLiteral("Customer %1 of region %2").arg(i).arg(i % 97), QStringLiteral("customer"),
            int64_t(valueCount - i), ColumnValueEntity::ValueType::string});
    const std::vector<CompletionItem> items = valueCompletionItems(values);
    AutocompletePanelView list(AutocompletePanelTheme::light, DetailPosition::bottom, VornEditorTheme::lightTheme());
    list.usePrefixSearch = true;
    list.show();
    // What typing inside a literal asks for, a character at a time.
    const QStringList queries = {QStringLiteral("C"), QStringLiteral("Cu"), QStringLiteral("Customer 4"),
        QStringLiteral("Customer 49"), QStringLiteral("region 9"), QStringLiteral("zzz")};
    recordFrames(state, [&](int64_t i) {
        const auto start = std::chrono::steady_clock::now();
        list.updateSuggestions(items, queries[int(i % queries.size())]);
        list.repaint();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    });
}

BENCHMARK(KeystrokeEditor)->Name("Keystroke/Editor")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400)->Repetitions(3);
BENCHMARK(KeystrokePlainText)->Name("Keystroke/PlainText")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400)->Repetitions(3);
BENCHMARK(RepaintEditor)->Name("Repaint/Editor")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(RepaintPlainText)->Name("Repaint/PlainText")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(RefilterValues)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120)->Repetitions(3);

// The console report, then the goals from the medians.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double editor = m_medians["Keystroke/Editor"];
        const double plain = m_medians["Keystroke/PlainText"];
        const double refilter = m_medians["RefilterValues"];
        std::printf("\nGoals (median real time):\n");
        std::printf("  keystroke, editor vs plain text        %8.3f ms vs %8.3f ms   ratio %.2fx   goal <= 3x and < 16 ms: %s\n",
            editor, plain, plain > 0 ? editor / plain : 0.0,
            plain > 0 && editor / plain <= 3 && editor < frameBudgetMs ? "met" : "MISSED");
        std::printf("  refilter 50,000 values                 %8.3f ms                            goal < 16 ms: %s\n",
            refilter, refilter < frameBudgetMs ? "met" : "MISSED");
        std::fflush(stdout);
    }

private:
    std::map<std::string, double> m_medians;
};

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_scene.reset();
    return 0;
}
