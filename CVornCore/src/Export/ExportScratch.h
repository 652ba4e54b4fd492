#pragma once
// The private folder a local export writes in, beside its destination, and
// the sweep that removes those a killed export left (private to the engine).
//
// The folder is a PrivateFolder named ".vorn-export-XXXXXX": while the export
// runs it is locked, so no sweep of this process or another touches it. A
// killed export cannot remove its folder; two things find it later:
// - every export first sweeps its destination's folder;
// - a record of each running export is kept in the engine's checkpoints
//   folder ("exports-in-progress/", a link to the export's folder, removed
//   when the export ends), and removeAbandonedExports, run when the
//   application starts, sweeps the folders the records of killed exports
//   name.
// Only folders that are abandoned by PrivateFolder's exact rules are removed.

#include "Readers/PrivateFolder.h"

#include <string>

namespace cvorn {

class ExportScratch {
public:
    // Sweeps `folder`, then makes the export's private folder in it and, with
    // a `checkpointsFolder`, records it there. Throws EngineFailure
    // (error.file.write_failed) when the folder cannot be made; a record that
    // cannot be written only loses the later sweep.
    ExportScratch(const std::string& folder, const std::string& checkpointsFolder);
    // The same at `preferred` (an earlier export's folder, gone now) when it
    // can be made there (PrivateFolder).
    ExportScratch(const std::string& folder, const std::string& checkpointsFolder, const std::string& preferred);
    ~ExportScratch();
    ExportScratch(const ExportScratch&) = delete;
    ExportScratch& operator=(const ExportScratch&) = delete;

    [[nodiscard]] const std::string& path() const noexcept { return m_folder.path(); }

    static constexpr const char* prefix = ".vorn-export-";

private:
    PrivateFolder m_folder;
    std::string m_record;
};

// Removes the folders that the records in `checkpointsFolder` name and that
// are abandoned, and the records of folders that are gone; records of running
// exports stay. Returns how many folders were removed. Never throws.
size_t removeAbandonedExports(const std::string& checkpointsFolder);

} // namespace cvorn
