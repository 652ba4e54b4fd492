#include "VornTrevani/DistributionsViews/DataFrameDistributions.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/FrameController.h"

#include <VornCore/Values/ValueDisplayText.h>

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vorn {

namespace {

// A value as the frame's table shows it: a date column's day, a timestamp to
// the second ("2024-03-05 10:30:00", as the table drops the fraction); every
// other value as summaries write it (text quoted and escaped).
std::string valueText(const ValueCountsColumn& column, const OptionalDatabaseValue& value)
{
    if (!value)
        return summaryText(value);
    // Date and timestamp columns whose values arrive as instants in seconds.
    if (value->as<Date>())
        return value->toString(column.type().id);
    // Finer timestamps end in "." and their 3, 6 or 9 fraction digits.
    if (const HighPrecisionDate* stamp = value->as<HighPrecisionDate>()) {
        const std::string text = stamp->description();
        return text.substr(0, text.rfind('.'));
    }
    return summaryText(value);
}

// Each value is isolated (U+2068 … U+2069): a right-to-left value would
// otherwise draw the counts and commas around it into its own direction and
// break the order of the line. Isolates inside a value are escaped by
// summaryText, so a value cannot close its own.
QString isolated(const std::string& text)
{
    return QChar(0x2068) + QString::fromStdString(text) + QChar(0x2069);
}

QString summary(const ValueCountsColumn& column)
{
    const QLocale locale;
    QString text = column.nRows() == 1 ? QObject::tr("1 distinct value")
                                       : QObject::tr("%1 distinct values").arg(locale.toString(qlonglong(column.nRows())));
    if (column.isTruncated())
        text += QObject::tr(" or more");
    QStringList top;
    for (int64_t row = 0; row < std::min(column.nRows(), DataFrameDistributions::summaryValueCount); ++row) {
        const auto [hasValue, value] = column.getValueAt(row);
        const auto [hasCount, count] = column.getCountAt(row);
        if (!hasValue || !hasCount)
            break;
        top.append(QStringLiteral("%1 (%2)").arg(isolated(valueText(column, value)), locale.toString(qlonglong(count))));
    }
    if (!top.isEmpty())
        text += QStringLiteral(" · ") + top.join(QStringLiteral(", "));
    return text;
}

} // namespace

DataFrameDistributions::DataFrameDistributions(DataFrame& frame, QWidget* parent)
    : DataFrameWidget(frame, parent)
{
    setObjectName(QStringLiteral("DataFrameDistributions"));
    setAccessibleName(tr("Distributions"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("DistributionList"));
    m_list->setAccessibleName(tr("Column Distributions"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({ tr("Column"), tr("Distribution") });
    m_list->setRootIsDecorated(false);
    m_list->setAlternatingRowColors(true);
    m_list->header()->setStretchLastSection(true);
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_placeholder = new QLabel(tr("Computing distributions…"), this);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setForegroundRole(QPalette::PlaceholderText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_placeholder, 1);
    setFocusProxy(m_list);

    if (FrameController* controller = this->controller())
        connect(controller, &FrameController::stateChanged, this, [this](FrameChanges changes) {
            if (changes & FrameChange::distributions)
                reload();
        });
    // A view (not the frame) answers which columns it shows: the frame keeps
    // only a callback, which must not outlive this view.
    frame.visibleDistributionColumns = [this] {
        std::vector<std::string> names;
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            names.push_back(m_list->topLevelItem(i)->text(0).toStdString());
        return names;
    };
    reload();
}

DataFrameDistributions::~DataFrameDistributions()
{
    dataFrame().visibleDistributionColumns = nullptr;
}

void DataFrameDistributions::reload()
{
    m_list->clear();
    // Held while the list is built: the next snapshot may replace the counts.
    const FrameStatePtr state = dataFrame().state();
    const auto& distributions = state->distributions->columns;
    if (distributions) {
        for (const ValueCountsColumnPtr& column : *distributions) {
            if (!column)
                continue;
            auto* item = new QTreeWidgetItem(m_list);
            item->setText(0, QString::fromStdString(column->name()));
            item->setText(1, summary(*column));
        }
    }
    const bool empty = m_list->topLevelItemCount() == 0;
    m_placeholder->setText(distributions ? tr("No distributions") : tr("Computing distributions…"));
    m_placeholder->setVisible(empty);
    m_list->setVisible(!empty);
}

void DataFrameDistributions::focusInEvent(QFocusEvent* event)
{
    DataFrameWidget::focusInEvent(event);
    m_list->setFocus();
}

} // namespace vorn
