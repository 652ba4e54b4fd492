#include "VornTrevani/DistributionsViews/DistributionChartOptionsView.h"

#include "VornTrevani/DistributionCharts/BinnedDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/BinnedDistributionChartOptionRows.h"
#include "VornTrevani/DistributionCharts/BooleanDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/StringDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/TimeDistributionChartOptions.h"
#include "VornTrevani/DistributionsViews/DistributionColumnChart.h"
#include "VornTrevani/DistributionsViews/PercentileDialog.h"
#include "VornTrevani/FrameView/NumberDisplayFormatting.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEnterEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

constexpr int contentWidth = 250;
constexpr int copiedCheckMs = 1000;

// One statistic row: hovering it tells the model, and shows its copy button.
class OptionRow final : public QWidget {
public:
    OptionRow(std::function<void(bool hovered)> hover, QWidget* parent)
        : QWidget(parent)
        , m_hover(std::move(hover))
    {
        setAttribute(Qt::WA_Hover);
    }

    std::function<void(bool)> hovered;

protected:
    void enterEvent(QEnterEvent* event) override
    {
        QWidget::enterEvent(event);
        if (m_hover)
            m_hover(true);
        if (hovered)
            hovered(true);
    }
    void leaveEvent(QEvent* event) override
    {
        QWidget::leaveEvent(event);
        if (m_hover)
            m_hover(false);
        if (hovered)
            hovered(false);
    }

private:
    std::function<void(bool)> m_hover;
};

QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// The value cell: the copy button (while hovered, or for a second after a
// copy) and the value, a dash when there is none.
struct ValueCell {
    QWidget* widget = nullptr;
    QToolButton* copy = nullptr;
    QLabel* text = nullptr;
    bool hovered = false;
    bool copied = false;
    QString copyText;
};

void showCopyButton(ValueCell& cell)
{
    const bool shown = !cell.copyText.isEmpty() && (cell.hovered || cell.copied);
    cell.copy->setVisible(shown);
    cell.copy->setIcon(symbolIcon(cell.copied ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("square.on.square"),
        cell.copy->palette().color(cell.copied ? QPalette::Highlight : QPalette::PlaceholderText)));
}

} // namespace

