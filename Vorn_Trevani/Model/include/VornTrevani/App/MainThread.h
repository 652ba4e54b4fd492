#pragma once
// Dispatch to the main thread (the thread of the QCoreApplication), where
// documents, managers and views live.

#include <QObject>

#include <functional>

namespace vorn {

[[nodiscard]] bool isMainThread();

// Runs `work` on the main thread on a later pass of its event loop, also when
// called on the main thread (never synchronously). Callable from any thread.
// Without an application object the work is dropped with a warning.
void postToMain(std::function<void()> work);

// As above, but the work is dropped if `context` is destroyed first. The
// context must live on the main thread.
void postToMain(QObject* context, std::function<void()> work);

} // namespace vorn
