#include "ExportScratch.h"

#include "CVornCore/Hashing/StableHash.h"

#include <filesystem>

#include <sys/stat.h>

namespace cvorn {

namespace {

namespace fs = std::filesystem;

// Inside the checkpoints folder: one link per running export, named after
// the folder it leads to.
constexpr const char* recordsFolder = "exports-in-progress";

std::string recordFor(const std::string& checkpointsFolder, const std::string& scratch)
{
    return (fs::path(checkpointsFolder) / recordsFolder / stablehash::hex16(stablehash::text(scratch))).string();
}

// `folder`, once the export folders left there by killed exports are gone.
const std::string& swept(const std::string& folder)
{
    (void)PrivateFolder::removeAbandoned(folder, ExportScratch::prefix);
    return folder;
}

} // namespace

ExportScratch::ExportScratch(const std::string& folder, const std::string& checkpointsFolder)
    : ExportScratch(folder, checkpointsFolder, std::string())
{
}

ExportScratch::ExportScratch(const std::string& folder, const std::string& checkpointsFolder, const std::string& preferred)
    : m_folder(swept(folder), prefix, preferred)
{
    if (checkpointsFolder.empty())
        return;
    std::error_code error;
    const fs::path records = fs::path(checkpointsFolder) / recordsFolder;
    fs::create_directory(records, error);
    const std::string record = recordFor(checkpointsFolder, m_folder.path());
    fs::create_symlink(m_folder.path(), record, error);
    if (!error)
        m_record = record;
}

ExportScratch::~ExportScratch()
{
    if (!m_record.empty()) {
        std::error_code ignored;
        fs::remove(m_record, ignored);
    }
}

size_t removeAbandonedExports(const std::string& checkpointsFolder)
{
    if (checkpointsFolder.empty())
        return 0;
    size_t removed = 0;
    std::error_code error;
    fs::directory_iterator records(fs::path(checkpointsFolder) / recordsFolder, error);
    if (error)
        return 0;
    for (const fs::directory_entry& record : records) {
        if (!record.is_symlink(error))
            continue;
        const std::string scratch = fs::read_symlink(record.path(), error).string();
        if (error)
            continue;
        if (PrivateFolder::removeIfAbandoned(scratch, ExportScratch::prefix))
            ++removed;
        // A record stays only while its folder is there (a running export's);
        // a link of another name is none of ours.
        struct ::stat status {};
        if (::lstat(scratch.c_str(), &status) != 0 || record.path() != fs::path(recordFor(checkpointsFolder, scratch)))
            fs::remove(record.path(), error);
    }
    return removed;
}

} // namespace cvorn
