#pragma once
// Discovering how to read a CSV or TSV file that failed to load, step by
// step so the user can watch and cancel: CSVDiscoveryEngine is the
// document's handle on the engine's discovery, CSVDiscoverySession one run
// over one file, CSVDiscoveryStep what each step() reports. A successful run
// ends with CSVSourceOption values for the frame's local source.
//
// Nothing here throws: a failed run ends in a `failure` result with the
// engine's code, message and one summary line per attempt. step() blocks
// its thread while the engine works (call it from a background queue, one
// loop per session); cancel() may come from any thread at any time.

#include "VornCore/Sources/CSVSourceOption.h"
#include "VornCore/Sources/FileUrl.h"

#include "CVornCore/Readers/CCSVDiscoveryEngine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorn {

enum class CSVDiscoveryPhase : int64_t {
    detectingEncoding = 0,
    sniffing = 1,
    tryingDelimiters = 2,
    tryingQuoting = 3,
    tryingHeaderSkip = 4,
    lenientFallback = 5,
    finalizing = 6,
};
// The case of 0 to 6; nothing for any other number.
std::optional<CSVDiscoveryPhase> csvDiscoveryPhaseFromRawValue(int64_t rawValue);

struct DiscoveredColumn {
    std::string name;
    std::string type; // the engine's text of the column's type
    friend bool operator==(const DiscoveredColumn&, const DiscoveredColumn&) = default;
};

struct CSVDiscoveryResult {
    struct Success {
        CSVSourceOption option;
        std::vector<DiscoveredColumn> columns;
        int64_t sampledRows;
    };
    struct Lenient {
        CSVSourceOption option;
        std::vector<DiscoveredColumn> columns;
        int64_t sampledRows;
        int64_t approxDroppedRows;
    };
    struct Failure {
        std::string errorCode;
        std::string message;
        std::vector<std::string> attemptSummaries;
    };
    struct Cancelled { };
    std::variant<Success, Lenient, Failure, Cancelled> value;
};

struct CSVDiscoveryStep {
    CSVDiscoveryPhase phase;
    std::string detail;
    double fraction;
    int64_t attemptIndex;
    int64_t attemptTotalEstimate;
    bool done;
    std::optional<CSVDiscoveryResult> result; // only when done

    // The engine's record, read as the engine's fields say: an unknown phase
    // code is `finalizing`; a result only when the done byte is 1, chosen by
    // the outcome kind (1 success, 2 lenient, 4 cancelled, else failure);
    // names and types paired up to the shorter list; texts as UTF-8 with
    // invalid bytes replaced.
    static CSVDiscoveryStep fromRecord(const cvorn::CCSVDiscoveryStep& record);
};

class CSVDiscoverySession;

class CSVDiscoveryEngine : public std::enable_shared_from_this<CSVDiscoveryEngine> {
public:
    CSVDiscoveryEngine() = default;
    // A new run over the file; the session keeps this engine alive.
    [[nodiscard]] std::shared_ptr<CSVDiscoverySession> makeDiscoverySession(const FileUrl& url);

    cvorn::CCSVDiscoveryEngine engine;
};

class CSVDiscoverySession {
public:
    CSVDiscoverySession(FileUrl url, std::shared_ptr<CSVDiscoveryEngine> engine, std::string handle);

    [[nodiscard]] const FileUrl& url() const noexcept { return m_url; }
    [[nodiscard]] const std::string& handle() const noexcept { return m_handle; }

    [[nodiscard]] CSVDiscoveryStep step();
    void cancel();
    // Ends the run in the engine, once; later calls do nothing.
    void finish();

private:
    FileUrl m_url;
    std::shared_ptr<CSVDiscoveryEngine> m_engine;
    std::string m_handle;
    bool m_ended = false;
};

} // namespace vorn
