#pragma once
// One table an account's listing found, and one row of the cache of listed
// tables as the store keeps it.
//
// Pure values; any thread.

#include <QList>
#include <QPair>
#include <QString>

namespace vorn {

// The descriptive fields of a listed table, in the order the kind lists them
// (one allocation per table: a listing holds tens of thousands).
using TableFields = QList<QPair<QString, QString>>;

// The value of a field; empty when the table has none of that name.
[[nodiscard]] inline QString fieldValue(const TableFields& fields, QStringView name)
{
    for (const auto& [key, value] : fields)
        if (key == name)
            return value;
    return {};
}

// One listed table: its identifier (unique among the rows of one account;
// its form is set by the account's kind), its name (empty for a placeholder
// row that keeps an empty PostgreSQL database visible) and its descriptive
// fields (keys set by the kind).
struct MonitorTableResult {
    QString id;
    QString table;
    TableFields data;

    bool operator==(const MonitorTableResult&) const = default;
};

// A cached row: the listed table with the account whose listing produced it
// and that account's kind (raw text).
struct ExternalTableResult {
    QString accountId;
    QString rawAccountType;
    MonitorTableResult result;
};

} // namespace vorn
