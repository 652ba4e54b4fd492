/*
 * The options form for a file export: a format picker above a stack of pages, one each for CSV,
 * Parquet and Excel, and an empty one for formats without options. Each control starts from the
 * shared export choices and writes back to them as soon as it changes, so there is no apply step.
 * Changing the format stores it, switches the page and then emits targetFormatChanged for the
 * surrounding dialog.
 */
#include "VornTrevani/ExportViews/ExportOptionsView.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include "VornTrevani/FiltersViews/FilterValueTokenField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

namespace {

// Fills a combo box whose items carry their enum value as an int, which valueOf() turns back. The
// first item added to an empty box becomes current by itself, so a current value missing from the
// list leaves the first label showing.
template <class Value>
QComboBox* picker(QWidget* parent, const QString& accessibleName, const std::vector<std::pair<QString, Value>>& items,
    Value current)
{
    auto* box = new QComboBox(parent);
    box->setAccessibleName(accessibleName);
    for (const auto& [label, value] : items) {
        box->addItem(label, QVariant::fromValue(int(value)));
        if (value == current)
            box->setCurrentIndex(box->count() - 1);
    }
    return box;
}

// The counterpart of picker(). An empty box has no current data, which reads as 0, so callers must
// make sure that there is an item.
template <class Value>
Value valueOf(const QComboBox* box)
{
    return Value(box->currentData().toInt());
}

// One row of the centred stack: a label beside its control, the pair centred
// in the width; a control that takes free width (the partition keys) spans it.
void addCentredRow(QVBoxLayout& stack, QWidget* page, const QString& label, QWidget* control, bool spans = false)
{
    auto* row = new QHBoxLayout();
    if (!spans)
        row->addStretch();
    // A check box carries its own text and is passed with an empty label, so it is centred alone.
    if (!label.isEmpty()) {
        auto* title = new QLabel(label, page);
        title->setBuddy(control);
        row->addWidget(title, 0, Qt::AlignVCenter);
    }
    // A spanning control gets the row's stretch itself and no stretches beside it; otherwise the
    // free width is shared equally by the two sides.
    row->addWidget(control, spans ? 1 : 0, Qt::AlignVCenter);
    if (!spans)
        row->addStretch();
    stack.addLayout(row);
}

} // namespace

ExportOptionsView::ExportOptionsView(FileExportChoices& choices, QStringList columnNames, std::optional<uint64_t> nRows,
    std::vector<OutputFormat> allowedFormats, QWidget* parent)
    : QWidget(parent)
    , m_choices(choices)
    , m_nRows(nRows)
    , m_columnNames(std::move(columnNames))
{
    auto* layout = new QVBoxLayout(this);
    m_format = new QComboBox(this);
    m_format->setAccessibleName(tr("Format"));
    for (OutputFormat format : formatsInPickerOrder(allowedFormats)) {
        m_format->addItem(outputFormatLabel(format), QVariant::fromValue(int(format)));
        if (format == m_choices.targetFormat)
            m_format->setCurrentIndex(m_format->count() - 1);
    }
    // Brings the choices in line with what the picker shows. If Excel was requested but only CSV
    // and Parquet are allowed, no item matches, the first stays current and targetFormat becomes
    // that one. With no formats allowed, the choice is left as it was.
    if (m_format->count() > 0)
        m_choices.targetFormat = valueOf<OutputFormat>(m_format);
    addCentredRow(*layout, this, tr("Format:"), m_format);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);

    // The page builders use the stack as parent, so it has to exist before they run. They also
    // read m_columnNames and m_nRows, which are set by then.
    m_pages = new QStackedWidget(this);
    m_csvPage = makeCsvPage();
    m_parquetPage = makeParquetPage();
    m_excelPage = makeExcelPage();
    m_emptyPage = new QWidget(m_pages);
    for (QWidget* page : {m_csvPage, m_parquetPage, m_excelPage, m_emptyPage})
        m_pages->addWidget(page);
    layout->addWidget(m_pages);
    layout->addStretch();
    showPageOfFormat();

    // Connected after the picker is filled, so building the form emits nothing.
    connect(m_format, &QComboBox::currentIndexChanged, this, [this] {
        const auto format = valueOf<OutputFormat>(m_format);
        if (format == m_choices.targetFormat)
            return;
        // The new format is stored first because both showPageOfFormat() and the receivers of the
        // signal read it from the choices.
        m_choices.targetFormat = format;
        showPageOfFormat();
        emit targetFormatChanged();
    });
}

QWidget* ExportOptionsView::makeCsvPage()
{
    auto* page = new QWidget(m_pages);
    auto* form = new QVBoxLayout(page);
    form->setContentsMargins(0, 0, 0, 0);
    // Used only for the starting values; the handlers below reach the options through m_choices,
    // as this local name is gone by the time they run.
    CSVExportOptions& options = m_choices.csvOptions;
    auto* delimiter = picker<CSVDelimiterOption>(page, tr("Delimiter"),
        {{tr("Comma (,)"), CSVDelimiterOption::comma}, {tr("Tab (\\t)"), CSVDelimiterOption::tab},
            {tr("Semicolon (;)"), CSVDelimiterOption::semicolon}, {tr("Pipe (|)"), CSVDelimiterOption::pipe},
            {tr("Space"), CSVDelimiterOption::space}, {tr("Asterisk (*)"), CSVDelimiterOption::asterisk}},
        options.delimiter);
    auto* compression = picker<CSVCompressionFormat>(page, tr("Compression"),
        {{tr("None"), CSVCompressionFormat::none}, {tr("ZSTD"), CSVCompressionFormat::zstd},
            {tr("Gzip"), CSVCompressionFormat::gzip}},
        options.compression);
    auto* header = new QCheckBox(tr("Include Header"), page);
    header->setChecked(options.useHeader);
    addCentredRow(*form, page, tr("Delimiter:"), delimiter);
    addCentredRow(*form, page, tr("Compression:"), compression);
    addCentredRow(*form, page, QString(), header);
    // The handlers are connected after the pickers have their starting values, so filling them
    // writes nothing back.
    connect(delimiter, &QComboBox::currentIndexChanged, this,
        [this, delimiter] { m_choices.csvOptions.delimiter = valueOf<CSVDelimiterOption>(delimiter); });
    connect(compression, &QComboBox::currentIndexChanged, this,
        [this, compression] { m_choices.csvOptions.compression = valueOf<CSVCompressionFormat>(compression); });
    connect(header, &QCheckBox::toggled, this, [this](bool on) { m_choices.csvOptions.useHeader = on; });
    return page;
}

