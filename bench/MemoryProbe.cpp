// vorn-bench-memory <held|streamed> <parquet file> <empty folder>
// Writes the checkpoint of a frame over the 10-million-row Parquet file and
// prints the process's peak resident memory. "streamed" is the checkpoint as
// the engine writes it (a COPY that streams the rows into the file); "held"
// is the way it was written before, kept by the prefetch cache: every row
// fetched into memory, then written (a preview of all rows cached on disk).

#include "VornCore/Preview/PreviewEngine.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include <sys/resource.h>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const std::string mode = argv[1];
    const std::string folder = argv[3];
    vorn::PreviewEngine engine(vorn::EngineCacheFolders::inside(folder));
    const auto frame = vorn::FlowDataFrame::make(vorn::Uuid::random(), "Sales",
        vorn::AnyFlowSource(vorn::LocalFlowSource(vorn::Uuid::random(), vorn::FileUrl(argv[2]))));
    const vorn::ExternalCredentials credentials;
    if (mode == "streamed") {
        engine.createCheckpoint(*frame, credentials);
    } else {
        engine.setDiskCaching(true);
        (void)engine.getPreviewAsArrow(*frame, credentials, std::numeric_limits<int32_t>::max(), true);
    }
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files += entry.path().extension() == ".parquet";
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "checkpoint of 10M rows, %s: peak resident memory %.0f MB (%zu Parquet file%s written)\n",
        mode.c_str(), double(usage.ru_maxrss) / 1024.0, files, files == 1 ? "" : "s");
    return files == 1 ? 0 : 1;
}
