/*
 * Reads the last private path remembered for a folder, offers it to a new scratch, then stores the
 * path that scratch really got.
 */
#include "ExportStaging.h"

namespace cvorn {

std::unique_ptr<ExportScratch> ExportStaging::scratchFor(const std::string& folder, const std::string& checkpointsFolder)
{
    std::string preferred;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [destination, path] : m_recent) {
            if (destination == folder) {
                preferred = path;
                break;
            }
        }
    }
    // Built with the mutex released, so one export's sweep and folder creation never hold up
    // another's lookup.
    auto scratch = std::make_unique<ExportScratch>(folder, checkpointsFolder, preferred);
    std::lock_guard lock(m_mutex);
    m_recent.remove_if([&](const auto& entry) { return entry.first == folder; });
    m_recent.emplace_front(folder, scratch->path());
    while (m_recent.size() > m_kept)
        m_recent.pop_back();
    return scratch;
}

} // namespace cvorn
