/*
 * Answers a query either straight from the file system or from an index of local files. search
 * first asks directAnswer, which handles typed paths, file URLs and S3 URLs; when that reaches no
 * verdict, the query goes to the index. buildIndex fills the index from the rows that
 * m_environment.fetchRows supplies. Direct results carry the highest possible weight and mark what
 * was typed at the start of the name.
 */
#include "VornTrevani/Search/FrameSourceSearchLocal.h"

#include "SearchLogging.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace vorn {

namespace {

bool startsWithAny(const QString& text, std::initializer_list<const char*> prefixes)
{
    for (const char* prefix : prefixes)
        if (text.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

QString lastComponent(const QString& path)
{
    // "/data/raw/" gives "raw". The size check keeps a lone "/" from being chopped away, and its
    // last component is then empty.
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    return trimmed.section(QLatin1Char('/'), -1);
}

} // namespace

OQSearchResultItem directLocalResult(const QString& path, bool isFolder, qsizetype typedLength)
{
    OpenQuicklyLocalSearchResult result
        = OpenQuicklyLocalSearchResult::fromRow(lastComponent(path), path, isFolder, std::nullopt);
    // The matched range starts at 0 and is as long as the typed last part: "/data/sal" answered by
    // "/data/sales.csv" marks the 3 characters "sal".
    FuzzySearchMatchResult match{std::numeric_limits<int64_t>::max(), {{0, int64_t(typedLength)}}};
    return {std::move(result), std::move(match)};
}

FrameSourceSearchLocal::FrameSourceSearchLocal(LocalSearchEnvironment environment)
    : m_environment(std::move(environment))
{
    if (m_environment.homePath.isEmpty())
        m_environment.homePath = QDir::homePath();
}

void FrameSourceSearchLocal::buildIndex()
{
    QElapsedTimer timer;
    timer.start();
    QString problem;
    std::optional<std::vector<LocalSourceRow>> rows;
    if (m_environment.fetchRows)
        rows = m_environment.fetchRows(&problem);
    else
        rows.emplace();
    // A failed read leaves the present index and m_built untouched.
    if (!rows) {
        if (m_environment.report)
            m_environment.report(QStringLiteral("The local file index could not be read: ") + problem);
        return;
    }
    std::vector<OpenQuicklyLocalSearchResult> items;
    items.reserve(rows->size());
    for (const LocalSourceRow& row : *rows)
        items.push_back(OpenQuicklyLocalSearchResult::fromRow(row.name, row.path, row.isFolder, row.size));
    const size_t count = items.size();
    m_index.build(std::move(items));
    m_built = true;
    qCDebug(lcSearch).nospace() << "Built search index for " << count << " items in " << timer.elapsed()
                                << " ms; index contains " << m_index.gramCount() << " unique n-grams";
}

void FrameSourceSearchLocal::clearIndex()
{
    m_index.clear();
    m_built = false;
}

std::optional<OQSearchResultItem> FrameSourceSearchLocal::pathAnswer(const QString& path, const QString& typedLast) const
{
    // A relative path such as "./a.csv" is resolved against the working directory of the process.
    const QFileInfo info(path);
    if (info.exists())
        return directLocalResult(info.absoluteFilePath(), info.isDir(), characterCount(typedLast));
    // Not there (yet): an entry of its folder that begins as typed, if the
    // folder can be listed.
    const QDir folder = info.absoluteDir();
    if (!folder.exists()) {
        if (m_environment.report)
            m_environment.report(QStringLiteral("A typed folder could not be listed"));
        return std::nullopt;
    }
    // Sorted by name regardless of case, so the first entry that fits is the first in the
    // alphabet: "sal" picks "Sales.csv" before "salt.csv".
    const QFileInfoList entries = folder.entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries)
        if (!typedLast.isEmpty() && entry.fileName().startsWith(typedLast, Qt::CaseInsensitive))
            return directLocalResult(entry.absoluteFilePath(), entry.isDir(), characterCount(typedLast));
    return std::nullopt;
}

std::optional<std::vector<OQSearchResultItem>> FrameSourceSearchLocal::directAnswer(const QString& query) const
{
    // The result has three meanings: no value sends the query on to the index, an empty list ends
    // the search with no results, and a list of one is the answer. The lowered text serves to
    // recognise prefixes; paths are taken from the query as typed, since their case can matter.
    const QString lowered = query.toLower();
    if (startsWithAny(lowered, {"/", "./", "~/", "file:///"})) {
        QString path;
        if (lowered.startsWith(QLatin1String("file:///"))) {
            const QUrl url(query, QUrl::StrictMode);
            if (!url.isValid() || !url.isLocalFile())
                return std::nullopt;
            path = url.toLocalFile();
        } else if (query.startsWith(QLatin1String("~/"))) {
            // The two characters "~/" are cut off and the rest is put below the home folder.
            path = QDir(m_environment.homePath).filePath(query.mid(2));
        } else {
            path = query;
        }
        if (path.isEmpty())
            return std::nullopt;
        if (std::optional<OQSearchResultItem> answer = pathAnswer(path, lastComponent(path)))
            return std::vector<OQSearchResultItem>{std::move(*answer)};
        return std::nullopt;
    }
    if (startsWithAny(lowered, {"s3://", "s3a://", "s3n://", "s3d://"})) {
        const QUrl url(query, QUrl::StrictMode);
        if (!url.isValid())
            return std::nullopt;
        std::vector<OQSearchResultItem> answer;
        // The prefixes s3a, s3n and s3d end here with an empty answer, so such URLs are not
        // searched as text in the index.
        if (url.scheme() != u"s3" || url.host().isEmpty() || !m_environment.s3Folder)
            return answer;
        const std::optional<QString> folder = m_environment.s3Folder();
        if (!folder)
            return answer;
        const QString key = url.path(QUrl::FullyDecoded);
        // This must come before cleanPath, which would resolve the step upwards: the key
        // "/../other/x" would turn into a path under a different bucket's folder.
        if (key.contains(QLatin1String("/../")) || key.endsWith(QLatin1String("/..")))
            return answer;
        const QString counterpart = QDir::cleanPath(*folder + QLatin1Char('/') + url.host() + key);
        const QFileInfo info(counterpart);
        // The slash is part of the comparison so that "/mnt/s3-old" does not count as lying below
        // "/mnt/s3".
        if (!counterpart.startsWith(QDir::cleanPath(*folder) + QLatin1Char('/')) || !info.exists())
            return answer;
        answer.push_back(directLocalResult(info.absoluteFilePath(), info.isDir(), characterCount(lastComponent(query))));
        return answer;
    }
    return std::nullopt;
}

std::vector<OQSearchResultItem> FrameSourceSearchLocal::search(const QString& query) const
{
    // This runs before directAnswer, so a lone "/" finds nothing while "./" is already answered as
    // a path.
    if (characterCount(query) < 2)
        return {};
    if (std::optional<std::vector<OQSearchResultItem>> direct = directAnswer(query))
        return std::move(*direct);
    QElapsedTimer timer;
    timer.start();
    auto found = m_index.search(query, limit);
    std::vector<OQSearchResultItem> results;
    results.reserve(found.size());
    for (auto& [item, match] : found)
        results.emplace_back(std::move(item), std::move(match));
    qCDebug(lcSearch).nospace() << "Time to search (LOCAL): " << timer.nsecsElapsed() / 1e6 << " ms for query '"
                                << query << "'; found " << results.size() << " results from " << m_index.itemCount()
                                << " indexed items";
    return results;
}

} // namespace vorn
