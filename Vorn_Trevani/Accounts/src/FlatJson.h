#pragma once
// The JSON of a flat object of texts ({"key": "value", …}) — the descriptive
// fields of a cached table — written and read without a general JSON
// library: a listing of 50,000 tables writes and reads 50,000 of them.
// Anything that is not such an object (written by another program) is read
// by the general reader instead, keeping only the entries whose values are
// texts.
//
// Pure; any thread.

#include "VornTrevani/Accounts/MonitorTableResult.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::flatjson {

// The JSON text of the entries, in their order, as UTF-8 appended to `out`.
void appendUtf8(std::string& out, const TableFields& entries);
// `text` as UTF-8, appended to `out`.
void appendUtf8(std::string& out, QStringView text);

// The entries of a flat object of texts, in the text's order; none when the
// text is anything else.
[[nodiscard]] std::optional<TableFields> read(QStringView text);

// Reads the objects of many rows in turn, from UTF-8. Rows of one listing
// mostly repeat each other's keys and many values: a text whose JSON is that
// of the same entry in the row before, or of the offered text, shares that
// row's QString instead of making another (one allocation per row instead
// of one per text).
class SharingReader {
public:
    // A text the next row is likely to hold (its table's name), with its
    // UTF-8; for the next read only.
    void offer(std::string_view utf8, const QString& text);
    // The entries of a flat object of texts; none when the text is anything else.
    [[nodiscard]] std::optional<TableFields> read(std::string_view utf8);

private:
    struct Seen {
        std::string json; // the text as written between its quotes
        QString text;
    };
    [[nodiscard]] const QString* offered(std::string_view json) const;
    void remember(size_t slot, std::string_view json, const QString& text);

    std::vector<Seen> m_previous; // key, value, key, value … of the row before
    std::string_view m_offeredJson;
    QString m_offered;
};

} // namespace vorn::flatjson
