#pragma once
// The names of the private folders exports write in, remembered from one
// export to the next into the same folder (private to the engine).
//
// An export's database may write only inside its private folder, and a
// database is costly to open and to close (QueryDatabases: a third of a
// second each after a large query). The next export into the same folder
// makes its private folder again under the name the last one had, when
// nothing stands there, and so reuses the database kept for it; an export
// running there meanwhile, or anything else of that name, gives the export a
// new name (and a new database). The folder itself goes with each export,
// as ExportScratch's always does. The names of the last `kept` folders are
// remembered (as many as the databases kept for exports).
//
// Thread-safe.

#include "ExportScratch.h"

#include <list>
#include <memory>
#include <mutex>
#include <string>

namespace cvorn {

class ExportStaging {
public:
    explicit ExportStaging(size_t kept = 2)
        : m_kept(kept)
    {
    }

    // The private folder of an export into `folder`. Throws EngineFailure as
    // ExportScratch does.
    [[nodiscard]] std::unique_ptr<ExportScratch> scratchFor(const std::string& folder, const std::string& checkpointsFolder);

private:
    size_t m_kept;
    std::mutex m_mutex;
    // Destination folder, the last private folder's path; newest first.
    std::list<std::pair<std::string, std::string>> m_recent;
};

} // namespace cvorn
