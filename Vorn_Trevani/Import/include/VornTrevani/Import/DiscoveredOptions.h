#pragma once
// The options import discovery found, as the rows the discovery sheet lists
// for the user to review: each a setting, its value in plain words and one
// line on what it does; and the table model over those rows (Setting,
// Value, Description).
//
// Pure functions; the model is main thread only.

#include <VornCore/Sources/CSVDiscovery.h>

#include <QAbstractTableModel>
#include <QString>

#include <vector>

namespace vorn {

struct ImportOptionRow {
    QString setting;
    QString value;
    QString detail;
    bool operator==(const ImportOptionRow&) const = default;
};

// Delimiter, quote character, escape character (only when there is one),
// header row, skipped rows (only when some), encoding, columns found,
// maximum line size (only when raised), short rows (padding, not lenient),
// error handling (lenient).
[[nodiscard]] std::vector<ImportOptionRow> optionRows(
    const CSVSourceOption& option, const std::vector<DiscoveredColumn>& columns, bool isLenient);

// "Tab", "Comma", "Semicolon", "Pipe", "Space", else the text in “ ”.
[[nodiscard]] QString delimiterDisplayName(const QString& delimiter);
// The quote in “ ”, or "(none)".
[[nodiscard]] QString quoteDisplayText(const QString& quote);
// "UTF-8", "UTF-16", "Windows-1252", "Latin-1 (ISO-8859-1)" for those four
// (in any case), any other upper-cased.
[[nodiscard]] QString encodingDisplayName(const QString& encoding);
// A byte count in KB or MB (1024 to the kilobyte): "4 MB", "1.5 KB".
[[nodiscard]] QString byteCountText(int64_t bytes);

class ImportDiscoveredOptionsModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { settingColumn, valueColumn, detailColumn, columnCount_ };

    explicit ImportDiscoveredOptionsModel(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setRows(std::vector<ImportOptionRow> rows);
    [[nodiscard]] const std::vector<ImportOptionRow>& rows() const noexcept { return m_rows; }

private:
    std::vector<ImportOptionRow> m_rows;
};

} // namespace vorn