QWidget* ExportOptionsView::makeParquetPage()
{
    auto* page = new QWidget(m_pages);
    auto* form = new QVBoxLayout(page);
    form->setContentsMargins(0, 0, 0, 0);
    ParquetExportOptions& options = m_choices.parquetOptions;
    auto* compression = picker<ParquetCompressionFormat>(page, tr("Compression"),
        {{tr("Snappy"), ParquetCompressionFormat::snappy}, {tr("ZSTD"), ParquetCompressionFormat::zstd},
            {tr("Gzip"), ParquetCompressionFormat::gzip}, {tr("None"), ParquetCompressionFormat::none}},
        options.compression);
    // The partition columns as tokens, completed from the frame's columns.
    QStringList current;
    for (const std::string& key : options.partitionKeys)
        current.append(QString::fromStdString(key));
    // The field takes optional suggestions. Each column name becomes one that is set, so no
    // missing value is offered as a partition key.
    std::vector<std::optional<QString>> suggestions(m_columnNames.begin(), m_columnNames.end());
    auto* partitions = new FilterValueTokenField(current, {}, std::move(suggestions), page);
    partitions->setObjectName(QStringLiteral("ExportPartitionKeys"));
    partitions->editor()->setAccessibleName(tr("Partitioned By"));
    addCentredRow(*form, page, tr("Compression:"), compression);
    // The token field spans the row, since it needs room for several names.
    addCentredRow(*form, page, tr("Partitioned By:"), partitions, true);
    connect(compression, &QComboBox::currentIndexChanged, this,
        [this, compression] { m_choices.parquetOptions.compression = valueOf<ParquetCompressionFormat>(compression); });
    // The keys follow the tokens and the name being typed. A token is a
    // column's whole name, read as it is: a name may hold a comma or blanks
    // at its ends (chosen from the completions), which a split of the field's
    // text would cut or trim.
    const auto readKeys = [this, partitions] {
        std::vector<std::string>& keys = m_choices.parquetOptions.partitionKeys;
        keys.clear();
        for (const QString& name : partitions->tokens())
            keys.push_back(name.toStdString());
        if (const QString typed = partitions->editor()->text().trimmed(); !typed.isEmpty())
            keys.push_back(typed.toStdString());
    };
    // Both signals are needed: one reports tokens added or removed, the other the text not yet
    // turned into a token.
    connect(partitions, &TokenLineEdit::tokensChanged, this, readKeys);
    connect(partitions, &TokenLineEdit::editTextChanged, this, readKeys);
    return page;
}

QWidget* ExportOptionsView::makeExcelPage()
{
    auto* page = new QWidget(m_pages);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QCheckBox(tr("Include Header"), page);
    // Separate from the CSV page's box of the same label: each format keeps its own header choice.
    header->setChecked(m_choices.excelOptions.useHeader);
    connect(header, &QCheckBox::toggled, this, [this](bool on) { m_choices.excelOptions.useHeader = on; });
    addCentredRow(*layout, page, QString(), header);
    m_excelWarning = new QWidget(page);
    auto* row = new QHBoxLayout(m_excelWarning);
    row->setContentsMargins(0, 0, 0, 0);
    auto* symbol = new QLabel(m_excelWarning);
    symbol->setPixmap(symbolPixmap(QStringLiteral("exclamationmark.triangle.fill"), QSize(14, 14), QColor(0xFF, 0xCC, 0x00),
        devicePixelRatioF()));
    auto* text = new QLabel(tr("Only the first 1,048,576 rows will be exported due to Excel limitations."), m_excelWarning);
    text->setWordWrap(true);
    QFont caption = text->font();
    // Scaled from the label's own font so it follows the user's text size: 10 points become 8.5.
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    text->setFont(caption);
    text->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    row->addWidget(text, 1);
    // Decided once, when the page is built, from the row count given to the constructor; nothing
    // here updates it afterwards.
    m_excelWarning->setVisible(exceedsExcelRowLimit(m_nRows));
    layout->addWidget(m_excelWarning);
    return page;
}

void ExportOptionsView::showPageOfFormat()
{
    // There is no default case, so compilers that warn about unhandled enum values point here when
    // a format is added. Such a format needs a page of its own or the empty one; otherwise the
    // previous format's page would stay in view.
    switch (m_choices.targetFormat) {
    case OutputFormat::csv: m_pages->setCurrentWidget(m_csvPage); break;
    case OutputFormat::parquet: m_pages->setCurrentWidget(m_parquetPage); break;
    case OutputFormat::excel: m_pages->setCurrentWidget(m_excelPage); break;
    case OutputFormat::json:
    case OutputFormat::arrowIPC: m_pages->setCurrentWidget(m_emptyPage); break;
    }
}

} // namespace vorn
