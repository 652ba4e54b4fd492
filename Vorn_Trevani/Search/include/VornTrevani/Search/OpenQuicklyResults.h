#pragma once
// One Open Quickly hit: the thing found — a local data file, folder or
// project; a table of a remote account; an item of the open project — with
// how it matched the query.
//
// Identity ignores the match: two hits for the same file (by path, exact
// text), table (by identity key) or item (by id) are the same hit, so a
// ranked list never holds two equal hits and rows are refreshed when only
// the match changed.
//
// A table's identity key names no account: the same catalog, database and
// table seen through two AWS accounts is one hit. It is the text after
// "external|" of the source-usage key (SourceUsageKeys.h).
//
// Plain values, made on the search threads and read on the main thread.

#include "VornTrevani/Search/FuzzySearch.h"

#include "VornTrevani/Accounts/AccountType.h"
#include "VornTrevani/Document/DocumentItemType.h"
#include "VornTrevani/Document/UsedSource.h"

#include <VornCore/Foundation/Uuid.h>

#include <QString>

#include <map>
#include <optional>
#include <variant>

namespace vorn {

// The extensions that make a file a data file, lower case, in this order.
[[nodiscard]] const std::vector<QString>& openQuicklyDataFileTypes();

struct OpenQuicklyLocalSearchResult {
    QString name;    // the file-system name
    QString path;    // absolute path: the identity
    bool isFolder = false;
    bool isFlowFile = false; // a project ("vornproj", any case)
    std::optional<UsedSource::SourceFileType> underlyingType; // for the data-file extensions only
    std::optional<double> size; // bytes

    // From a cached row of the file index: no name reads "Name", no path "/tmp".
    [[nodiscard]] static OpenQuicklyLocalSearchResult fromRow(
        const QString& name, const QString& path, bool isFolder, std::optional<double> size);

    [[nodiscard]] const QString& searchedText() const noexcept { return name; }
    [[nodiscard]] FuzzySearchString normalizedCharacters() const { return FuzzySearchString::of(name); }
};

// A copy of one cached table row of an account.
struct ExternalTableSnapshot {
    AccountType accountType = AccountType::aws;
    std::map<QString, QString> data; // the row's descriptive fields
    std::optional<QString> table;
    friend bool operator==(const ExternalTableSnapshot&, const ExternalTableSnapshot&) = default;

    // An absent field reads as empty.
    [[nodiscard]] QString value(const QString& key) const;
};

struct OpenQuicklyExternalSearchResult {
    QString table; // shown and searched ("Unknown table" for a row without one)
    ExternalTableSnapshot externalTable;
    QString identityKey;

    // "aws|catalog|database|table", "google|project|dataset|table",
    // "clickhouse|database|table", "motherduck|database|table",
    // "postgres|database|schema|table": absent fields as empty texts, no
    // escaping of "|".
    [[nodiscard]] static QString makeIdentityKey(const QString& table, AccountType type,
        const std::map<QString, QString>& data);

    [[nodiscard]] const QString& searchedText() const noexcept { return table; }
    [[nodiscard]] FuzzySearchString normalizedCharacters() const { return FuzzySearchString::of(table); }
};

struct OpenQuicklyDocumentItemSearchResult {
    Uuid itemId;
    QString name;
    DocumentItemType itemType = DocumentItemType::Frame;

    [[nodiscard]] const QString& searchedText() const noexcept { return name; }
    [[nodiscard]] FuzzySearchString normalizedCharacters() const { return FuzzySearchString::of(name); }
};

class OQSearchResultItem {
public:
    enum class Kind { local, external, documentItem }; // the case index, in this order

    OQSearchResultItem(OpenQuicklyLocalSearchResult result, FuzzySearchMatchResult match)
        : m_result(std::move(result))
        , m_match(std::move(match))
    {
    }
    OQSearchResultItem(OpenQuicklyExternalSearchResult result, FuzzySearchMatchResult match)
        : m_result(std::move(result))
        , m_match(std::move(match))
    {
    }
    OQSearchResultItem(OpenQuicklyDocumentItemSearchResult result, FuzzySearchMatchResult match)
        : m_result(std::move(result))
        , m_match(std::move(match))
    {
    }

    [[nodiscard]] Kind kind() const noexcept { return Kind(m_result.index()); }
    [[nodiscard]] const OpenQuicklyLocalSearchResult* local() const
    {
        return std::get_if<OpenQuicklyLocalSearchResult>(&m_result);
    }
    [[nodiscard]] const OpenQuicklyExternalSearchResult* external() const
    {
        return std::get_if<OpenQuicklyExternalSearchResult>(&m_result);
    }
    [[nodiscard]] const OpenQuicklyDocumentItemSearchResult* documentItem() const
    {
        return std::get_if<OpenQuicklyDocumentItemSearchResult>(&m_result);
    }
    [[nodiscard]] const FuzzySearchMatchResult& matchResult() const noexcept { return m_match; }

    // The name the row shows and the ranking reads: the file's or item's
    // name, the table's name.
    [[nodiscard]] const QString& name() const;
    // "local|" + path, "external|" + identity key, "item|" + the id in
    // upper-case hyphenated form.
    [[nodiscard]] QString usageIdentityKey() const;

    // Same kind and same path, identity key or id.
    friend bool operator==(const OQSearchResultItem& a, const OQSearchResultItem& b);

private:
    std::variant<OpenQuicklyLocalSearchResult, OpenQuicklyExternalSearchResult, OpenQuicklyDocumentItemSearchResult>
        m_result;
    FuzzySearchMatchResult m_match;
};

// Order-independent of the match: the case index, then the identity.
size_t qHash(const OQSearchResultItem& item, size_t seed = 0);

} // namespace vorn
