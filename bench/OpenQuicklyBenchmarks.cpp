// Open Quickly over 200,000 local files and 50,000 remote tables: a
// keystroke's search, and the whole keystroke until the results reach the
// main thread, against a linear scan of the same 250,000 names with the same
// fuzzy match.
//
// The names are generated (a fixed seed): words of a data folder's usual
// file and table names, a year, a quarter, a number, an extension. The
// queries are what a user types, one key at a time ("cus", "cust", …), so
// each pair searches the next prefix on both sides.
//
// - `OpenQuickly/Search`: FrameSourceSearch::search (the n-gram narrowing,
//   the fuzzy match of the candidates, the ranking) against the scan: every
//   name's match (the names tokenised beforehand, which favours the scan),
//   the best 50 by weight. Goal: at most 0.1 × the scan (ten times faster),
//   and the search's median under 16 ms.
// - `OpenQuickly/Keystroke`: the term handed to an OpenQuicklyPanel
//   (offscreen, never shown) until its answer, searched on the panel's
//   worker thread, is the list on the main thread (resultsApplied), against
//   the same scan.
//
// Paired (Paired.h). Then, per query, whether the scan's best hit is among
// the search's hits (the index matches only names that share a gram with the
// query, so a scattered abbreviation the scan would take can go unfound).

#include "Paired.h"

#include "VornTrevani/Search/FrameSourceSearch.h"
#include "VornTrevani/Search/FuzzySearch.h"
#include "VornTrevani/SearchViews/OpenQuicklyPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace vorn;
using namespace vornbench;

constexpr int localFileCount = 200'000;
constexpr int remoteTableCount = 50'000;
constexpr int shownHits = OpenQuicklyPanel::limit;

const std::array<const char*, 24> words = {"sales", "orders", "customers", "invoices", "inventory", "revenue",
    "forecast", "region", "shipments", "returns", "payroll", "budget", "events", "sessions", "clicks", "users",
    "products", "suppliers", "ledger", "accounts", "campaigns", "survey", "sensor", "weather"};
const std::array<const char*, 6> extensions = {"csv", "parquet", "xlsx", "jsonl", "tsv", "vornproj"};

// What a user types for three searches, one key at a time.
std::vector<QString> keystrokes()
{
    std::vector<QString> queries;
    for (const QString& typed : {QStringLiteral("cust_inv_2024"), QStringLiteral("weather sensor"),
             QStringLiteral("sales_q3")}) {
        for (qsizetype length = FrameSourceSearch::minimumQueryLength; length <= typed.size(); ++length)
            queries.push_back(typed.left(length));
    }
    return queries;
}

QString generatedName(std::mt19937& random, int number)
{
    const auto pick = [&](size_t count) { return size_t(random() % count); };
    QString name = QString::fromLatin1(words[pick(words.size())]);
    if (random() % 2)
        name += QLatin1Char(random() % 3 ? '_' : '-') + QString::fromLatin1(words[pick(words.size())]);
    name += QLatin1Char('_') + QString::number(2010 + int(pick(17)));
    if (random() % 3 == 0)
        name += QStringLiteral("_q") + QString::number(1 + int(pick(4)));
    return name + QLatin1Char('_') + QString::number(number);
}

struct Names {
    std::vector<LocalSourceRow> files;
    std::vector<ExternalTableRow> tables;
    // Every name, tokenised once, for the scan.
    std::vector<FuzzySearchString> scanned;
};

Names generatedNames()
{
    std::mt19937 random(20261219);
    Names names;
    for (int i = 0; i < localFileCount; ++i) {
        const QString name = generatedName(random, i) + QLatin1Char('.')
            + QString::fromLatin1(extensions[random() % extensions.size()]);
        names.files.push_back({name, QStringLiteral("/home/analyst/data/folder-%1/").arg(i % 400) + name, false,
            double(1000 + random() % 100'000'000)});
    }
    for (int i = 0; i < remoteTableCount; ++i) {
        const QString table = generatedName(random, i);
        names.tables.push_back({QStringLiteral("AWS"), table,
            {{QStringLiteral("catalog"), QStringLiteral("AwsDataCatalog")},
                {QStringLiteral("database"), QStringLiteral("warehouse_%1").arg(i % 50)}}});
    }
    for (const LocalSourceRow& row : names.files)
        names.scanned.push_back(FuzzySearchString::of(row.name));
    for (const ExternalTableRow& row : names.tables)
        names.scanned.push_back(FuzzySearchString::of(*row.table));
    return names;
}

