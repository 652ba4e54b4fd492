#pragma once
// Dispatch to the main thread (the thread of the QCoreApplication), where
// documents, managers and views live.

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

namespace vorn {

[[nodiscard]] bool isMainThread();

// Runs `work` on the main thread on a later pass of its event loop, also when
// called on the main thread (never synchronously). Callable from any thread.
// Without an application object the work is dropped with a warning.
void postToMain(std::function<void()> work);

// As above, but the work is dropped if `context` is destroyed first. The
// context must live on the main thread.
void postToMain(QObject* context, std::function<void()> work);

// A main-thread handler registered now and posted later, once what it waits
// for has happened (a work item ended, a group drained). With a context (a
// main-thread object; may be null) it does not run when the context was
// destroyed in between. Made and posted on any thread; posted at most once.
class MainThreadHandler {
public:
    MainThreadHandler(QObject* context, std::function<void()> handler);

    // Posts the handler to the main thread (never runs it synchronously).
    void post() &&;

private:
    bool m_hasContext = false;
    QPointer<QObject> m_context;
    std::function<void()> m_handler;
};

// The handlers waiting for one thing to happen. Not synchronised: the owner
// guards it with the mutex that guards what it waits for, adds a handler and
// takes them all under that lock, and posts what it took after unlocking.
class MainThreadHandlers {
public:
    MainThreadHandlers() = default;

    void add(MainThreadHandler handler) { m_handlers.push_back(std::move(handler)); }
    // Every handler added so far; this is empty afterwards.
    [[nodiscard]] MainThreadHandlers takeAll() { return MainThreadHandlers(std::exchange(m_handlers, {})); }
    // Posts every handler, in the order they were added.
    void post() &&;

private:
    explicit MainThreadHandlers(std::vector<MainThreadHandler> handlers)
        : m_handlers(std::move(handlers))
    {
    }

    std::vector<MainThreadHandler> m_handlers;
};

} // namespace vorn