DistributionChartOptionsView::DistributionChartOptionsView(DistributionColumnChart& chart, bool detached, QWidget* parent)
    : QWidget(parent)
    , m_chart(chart)
    , m_detached(detached)
{
    setObjectName(QStringLiteral("DistributionChartOptions"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(12, 12, 12, 12);
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    rebuild();
    connect(&chart, &DistributionColumnChart::kindChanged, this, &DistributionChartOptionsView::rebuildIfNeeded);
    connect(&chart, &DistributionColumnChart::modelChanged, this, &DistributionChartOptionsView::rebuildIfNeeded);
}

QString DistributionChartOptionsView::structureKey() const
{
    QString key = QString::number(m_chart.kind() ? static_cast<int>(*m_chart.kind()) : -1);
    if (const auto* binned = dynamic_cast<const BinnedDistributionChartModel*>(m_chart.model()))
        for (const PercentilOptionPtr& option : binned->percentiles())
            key += QLatin1Char(':') + QString::fromStdString(option->id().toString());
    return key;
}

void DistributionChartOptionsView::rebuildIfNeeded()
{
    if (structureKey() != m_structure)
        rebuild();
    else
        update();
}

void DistributionChartOptionsView::rebuild()
{
    m_structure = structureKey();
    m_updaters.clear();
    if (m_body)
        delete m_body.data();
    auto* body = new QWidget(this);
    m_body = body;
    body->setFixedWidth(contentWidth);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_layout->addWidget(body);

    if (!m_detached) {
        auto* title = new QLabel(tr("Chart options"), body);
        QFont font = title->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.1);
        title->setFont(font);
        column->addWidget(title, 0, Qt::AlignHCenter);
    }

    DistributionChartModel* model = m_chart.model();
    if (!model) {
        auto* none = new QLabel(tr("No options before the chart has data."), body);
        none->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(none);
        return;
    }
    auto* binned = dynamic_cast<BinnedDistributionChartModel*>(model);
    auto* time = dynamic_cast<TimeDistributionChartModel*>(model);
    auto* boolean = dynamic_cast<BooleanDistributionChartModel*>(model);
    auto* string = dynamic_cast<StringDistributionChartModel*>(model);
    QPointer<DistributionChartOptionsView> self(this);

    // A grid section: rows of label cell, stretch, value or control cell.
    const auto section = [&](const QString& title) {
        auto* box = new QWidget(body);
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        layout->addWidget(sectionTitle(title, box));
        column->addWidget(box);
        return layout;
    };
    // A statistic row; `hover` tells the model, `value` reads the row's value
    // (nothing shows a dash), `copyText` the unformatted value.
    const auto statisticRow = [&](QVBoxLayout* into, QWidget* label, std::function<void(bool)> hover,
                                  std::function<QString()> valueText, std::function<QString()> copyText) {
        auto* row = new OptionRow(std::move(hover), into->parentWidget());
        row->setObjectName(QStringLiteral("DistributionOptionRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        label->setParent(row);
        layout->addWidget(label);
        layout->addStretch(1);
        auto cell = std::make_shared<ValueCell>();
        cell->copy = new QToolButton(row);
        cell->copy->setObjectName(QStringLiteral("DistributionOptionCopy"));
        cell->copy->setAutoRaise(true);
        cell->copy->setIconSize(QSize(12, 12));
        cell->copy->setAccessibleName(tr("Copy value"));
        QSizePolicy keep = cell->copy->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        cell->copy->setSizePolicy(keep);
        cell->text = new QLabel(row);
        cell->text->setObjectName(QStringLiteral("DistributionOptionValue"));
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        cell->text->setFont(mono);
        cell->text->setForegroundRole(QPalette::PlaceholderText);
        layout->addWidget(cell->copy);
        layout->addWidget(cell->text);
        into->addWidget(row);
        row->hovered = [cell](bool hovered) {
            cell->hovered = hovered;
            showCopyButton(*cell);
        };
        connect(cell->copy, &QToolButton::clicked, row, [cell, row] {
            if (cell->copyText.isEmpty())
                return;
            QClipboard* clipboard = QApplication::clipboard();
            clipboard->clear();
            clipboard->setText(cell->copyText);
            cell->copied = true;
            showCopyButton(*cell);
            QTimer::singleShot(copiedCheckMs, row, [cell] {
                cell->copied = false;
                showCopyButton(*cell);
            });
        });
        const auto refresh = [cell, valueText = std::move(valueText), copyText = std::move(copyText)] {
            const QString text = valueText();
            cell->text->setText(text.isEmpty() ? QStringLiteral("-") : text);
            cell->copyText = text.isEmpty() ? QString() : copyText();
            showCopyButton(*cell);
        };
        refresh();
        m_updaters.push_back(refresh);
    };
    const auto plainLabel = [&](const QString& text) { return new QLabel(text, body); };

    QVBoxLayout* info = section(tr("Info"));
    {
        auto* row = new QWidget(body);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new QLabel(tr("Show nulls"), row));
        layout->addStretch(1);
        auto* nulls = new QCheckBox(row);
        nulls->setObjectName(QStringLiteral("DistributionOptionShowNulls"));
        nulls->setAccessibleName(tr("Show nulls"));
        layout->addWidget(nulls);
        info->addWidget(row);
        connect(nulls, &QCheckBox::toggled, this, [self](bool shown) {
            if (self && self->m_chart.model())
                self->m_chart.model()->setShowNulls(shown);
        });
        m_updaters.push_back([nulls, model] {
            const QSignalBlocker blocker(nulls);
            nulls->setChecked(model->showNulls());
        });
    }

    if (binned) {
        const auto valueOf = [binned](const DistributionOptionItem& item) -> std::optional<double> {
            for (const DistributionChartOptionRow& row : binnedChartOptionRows(*binned))
                if (row.item == item)
                    return row.value;
            return std::nullopt;
        };
        const auto hoverOf = [binned](DistributionOptionItem item) {
            return [binned, item](bool hovered) {
                if (hovered)
                    binned->setHoveredOption(item);
                else
                    binned->setHoveredOption(std::nullopt);
            };
        };
        const auto textOf = [valueOf](DistributionOptionItem item) {
            return [valueOf, item] {
                const std::optional<double> value = valueOf(item);
                return value ? formatDecimal(*value) : QString();
            };
        };
        const auto copyOf = [valueOf](DistributionOptionItem item) {
            return [valueOf, item] {
                const std::optional<double> value = valueOf(item);
                return value ? shortestDoubleText(*value) : QString();
            };
        };
        QVBoxLayout* guidelines = nullptr;
        for (const DistributionChartOptionRow& row : binnedChartOptionRows(*binned)) {
            if (row.section == DistributionChartOptionRow::Section::info) {
                statisticRow(info, plainLabel(row.label), hoverOf(row.item), textOf(row.item), copyOf(row.item));
                continue;
            }
            if (!guidelines)
                guidelines = section(tr("Guidelines"));
            const auto type = std::get<DistributionChartGuidelineType>(row.item);
            auto* box = new QCheckBox(row.label, body);
            box->setObjectName(QStringLiteral("DistributionOptionGuideline"));
            connect(box, &QCheckBox::toggled, this, [binned, type](bool shown) { binned->setGuidelineShown(type, shown); });
            m_updaters.push_back([box, binned, type] {
                const QSignalBlocker blocker(box);
                box->setChecked(binned->isGuidelineShown(type));
            });
            statisticRow(guidelines, box, hoverOf(row.item), textOf(row.item), copyOf(row.item));
        }
        if (!guidelines)
            guidelines = section(tr("Guidelines"));
        for (const PercentilOptionPtr& option : binned->percentiles()) {
            const DistributionOptionItem item = DistributionOptionPercentile {option->index()};
            auto* box = new QCheckBox(option->label(), body);
            box->setObjectName(QStringLiteral("DistributionOptionPercentile"));
            const std::weak_ptr<PercentilOption> weak = option;
            connect(box, &QCheckBox::toggled, this, [weak](bool shown) {
                if (const PercentilOptionPtr held = weak.lock())
                    held->setShowInChart(shown);
            });
            m_updaters.push_back([box, weak] {
                if (const PercentilOptionPtr held = weak.lock()) {
                    const QSignalBlocker blocker(box);
                    box->setChecked(held->showInChart());
                }
            });
            statisticRow(guidelines, box, hoverOf(item),
                [weak] {
                    const PercentilOptionPtr held = weak.lock();
                    return held && held->value() ? formatDecimal(*held->value()) : QString();
                },
                [weak] {
                    const PercentilOptionPtr held = weak.lock();
                    return held && held->value() ? shortestDoubleText(*held->value()) : QString();
                });
        }
        auto* add = new QPushButton(tr("Add Percentile…"), body);
        add->setObjectName(QStringLiteral("DistributionOptionAddPercentile"));
        add->setEnabled(binned->data() != nullptr);
        m_updaters.push_back([add, binned] { add->setEnabled(binned->data() != nullptr); });
        connect(add, &QPushButton::clicked, this, [self] {
            if (self)
                self->openPercentileDialog();
        });
        guidelines->addWidget(add, 0, Qt::AlignLeft);
    } else if (time) {
        const auto rowOf = [time](DistributionOptionTimeItem item) -> std::optional<TimeChartOptionRow> {
            for (TimeChartOptionRow& row : timeChartOptionRows(*time))
                if (row.item == item)
                    return std::move(row);
            return std::nullopt;
        };
        for (const TimeChartOptionRow& row : timeChartOptionRows(*time)) {
            const DistributionOptionTimeItem item = row.item;
            statisticRow(info, plainLabel(row.label),
                [time, item](bool hovered) {
                    if (hovered)
                        time->setHoveredOption(item);
                    else
                        time->setHoveredOption(std::nullopt);
                },
                [rowOf, item] {
                    const auto found = rowOf(item);
                    return found && found->copyText ? found->text : QString();
                },
                [rowOf, item] {
                    const auto found = rowOf(item);
                    return found && found->copyText ? *found->copyText : QString();
                });
        }
        QVBoxLayout* unitSection = section(tr("Time Unit"));
        auto* units = new QComboBox(body);
        units->setObjectName(QStringLiteral("DistributionOptionTimeUnit"));
        units->setAccessibleName(tr("Time Unit"));
        const CastableType type = m_chart.columnType();
        for (const TimeBucketGranularity unit : timeChartGranularities(type))
            units->addItem(timeChartGranularityLabel(unit), static_cast<int>(unit));
        unitSection->addWidget(units);
        m_updaters.push_back([units, time] {
            const QSignalBlocker blocker(units);
            units->setCurrentIndex(units->findData(static_cast<int>(time->granularity())));
        });
        connect(units, &QComboBox::activated, this, [self, units](int index) {
            if (self)
                self->m_chart.chooseTimeUnit(static_cast<TimeBucketGranularity>(units->itemData(index).toInt()));
        });
    } else if (boolean || string) {
        const auto nullsCount = [boolean, string]() -> std::optional<int64_t> {
            if (boolean && boolean->data())
                return boolean->data()->nullsCount;
            if (string && string->data())
                return string->data()->nullsCount;
            return std::nullopt;
        };
        statisticRow(info, plainLabel(tr("Nulls")),
            [boolean, string](bool hovered) {
                if (boolean)
                    boolean->setHoveredOption(hovered ? std::optional(DistributionChartBooleanMenuTarget::nulls) : std::nullopt);
                if (string)
                    string->setHoveredOption(hovered ? std::optional(DistributionChartStringMenuTarget::nulls) : std::nullopt);
            },
            [nullsCount] { return formatDecimal(static_cast<double>(nullsCount().value_or(0))); },
            [nullsCount] { return shortestDoubleText(static_cast<double>(nullsCount().value_or(0))); });
    }
    update();
    adjustSize();
    if (QWidget* top = window(); top != this && top->isVisible())
        top->adjustSize();
}

void DistributionChartOptionsView::update()
{
    for (const auto& updater : m_updaters)
        updater();
}

PercentileDialog* DistributionChartOptionsView::openPercentileDialog()
{
    auto* binned = dynamic_cast<BinnedDistributionChartModel*>(m_chart.model());
    if (!binned || !binned->data())
        return nullptr;
    QPointer<DistributionColumnChart> chart(&m_chart);
    // The popover closes for the dialog, which takes the keys (a torn-off
    // window stays).
    if (window()->windowType() == Qt::Popup)
        window()->close();
    auto* dialog = new PercentileDialog([chart](double percentile) {
        if (chart)
            chart->addPercentile(percentile);
    }, m_chart.window());
    dialog->show();
    emit percentileDialogShown(dialog);
    return dialog;
}

} // namespace vorn
