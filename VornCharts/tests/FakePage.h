#pragma once
// A chart page that answers nothing by itself: the core's scripts queue up
// and a test answers each as the page would (or as a broken page would).

#include "VornCharts/ChartViewCore.h"

#include <deque>

namespace vorn::charts::testing {

struct FakePage {
    struct Call {
        QString script;
        ChartViewCore::EvaluationCompletion completion;
    };
    std::deque<Call> calls;
    QStringList lines;

    void attach(ChartViewCore& core)
    {
        core.setJavaScriptEvaluator([this](const QString& script, ChartViewCore::EvaluationCompletion completion) {
            calls.push_back({script, std::move(completion)});
        });
        core.setLineSink([this](const QString& line) { lines.append(line); });
    }
    // Answers the oldest call with `value` (or an evaluation error).
    QString answer(const QVariant& value, const std::optional<QString>& error = std::nullopt)
    {
        Call call = std::move(calls.front());
        calls.pop_front();
        call.completion(value, error);
        return call.script;
    }
    // Brings the core to a loaded page with a ready bridge.
    void makeReady(ChartViewCore& core, QSizeF size = {400, 300})
    {
        core.setSize(size);
        core.navigationFinished(true, {});
        answer(true); // the readiness check
        core.layout();
    }
    QStringList scripts() const
    {
        QStringList out;
        for (const auto& call : calls)
            out.append(call.script);
        return out;
    }
};

} // namespace vorn::charts::testing
