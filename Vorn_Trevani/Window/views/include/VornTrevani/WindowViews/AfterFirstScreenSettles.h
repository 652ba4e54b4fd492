#pragma once
// A wait for a window's first screen, for work that must not hold it up
// (the assistant's panel, the chart pages made ahead).

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace vorn {

// A first screen's `ready`: every frame of `document` has its rows (none
// loading); a project without frames only once no frame of a launch's data
// file is still to come (`pendingDataFiles`, when given, counts them).
// With `whileLoading`, a frame whose first rows are there counts while the
// rest of its preview is still read.
inline std::function<bool()> firstRowsShown(
    Document* document, std::shared_ptr<int> pendingDataFiles, bool whileLoading = false)
{
    return [document = QPointer<Document>(document), pending = std::move(pendingDataFiles), whileLoading] {
        if (!document)
            return true;
        if (document->frames().empty() && pending && *pending > 0)
            return false;
        for (const std::shared_ptr<DataFrame>& frame : document->frames()) {
            const FrameStatePtr state = frame ? frame->state() : nullptr;
            if (state && ((state->isLoadingPreview && !whileLoading) || (!state->preview && !state->arrowPreview)))
                return false;
        }
        return true;
    };
}

// Calls `then` once the first screen of `window` has settled: the window
// has painted, its frames' rows have arrived (`ready`) and it has gone
// `quiet` without painting; or, while it keeps painting (its columns'
// charts computing), `ready` alone from `soonest` after its first paint on.
// `latest` after the first paint, `then` runs whatever `ready` says (a frame
// that never loads). Watches paints of the window's own widgets only, and
// only until then.
class AfterFirstScreenSettles final : public QObject {
public:
    // `then` runs in a turn of `context`'s (gone with it); `abandoned` runs
    // instead when the window closes or goes before its first screen settled.
    AfterFirstScreenSettles(QWidget* window, QObject* context, std::function<bool()> ready, std::function<void()> then,
        std::function<void()> abandoned)
        : QObject(window)
        , m_window(window)
        , m_context(context)
        , m_ready(std::move(ready))
        , m_then(std::move(then))
        , m_abandoned(std::move(abandoned))
    {
        m_quiet.setSingleShot(true);
        m_quiet.setInterval(400);
        m_poll.setInterval(250);
        connect(&m_quiet, &QTimer::timeout, this, [this] {
            if (m_ready())
                finish();
        });
        connect(&m_poll, &QTimer::timeout, this, [this] {
            const qint64 since = m_sinceFirstPaint.elapsed();
            if (since >= latestMs || (since >= soonestMs && m_ready()))
                finish();
        });
        qApp->installEventFilter(this);
    }
    ~AfterFirstScreenSettles() override
    {
        qApp->removeEventFilter(this);
        if (!m_done && m_abandoned)
            m_abandoned();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Closed (hidden by the application, not minimised) before it
        // settled: a closed window is kept for a while, and the next
        // window's first screen is the one to wait for.
        if (watched == m_window && event->type() == QEvent::Hide && !event->spontaneous() && !m_done) {
            abandon();
            return false;
        }
        if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == m_window &&
            !m_done) {
            if (!m_poll.isActive()) {
                m_sinceFirstPaint.start();
                m_poll.start();
            }
            m_quiet.start();
        }
        return false;
    }

private:
    static constexpr qint64 soonestMs = 1500;
    static constexpr qint64 latestMs = 10000;

    void abandon()
    {
        m_done = true;
        m_quiet.stop();
        m_poll.stop();
        qApp->removeEventFilter(this);
        if (m_abandoned)
            m_abandoned();
        deleteLater();
    }

    void finish()
    {
        if (m_done)
            return;
        m_done = true;
        m_quiet.stop();
        m_poll.stop();
        qApp->removeEventFilter(this);
        // Not inside a timer of this object: `then` may take a while. In a
        // turn of the context's, which goes with what `then` refers to.
        if (m_context)
            QTimer::singleShot(0, m_context.data(), std::move(m_then));
        deleteLater();
    }

    QWidget* m_window;
    QPointer<QObject> m_context;
    std::function<bool()> m_ready;
    std::function<void()> m_then;
    std::function<void()> m_abandoned;
    QTimer m_quiet;
    QTimer m_poll;
    QElapsedTimer m_sinceFirstPaint;
    bool m_done = false;
};

} // namespace vorn
