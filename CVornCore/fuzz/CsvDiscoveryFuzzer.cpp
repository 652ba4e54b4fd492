// Any bytes as a CSV file run through discovery to its end: encoding
// detection, transcoding, DuckDB's sniffer and every attempt. Discovery must
// end in a result, never a crash or a hang.

#include "CVornCore/Readers/CCSVDiscoveryEngine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-csv-fuzz-XXXXXX").string();
        return std::string(::mkdtemp(pattern.data()));
    }();
    const std::string file = folder + "/input.csv";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    static const cvorn::CCSVDiscoveryEngine engine;
    const std::string handle = engine.beginCSVDiscovery(file);
    for (int step = 0; step < 64; ++step) {
        if (engine.stepCSVDiscovery(handle).done)
            break;
    }
    engine.endCSVDiscovery(handle);
    return 0;
}