// The best `shownHits` names by weight (equal weights in list order): the
// index of each.
std::vector<size_t> linearScan(const Names& names, const QString& query)
{
    const QString q = normalizedQuery(query);
    std::vector<std::pair<int64_t, size_t>> matches;
    for (size_t i = 0; i < names.scanned.size(); ++i) {
        const FuzzySearchMatchResult match = names.scanned[i].fuzzyMatch(q);
        if (match.weight >= 1)
            matches.emplace_back(match.weight, i);
    }
    const size_t kept = std::min(matches.size(), size_t(shownHits));
    std::partial_sort(matches.begin(), matches.begin() + std::ptrdiff_t(kept), matches.end(),
        [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    std::vector<size_t> best;
    for (size_t i = 0; i < kept; ++i)
        best.push_back(matches[i].second);
    return best;
}

QString nameOf(const OQSearchResultItem& item)
{
    if (const auto* local = item.local())
        return local->name;
    if (const auto* external = item.external())
        return external->table;
    return {};
}

QString nameOf(const Names& names, size_t index)
{
    return index < names.files.size() ? names.files[index].name : *names.tables[index - names.files.size()].table;
}

// Cycles through the keystrokes: each side of a pair asks its next one.
class QueryCycle {
public:
    explicit QueryCycle(const std::vector<QString>& queries)
        : m_queries(queries)
    {
    }
    const QString& next() { return m_queries[m_next++ % m_queries.size()]; }

private:
    const std::vector<QString>& m_queries;
    size_t m_next = 0;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const Names names = generatedNames();
    SourceSearchEnvironment environment;
    environment.local.fetchRows = [&](QString*) { return std::optional(names.files); };
    environment.local.s3Folder = [] { return std::optional<QString>(); };
    environment.external.fetchRows = [&](QString*) { return std::optional(names.tables); };
    const auto search = std::make_shared<FrameSourceSearch>(environment);
    QElapsedTimer indexing;
    indexing.start();
    search->startIndexing();
    while (search->indexState() != SearchIndexState::ready)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    search->waitForIndex();
    const qint64 indexMilliseconds = indexing.elapsed();

    OpenQuicklyPanel panel(search, {}, {});
    const std::vector<QString> queries = keystrokes();

    // Whether each query's best hit by the scan is among the search's hits.
    int missing = 0;
    for (const QString& query : queries) {
        const std::vector<size_t> best = linearScan(names, query);
        const std::vector<OQSearchResultItem> found = search->search(query, shownHits, {});
        // The panel reports a list only when its rows change: a term with no
        // hit after another would leave the keystroke case waiting forever.
        if (found.empty()) {
            std::printf("query \"%s\" finds nothing: the keystroke case needs a hit for every query\n",
                qPrintable(query));
            return 1;
        }
        if (best.empty())
            continue;
        const QString expected = nameOf(names, best.front());
        const bool present = std::any_of(found.begin(), found.end(), [&](const auto& item) { return nameOf(item) == expected; });
        if (!present) {
            ++missing;
            std::printf("query \"%s\": the scan's best hit \"%s\" is not among the search's %zu hits\n",
                qPrintable(query), qPrintable(expected), found.size());
        }
    }

    std::vector<double> searchTimes;
    QueryCycle oursSearch(queries);
    QueryCycle scanSearch(queries);
    QueryCycle oursKeystroke(queries);
    QueryCycle scanKeystroke(queries);
    const auto scan = [&](QueryCycle& cycle) {
        return [&] {
            const QString& query = cycle.next();
            return timed([&] { benchmark::DoNotOptimize(linearScan(names, query)); });
        };
    };
    const int pairs = int(queries.size()) * 3;
    registerComparison({"OpenQuickly/Search",
        "a keystroke's search over 200,000 files and 50,000 tables, vs a linear scan of the names",
        [&] {
            const QString& query = oursSearch.next();
            const Sample sample = timed([&] { benchmark::DoNotOptimize(search->search(query, shownHits, {})); });
            searchTimes.push_back(sample.milliseconds);
            return sample;
        },
        scan(scanSearch), {}, pairs, 0.1});
    registerComparison({"OpenQuickly/Keystroke",
        "the keystroke until its results are the panel's list (its worker), vs the same scan",
        [&] {
            const QString& query = oursKeystroke.next();
            bool answered = false;
            const auto connection = QObject::connect(&panel, &AbstractSearchPanel::resultsApplied,
                [&] { answered = panel.currentSearchTerm() == query; });
            const Sample sample = timed([&] {
                panel.performSearch(query);
                while (!answered)
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            });
            QObject::disconnect(connection);
            return sample;
        },
        scan(scanKeystroke), {}, pairs, 0.1});

    const std::string before = loadAverage();
    benchmark::RunSpecifiedBenchmarks();
    std::sort(searchTimes.begin(), searchTimes.end());
    const double median = searchTimes.empty() ? 0 : searchTimes[searchTimes.size() / 2];
    printComparisons("Open Quickly against a linear scan of the same names",
        "load before: " + before + ", after: " + loadAverage() + "; goal also: the search under 16 ms");
    std::printf("Index of %d files and %d tables built in %lld ms. The search: median %.2f ms, longest %.2f ms "
                "over %zu keystrokes (goal < 16 ms: %s).\n",
        localFileCount, remoteTableCount, static_cast<long long>(indexMilliseconds), median,
        searchTimes.empty() ? 0 : searchTimes.back(), searchTimes.size(), median < 16 ? "met" : "missed");
    std::printf("The scan's best hit was among the search's hits for %zu of %zu queries.\n",
        queries.size() - size_t(missing), queries.size());
    benchmark::Shutdown();
    return 0;
}
