#include "VornCore/Frame/FlowDataFrame.h"

#include "VornCore/Sources/LocalFlowSource.h"

#include <filesystem>

namespace vorn {

namespace {

// The sample data a placeholder frame shows. Looked up beside the executable
// (share/ of an installed tree, or the resources folder of the build).
std::filesystem::path findSampleData()
{
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const auto dir = executable.parent_path();
        for (const auto& candidate : {dir / "resources" / "airline_passenger_dirty.parquet",
                 dir / ".." / "share" / "vorn-trevani" / "airline_passenger_dirty.parquet"}) {
            if (std::filesystem::is_regular_file(candidate, error))
                return std::filesystem::weakly_canonical(candidate, error);
        }
    }
    return "/tmp/my_fake_data";
}

// Looked up once per run: every decoded dynamic frame makes a placeholder,
// and the executable's neighbourhood does not change while it runs.
const std::string& sampleDataLocation()
{
    static const std::string location = findSampleData().string();
    return location;
}

} // namespace

FlowDataFramePtr FlowDataFrame::empty()
{
    LocalFlowSource local(Uuid::random(), FileUrl(sampleDataLocation()), std::nullopt);
    AnyFlowSource source(local);
    std::string name = source.title() + " Flow";
    return make(Uuid::random(), std::move(name), std::move(source), {});
}

}
