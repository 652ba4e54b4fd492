#pragma once
// Descriptions remembered for every frame of the same content, across
// projects: a small SQLite database of its own, "DictionaryDefaults.sqlite"
// in the application's data folder ($XDG_DATA_HOME/vorn-trevani/), one row
// per remembered description keyed by the frame's content hash
// (FlowDataFrame::contentHash: its source and steps), kind ("frame" or
// "column") and column name ("" for the frame).
//
// - Saving (every change of a frame's dictionary once observing has
//   started): the store then holds, for that content hash, exactly the
//   frame's non-blank descriptions (parent chain included, the nearest
//   winning), text and author as they stand; a description cleared in the
//   dictionary loses its row.
// - Applying (a frame just made from a file or a source, never one read from
//   a project): each remembered description whose key the frame has no
//   non-blank description for is appended to the frame's dictionary (made
//   when it has none), or takes the place of the frame's blank entry of the
//   key, which would otherwise hide it; a column the frame does not have
//   still gets its entry. Descriptions the frame already has are never
//   overwritten, and nothing is announced.
//
// A store that cannot be opened is unavailable for the run: it remembers and
// applies nothing, and says why once through `report` (never the user).
//
// Main thread only. One per application (the composition owns it); the
// documents reach it through the manager its registration makes.

#include "VornTrevani/Dictionary/FrameDictionary.h"
#include "VornTrevani/Document/DocumentManager.h"
#include "VornTrevani/Platform/CrashReporting.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace vorn {

class DataFrame;

// One remembered description as stored. Kind and source are derived: the
// kind is frame only for rawKind exactly "frame"; the source only for a
// rawSource of "user" or "llm".
struct DictionaryDefaultRecord {
    enum class Kind { column, frame };

    int64_t contentHash = 0; // the frame's content hash, its bits as a signed integer
    std::optional<std::string> rawKind;
    std::optional<std::string> columnName;
    std::optional<std::string> text;
    std::optional<std::string> rawSource;
    std::optional<std::string> datasetName; // written, never read
    std::optional<double> updatedAt;        // seconds since 1970; written, never read

    [[nodiscard]] Kind kind() const { return rawKind == "frame" ? Kind::frame : Kind::column; }
    [[nodiscard]] std::optional<DescriptionSource> source() const
    {
        return rawSource ? descriptionSourceFromRawValue(*rawSource) : std::nullopt;
    }
};

class DictionaryDefaultsStore {
public:
    static constexpr const char* fileName = "DictionaryDefaults.sqlite";
    static constexpr const char* managerKey = "dictionaryDefaults";

    // $XDG_DATA_HOME/vorn-trevani/DictionaryDefaults.sqlite.
    [[nodiscard]] static QString defaultPath();

    // Opens (making the folder and the file as needed) the store at `path`,
    // or in memory only when `path` is empty. Check isAvailable().
    explicit DictionaryDefaultsStore(const QString& path, ReportMessage report = {});
    ~DictionaryDefaultsStore();
    DictionaryDefaultsStore(const DictionaryDefaultsStore&) = delete;
    DictionaryDefaultsStore& operator=(const DictionaryDefaultsStore&) = delete;

    [[nodiscard]] bool isAvailable() const noexcept { return m_database != nullptr; }

    // From now on a change of any frame's dictionary in a document made with
    // managerType() is remembered; a second call does nothing.
    void startObserving() { m_observing = true; }
    [[nodiscard]] bool isObserving() const noexcept { return m_observing; }

    // Remembers the frame's dictionary (while observing; a frame without a
    // dictionary changes nothing).
    void frameDictionaryDidChange(const DataFrame& frame);

    void applyDefaults(DataFrame& frame);
    void saveEntries(const FrameDictionary& dictionary, uint64_t contentHash, const std::string& datasetName);
    // Every record of the hash, in the store's order.
    [[nodiscard]] std::vector<DictionaryDefaultRecord> records(uint64_t contentHash) const;

    // The registration of the per-document manager that tells this store of
    // the document's dictionary changes (never stored). The store must
    // outlive the documents made with it.
    [[nodiscard]] DocumentManagerType managerType();

private:
    void report(const QString& problem) const;

    sqlite3* m_database = nullptr;
    ReportMessage m_report;
    bool m_observing = false;
};

} // namespace vorn
