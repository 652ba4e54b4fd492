#pragma once
// One table an account's listing found, and one row of the cache of listed
// tables as the store keeps it.
//
// Pure values; any thread.

#include <QMap>
#include <QString>

namespace vorn {

// One listed table: its identifier (unique among the rows of one account;
// its form is set by the account's kind), its name (empty for a placeholder
// row that keeps an empty PostgreSQL database visible) and its descriptive
// fields (keys set by the kind).
struct MonitorTableResult {
    QString id;
    QString table;
    QMap<QString, QString> data;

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
