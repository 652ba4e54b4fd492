#pragma once
// Works out how to read a CSV file that does not read with the options at
// hand, one step at a time so the user can watch and cancel.
//
// A run (a "discovery") detects the text encoding (a byte order mark, UTF-8,
// UTF-16, else Windows-1252 or Latin-1; anything but UTF-8 is read through a
// UTF-8 copy made with ICU), asks DuckDB's sniffer, then tries delimiters,
// quoting and header lines to skip, each attempt a strict read of the whole
// file, and as a last resort reads leniently, dropping the rows it cannot
// parse and counting them. Every step() does one of these and reports it.
//
// The file is outside input: the run reads it on a private database that
// can read that file (or its copy) and nothing else.
//
// Threads: one loop calls step() for a run; cancel() may come from any
// thread at any time, also while a step runs (it interrupts the step's
// query), and for a run that ended or never was (then it does nothing).

#include "CVornCore/Records/CCSVSourceOption.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace cvorn {

// What one step did, and at the end the run's outcome.
struct CCSVDiscoveryStep {
    // 0 detecting the encoding, 1 sniffing, 2 trying delimiters, 3 trying
    // quoting, 4 trying header lines to skip, 5 the lenient read, 6 finalizing.
    int32_t phaseCode = 0;
    std::string detail;
    double fraction = 0;
    int32_t attemptIndex = 0;
    int32_t attemptTotalEstimate = 0;
    uint8_t done = 0;
    // When done: 1 success, 2 lenient, 3 failure, 4 cancelled.
    int32_t outcomeKind = 0;
    // The options found (success, lenient): the reading fields, delimiter
    // to max line size; `discovered` and `lenient` are the reader's to set.
    CCSVSourceOption option;
    std::vector<std::string> columnNames;
    std::vector<std::string> columnTypes;
    int64_t sampledRows = 0;       // the rows the final read read
    int64_t approxDroppedRows = 0; // lenient: the file's data lines it did not read
    // Failure.
    std::string errorCode;
    std::string message;
    std::vector<std::string> attemptSummaries;
};

class CCSVDiscoveryEngine {
public:
    CCSVDiscoveryEngine();
    ~CCSVDiscoveryEngine();

    // A new run over the file at `path`; returns its handle. Does no work yet.
    [[nodiscard]] std::string beginCSVDiscovery(const std::string& path) const;
    // Does the next piece of work and reports it; after the last, `done`
    // with the outcome. An unknown handle gives a failed, finished step.
    [[nodiscard]] CCSVDiscoveryStep stepCSVDiscovery(const std::string& handle) const;
    void cancelCSVDiscovery(const std::string& handle) const;
    // Ends the run and frees what it holds (its private copy included).
    void endCSVDiscovery(const std::string& handle) const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace cvorn
