#pragma once
// The thread pool the application's background work runs on: engine
// queries, file reads, model calls.
//
// It is not Qt's global pool on purpose. Qt's raster engine splits a large
// smooth image scale over the global pool and waits for the pieces on the
// painting thread; with long queries filling that pool, a paint that scales
// an image waited for them to end (seconds, measured). Qt keeps the global
// pool for its own short work.
//
// Any thread.

class QThreadPool;

namespace vorn {

[[nodiscard]] QThreadPool& backgroundPool();

} // namespace vorn
