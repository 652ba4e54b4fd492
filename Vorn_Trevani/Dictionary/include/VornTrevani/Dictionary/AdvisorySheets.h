#pragma once
// The two sheets an advisory opens from the advisory centre, as requests of
// the document's window (SheetRequests.h), and what they list:
//
// - AdvisorySheetItem: one advisory in detail: its values with the number of
//   rows holding each (as many as both lists have, in the advisory's order;
//   "NULL" for a null), a file's left-out lines one per row (file and line
//   number, then how many more there are), or for an error its domain, code
//   and details (by key); its fix ("Trim", "Convert", "Cast Column", …)
//   resolves it, and an advisory without one offers none.
// - MissingDescriptionsSheetItem: what the advisory's frame still lacks (the
//   dataset description first, then each column with its type), and the way
//   to its data dictionary (to edit; generating descriptions comes with the
//   assistant).
//
// Main thread only.

#include "VornTrevani/Document/SheetRequests.h"

#include <VornCore/Preview/Advisory.h>

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace vorn {

class Document;

struct AdvisorySheetItem final : SheetRequest {
    explicit AdvisorySheetItem(Advisory shown)
        : advisory(std::move(shown))
    {
    }
    Advisory advisory;
};

struct MissingDescriptionsSheetItem final : SheetRequest {
    explicit MissingDescriptionsSheetItem(Advisory shown)
        : advisory(std::move(shown))
    {
    }
    Advisory advisory;
};

struct AdvisoryValueRow {
    QString value; // "NULL" for a null
    qint64 count = 0;
    friend bool operator==(const AdvisoryValueRow&, const AdvisoryValueRow&) = default;
};
[[nodiscard]] std::vector<AdvisoryValueRow> advisoryValueRows(const Advisory& advisory);

// One left-out line of a file: the file's name and the 1-based line.
struct AdvisoryUnreadLine {
    QString file;
    qint64 line = 0;
    friend bool operator==(const AdvisoryUnreadLine&, const AdvisoryUnreadLine&) = default;
};
[[nodiscard]] std::vector<AdvisoryUnreadLine> advisoryUnreadLineRows(const Advisory& advisory);
// The left-out lines the advisory counts but does not list.
[[nodiscard]] int64_t advisoryUnlistedLineCount(const Advisory& advisory);

struct AdvisoryErrorLine {
    QString label;
    QString value;
    friend bool operator==(const AdvisoryErrorLine&, const AdvisoryErrorLine&) = default;
};
// Domain, code, then the details by key; none without an error or a code.
[[nodiscard]] std::vector<AdvisoryErrorLine> advisoryErrorLines(const Advisory& advisory);
// The title of the advisory's fix, when it has one the centre can apply.
[[nodiscard]] std::optional<QString> advisoryFixTitle(const Advisory& advisory);

struct MissingDescriptionRow {
    QString id;   // "frame", or "column-" and the column's name
    QString name; // "Dataset description", or the column's name
    QString type; // the column's type, empty for the dataset row or a column not in the schema
    friend bool operator==(const MissingDescriptionRow&, const MissingDescriptionRow&) = default;
};
[[nodiscard]] std::vector<MissingDescriptionRow> missingDescriptionRows(const Document& document, const Advisory& advisory);

// Opens the frame's dictionary tab (nothing when the frame is gone), with
// `column`, when one is named, selected and scrolled to
// (DictionaryPage::revealColumn).
void openFrameDictionary(Document& document, const Uuid& frameId, const std::string& column = {});

} // namespace vorn
