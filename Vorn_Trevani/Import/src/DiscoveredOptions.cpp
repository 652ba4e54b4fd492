/*
 * Turns the CSV options found for a file into translated rows of setting, value and explanation,
 * and serves them as a read-only three-column table. optionRows() builds the rows with the help of
 * the display-name functions; the model only stores what setRows() hands it and looks up cells by
 * column.
 */
#include "VornTrevani/Import/DiscoveredOptions.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

namespace vorn {

namespace {

// Gives the free functions and the model one shared translation context; texts are looked up under
// this name, so changing it detaches existing translations.
struct OptionTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::ImportDiscoveredOptions)
};

QString quoted(const QString& text)
{
    return QStringLiteral("\u201C") + text + QStringLiteral("\u201D");
}

} // namespace

// Names the delimiters that are invisible or easily misread in a table cell. The match is on the
// whole string, so two tabs or "::" are shown as they are, in curly quotes.
QString delimiterDisplayName(const QString& delimiter)
{
    if (delimiter == QLatin1String("\t"))
        return OptionTexts::tr("Tab");
    if (delimiter == QLatin1String(","))
        return OptionTexts::tr("Comma");
    if (delimiter == QLatin1String(";"))
        return OptionTexts::tr("Semicolon");
    if (delimiter == QLatin1String("|"))
        return OptionTexts::tr("Pipe");
    if (delimiter == QLatin1String(" "))
        return OptionTexts::tr("Space");
    return quoted(delimiter);
}

QString quoteDisplayText(const QString& quote)
{
    return quote.isEmpty() ? OptionTexts::tr("(none)") : quoted(quote);
}

// Case is ignored but spelling is not: "UTF-8" and "utf-8" both give "UTF-8", while "utf8" matches
// no entry and comes out as "UTF8".
QString encodingDisplayName(const QString& encoding)
{
    const QString lowered = encoding.toLower();
    if (lowered == QLatin1String("utf-8"))
        return QStringLiteral("UTF-8");
    if (lowered == QLatin1String("utf-16"))
        return QStringLiteral("UTF-16");
    if (lowered == QLatin1String("windows-1252"))
        return QStringLiteral("Windows-1252");
    if (lowered == QLatin1String("latin-1"))
        return QStringLiteral("Latin-1 (ISO-8859-1)");
    return encoding.toUpper();
}

// Sizes are in steps of 1024 with KB as the smallest unit: 1536 bytes give "1.5 KB" in an English
// locale, 2097152 give "2 MB".
QString byteCountText(int64_t bytes)
{
    // One decimal below ten, none above; a decimal of zero is left out.
    const auto amount = [](double value) {
        // The locale may write the decimal separator as a point or a comma. Requiring it before
        // the zero keeps whole numbers such as "10" intact.
        static const QRegularExpression zeroDecimal(QStringLiteral("[.,]0$"));
        return QLocale().toString(value, 'f', value < 10 ? 1 : 0).remove(zeroDecimal);
    };
    const double kilobytes = double(bytes) / 1024.0;
    if (kilobytes < 1024.0)
        return QStringLiteral("%1 KB").arg(amount(kilobytes));
    return QStringLiteral("%1 MB").arg(amount(kilobytes / 1024.0));
}

// Yields five to nine rows in a fixed order: five are always there, the others appear only when
// their option is in effect. Of `columns` only the number is used.
std::vector<ImportOptionRow> optionRows(const CSVSourceOption& option, const std::vector<DiscoveredColumn>& columns, bool isLenient)
{
    std::vector<ImportOptionRow> rows;
    rows.push_back({OptionTexts::tr("Delimiter"), delimiterDisplayName(QString::fromStdString(option.delimiter)),
        OptionTexts::tr("The character that separates one column from the next.")});
    rows.push_back({OptionTexts::tr("Quote character"), quoteDisplayText(QString::fromStdString(option.quote)),
        OptionTexts::tr("Wraps values that contain the delimiter or line breaks.")});
    if (!option.escape.empty())
        rows.push_back({OptionTexts::tr("Escape character"), quoted(QString::fromStdString(option.escape)),
            OptionTexts::tr("Lets a quote character appear inside a quoted value.")});
    rows.push_back({OptionTexts::tr("Header row"), option.header ? OptionTexts::tr("Yes") : OptionTexts::tr("No"),
        OptionTexts::tr("Whether the first row holds the column names.")});
    if (option.skipRows > 0)
        rows.push_back({OptionTexts::tr("Skipped rows"), QString::number(option.skipRows),
            OptionTexts::tr("Leading rows ignored before the header.")});
    rows.push_back({OptionTexts::tr("Encoding"), encodingDisplayName(QString::fromStdString(option.encoding)),
        OptionTexts::tr("The text encoding used to read the file.")});
    rows.push_back({OptionTexts::tr("Columns found"), QString::number(columns.size()),
        OptionTexts::tr("Number of columns detected in the file.")});
    // Zero or less means no limit to report, so the row is left out; 4194304 shows as "4 MB".
    if (option.maxLineSize >= 1)
        rows.push_back({OptionTexts::tr("Maximum line size"), byteCountText(option.maxLineSize),
            OptionTexts::tr("Raised above the 2 MB default because this file has unusually long lines.")});
    // Padding and skipping are never listed together: a lenient read shows only the error handling
    // row below, even with nullPadding set.
    if (option.nullPadding && !isLenient)
        rows.push_back({OptionTexts::tr("Short rows"), OptionTexts::tr("Padded with blanks"),
            OptionTexts::tr("Rows with fewer columns are filled with empty values instead of failing.")});
    if (isLenient)
        rows.push_back({OptionTexts::tr("Error handling"), OptionTexts::tr("Skipping unparseable rows"),
            OptionTexts::tr("Some rows couldn't be parsed and will be skipped during import.")});
    return rows;
}

ImportDiscoveredOptionsModel::ImportDiscoveredOptionsModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int ImportDiscoveredOptionsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ImportDiscoveredOptionsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columnCount_);
}

QVariant ImportDiscoveredOptionsModel::data(const QModelIndex& index, int role) const
{
    // A row beyond the rows (they shrank) has no cell.
    if (!index.isValid() || index.parent().isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const ImportOptionRow& row = m_rows[size_t(index.row())];
    // The tooltip repeats the cell's text, so a description cut off by a narrow column can still
    // be read.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::AccessibleTextRole) {
        switch (index.column()) {
        case settingColumn: return row.setting;
        case valueColumn: return row.value;
        case detailColumn: return row.detail;
        default: return {};
        }
    }
    return {};
}

QVariant ImportDiscoveredOptionsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and other roles keep Qt's defaults.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case settingColumn: return OptionTexts::tr("Setting");
    case valueColumn: return OptionTexts::tr("Value");
    case detailColumn: return OptionTexts::tr("Description");
    default: return {};
    }
}

// Replaces all rows at once; the reset is needed because the number of rows differs between files,
// and it invalidates indexes held by views.
void ImportDiscoveredOptionsModel::setRows(std::vector<ImportOptionRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

} // namespace vorn
