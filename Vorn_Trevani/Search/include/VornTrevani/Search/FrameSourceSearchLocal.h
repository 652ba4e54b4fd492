#pragma once
// Open Quickly's scope over the user's data files, data folders and
// projects, as the file index keeps them (LocalFileMonitor's rows in the
// accounts store): a snapshot of the rows read when the index is built, in
// an n-gram index over the names (grams of 3, queries of 2 characters or
// more, at most 100 answers of the 300 best candidates).
//
// A typed path or S3 link is answered directly, without the index:
// - a text beginning with "/", "./", "~/" or "file:///" names a file or
//   folder; when it exists it is the one answer (whatever its kind), weighing
//   more than any fuzzy match; when it does not, the first entry of its folder
//   (by name) that begins with the typed last part is offered, and failing
//   that the index answers. "~/" is the home folder; "./" the process's
//   current folder.
// - a text beginning with "s3://", "s3a://", "s3n://" or "s3d://" is an S3
//   link: "s3://bucket/key" is answered by the same path in the mounted S3
//   folder when it exists there; every other link, or no S3 folder, answers
//   nothing at all.
//
// Threads: buildIndex and clearIndex on any thread (builds are the search's
// build queue); search on any thread, side by side with other searches.

#include "VornTrevani/Search/NGramIndex.h"
#include "VornTrevani/Search/OpenQuicklyResults.h"

#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace vorn {

// One row of the file index.
struct LocalSourceRow {
    QString name;
    QString path;
    bool isFolder = false;
    std::optional<double> size;
};

struct LocalSearchEnvironment {
    // The file index's rows; none, with the problem, when they cannot be
    // read. Called on the build queue.
    std::function<std::optional<std::vector<LocalSourceRow>>(QString* problem)> fetchRows;
    // The mounted S3 folder's path; none while nothing is mounted.
    std::function<std::optional<QString>()> s3Folder;
    // The home folder ("~/"); QDir::homePath() when empty.
    QString homePath;
    // Unexpected failures, for the crash reports (may be empty).
    std::function<void(const QString&)> report;
};

class FrameSourceSearchLocal {
public:
    static constexpr size_t limit = 100;

    explicit FrameSourceSearchLocal(LocalSearchEnvironment environment);

    // Reads the rows and indexes them; a failed read keeps what was indexed.
    void buildIndex();
    void clearIndex();
    [[nodiscard]] bool isIndexBuilt() const noexcept { return m_built; }
    [[nodiscard]] size_t itemCount() const { return m_index.itemCount(); }
    [[nodiscard]] size_t gramCount() const { return m_index.gramCount(); }

    [[nodiscard]] std::vector<OQSearchResultItem> search(const QString& query) const;

    // The direct answer for a typed path or link, or none (then the index
    // is searched); an S3 link without counterpart answers an empty list.
    [[nodiscard]] std::optional<std::vector<OQSearchResultItem>> directAnswer(const QString& query) const;

private:
    [[nodiscard]] std::optional<OQSearchResultItem> pathAnswer(const QString& path, const QString& typedLast) const;

    LocalSearchEnvironment m_environment;
    ConcurrentNGramIndex<OpenQuicklyLocalSearchResult> m_index{3, 2};
    std::atomic<bool> m_built{false};
};

// The direct hit for an existing file or folder: its last path component as
// the name, the largest weight, `typedLength` characters matched.
[[nodiscard]] OQSearchResultItem directLocalResult(const QString& path, bool isFolder, qsizetype typedLength);

} // namespace vorn
