/*
 * Shows a chart's options as sections of rows and keeps them in step with the chart's model.
 * rebuild() makes the controls that suit the model's class and leaves closures in m_updaters that
 * copy model state into them; update() runs those closures in the order they were added. The
 * chart's kindChanged and modelChanged both lead to rebuildIfNeeded(), which compares
 * structureKey() with the stored key to choose between the two. User input runs the other way,
 * from a control's signal into the model, the chart or a percentile option.
 */
#include "VornTrevani/DistributionsViews/DistributionChartOptionsView.h"

#include "VornTrevani/Controls/NumberDisplayFormatting.h"
#include "VornTrevani/DistributionCharts/BinnedDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/BinnedDistributionChartOptionRows.h"
#include "VornTrevani/DistributionCharts/BooleanDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/StringDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/TimeDistributionChartOptions.h"
#include "VornTrevani/DistributionsViews/DistributionColumnChart.h"
#include "VornTrevani/DistributionsViews/PercentileDialog.h"
#include "VornTrevani/Document/FrameView.h"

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

    // Set by statisticRow() once the row's copy button exists, while `m_hover` arrives with the
    // constructor and reports to the model. Either may be empty, so both are tested before the
    // call.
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

// Derives the button from the cell's state, so it is called after each change to that state. A
// cell without copy text hides the button even under the pointer; with text, a copied cell keeps
// showing it after the pointer has left, until `copied` goes back to false.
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
    // The layout holds the view at its size hint, so the view grows and shrinks with the body that
    // rebuild() puts in.
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    rebuild();
    // Connected after the first rebuild(), which has stored the key that these slots compare
    // against.
    connect(&chart, &DistributionColumnChart::kindChanged, this, &DistributionChartOptionsView::rebuildIfNeeded);
    connect(&chart, &DistributionColumnChart::modelChanged, this, &DistributionChartOptionsView::rebuildIfNeeded);
}

// Names what decides which controls exist: the kind's number, or -1 before there is one, then the
// percentiles' ids in order. Kind 0 with two percentiles gives "0:id1:id2". A percentile's value
// or tick is left out on purpose of the comparison: those change what a control shows, not which
// controls there are.
QString DistributionChartOptionsView::structureKey() const
{
    QString key = QString::number(m_chart.kind() ? static_cast<int>(*m_chart.kind()) : -1);
    if (const auto* binned = dynamic_cast<const BinnedDistributionChartModel*>(m_chart.model()))
        for (const PercentilOptionPtr& option : binned->percentiles())
            key += QLatin1Char(':') + QString::fromStdString(option->id().toString());
    return key;
}

// An unchanged structure keeps its widgets, so ticking a box does not destroy the box that is
// still handling the click. A changed kind must take the rebuild path, because the updaters hold
// bare pointers to a model that the chart has replaced.
void DistributionChartOptionsView::rebuildIfNeeded()
{
    if (structureKey() != m_structure)
        rebuild();
    else
        update();
}

namespace {

// Builds the options' sections into the body; every control it makes
// leaves an updater that refreshes it from the model.
struct OptionsBuilder {
    QWidget* body;
    QVBoxLayout* column;
    QObject* context; // the view: the context of the controls' connections
    // A reference to the view's own list, so what the builder adds outlives the builder. The
    // closures capture bare pointers to controls under `body`: the list has to be cleared when
    // that body is deleted.
    std::vector<std::function<void()>>& updaters;

    // A grid section: rows of label cell, stretch, value or control cell.
    [[nodiscard]] QVBoxLayout* section(const QString& title) const
    {
        auto* box = new QWidget(body);
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        layout->addWidget(sectionTitle(title, box));
        column->addWidget(box);
        return layout;
    }
    // Parented to the body for the moment; statisticRow() moves the label into its row.
    [[nodiscard]] QLabel* plainLabel(const QString& text) const { return new QLabel(text, body); }
    // A statistic row; `hover` tells the model, `value` reads the row's value
    // (nothing shows a dash), `copyText` the unformatted value.
    void statisticRow(QVBoxLayout* into, QWidget* label, std::function<void(bool)> hover,
        std::function<QString()> valueText, std::function<QString()> copyText) const;
};

// The value cell of a statistic row: its copy button and the value.
std::shared_ptr<ValueCell> valueCell(QWidget* row)
{
    auto cell = std::make_shared<ValueCell>();
    cell->copy = new QToolButton(row);
    cell->copy->setObjectName(QStringLiteral("DistributionOptionCopy"));
    cell->copy->setAutoRaise(true);
    cell->copy->setIconSize(QSize(12, 12));
    cell->copy->setAccessibleName(DistributionChartOptionsView::tr("Copy value"));
    // The hidden button keeps its room, so the value beside it does not shift when the pointer
    // enters or leaves the row.
    QSizePolicy keep = cell->copy->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    cell->copy->setSizePolicy(keep);
    cell->text = new QLabel(row);
    cell->text->setObjectName(QStringLiteral("DistributionOptionValue"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    cell->text->setFont(mono);
    cell->text->setForegroundRole(QPalette::PlaceholderText);
    return cell;
}

// Lays out label, stretch, copy button and value in one row, then wires three things to a shared
// cell: hovering, copying and refreshing. `label` may be a plain label or a checkbox and becomes
// the row's child.
void OptionsBuilder::statisticRow(QVBoxLayout* into, QWidget* label, std::function<void(bool)> hover,
    std::function<QString()> valueText, std::function<QString()> copyText) const
{
    auto* row = new OptionRow(std::move(hover), into->parentWidget());
    row->setObjectName(QStringLiteral("DistributionOptionRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    label->setParent(row);
    layout->addWidget(label);
    layout->addStretch(1);
    // Shared because the row's hover callback, the button's handler, the timer and the updater all
    // work on the same state and end at different times.
    const std::shared_ptr<ValueCell> cell = valueCell(row);
    layout->addWidget(cell->copy);
    layout->addWidget(cell->text);
    into->addWidget(row);
    row->hovered = [cell](bool hovered) {
        cell->hovered = hovered;
        showCopyButton(*cell);
    };
    QObject::connect(cell->copy, &QToolButton::clicked, row, [cell, row] {
        if (cell->copyText.isEmpty())
            return;
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->clear();
        clipboard->setText(cell->copyText);
        cell->copied = true;
        showCopyButton(*cell);
        // The row is the timer's context: if a rebuild deletes the row within the second, the
        // callback is dropped and does not touch a deleted button.
        QTimer::singleShot(copiedCheckMs, row, [cell] {
            cell->copied = false;
            showCopyButton(*cell);
        });
    });
    // An empty value text means the row has no value. It then shows the dash and drops the copy
    // text as well, which hides the copy button, so the dash itself can't be copied.
    const auto refresh = [cell, valueText = std::move(valueText), copyText = std::move(copyText)] {
        const QString text = valueText();
        cell->text->setText(text.isEmpty() ? QStringLiteral("-") : text);
        cell->copyText = text.isEmpty() ? QString() : copyText();
        showCopyButton(*cell);
    };
    // Filled once now so the row has its texts from the start, then kept for later updates.
    refresh();
    updaters.push_back(refresh);
}

void addShowNullsRow(const OptionsBuilder& build, QVBoxLayout* info, DistributionColumnChart& chart,
    DistributionChartModel* model)
{
    auto* row = new QWidget(build.body);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(DistributionChartOptionsView::tr("Show nulls"), row));
    layout->addStretch(1);
    auto* nulls = new QCheckBox(row);
    nulls->setObjectName(QStringLiteral("DistributionOptionShowNulls"));
    nulls->setAccessibleName(DistributionChartOptionsView::tr("Show nulls"));
    layout->addWidget(nulls);
    info->addWidget(row);
    // The handler asks the chart for its model at the time of the click, and does nothing when
    // there is none.
    QObject::connect(nulls, &QCheckBox::toggled, build.context, [&chart](bool shown) {
        if (chart.model())
            chart.model()->setShowNulls(shown);
    });
    build.updaters.push_back([nulls, model] {
        // Without the blocker, setChecked() would emit toggled and write the model's own state
        // back to it as if the user had clicked. The other updaters that set a control block its
        // signals for the same reason.
        const QSignalBlocker blocker(nulls);
        nulls->setChecked(model->showNulls());
    });
}

// A histogram's row: hovering it previews its line, its value is the row's.
// A histogram's rows are computed once per refresh of the view, not once per
// row: every statistic reads the same snapshot.
struct BinnedRowReading {
    BinnedDistributionChartModel* binned;
    // Held by shared pointer, so the copies of this reading captured by the rows' callbacks see
    // the renewed values; a plain vector would be copied and stay as it was at build time.
    std::shared_ptr<std::vector<DistributionChartOptionRow>> rows;

    // A reading of `binned` whose snapshot the view's refresh renews before
    // any row reads it (the first of the rows' updaters).
    [[nodiscard]] static BinnedRowReading following(const OptionsBuilder& build, BinnedDistributionChartModel* binned)
    {
        BinnedRowReading reading {binned, std::make_shared<std::vector<DistributionChartOptionRow>>()};
        *reading.rows = binnedChartOptionRows(*binned);
        // Must be registered before the rows' own updaters. Updaters run in the order they were
        // added, so a later place would let the rows show the snapshot of the refresh before.
        build.updaters.push_back([binned, rows = reading.rows] { *rows = binnedChartOptionRows(*binned); });
        return reading;
    }

    // Looks the item up in the snapshot, first match first. An item that is no longer there gives
    // nothing, which the row shows as a dash.
    [[nodiscard]] std::optional<double> valueOf(const DistributionOptionItem& item) const
    {
        for (const DistributionChartOptionRow& row : *rows)
            if (row.item == item)
                return row.value;
        return std::nullopt;
    }
    // Entering a row names its item as the model's hovered option and leaving it clears the
    // option. The model pointer is captured by itself, as the callback has no use for the
    // snapshot.
    [[nodiscard]] std::function<void(bool)> hover(DistributionOptionItem item) const
    {
        return [binned = binned, item](bool hovered) {
            if (hovered)
                binned->setHoveredOption(item);
            else
                binned->setHoveredOption(std::nullopt);
        };
    }
    // Reads the snapshot when called, not when made. copy() below does the same but gives the
    // number unformatted, so a pasted value carries no display formatting.
    [[nodiscard]] std::function<QString()> text(DistributionOptionItem item) const
    {
        return [reading = *this, item] {
            const std::optional<double> value = reading.valueOf(item);
            return value ? formatDecimal(*value) : QString();
        };
    }
    [[nodiscard]] std::function<QString()> copy(DistributionOptionItem item) const
    {
        return [reading = *this, item] {
            const std::optional<double> value = reading.valueOf(item);
            return value ? shortestDoubleText(*value) : QString();
        };
    }
};

// A histogram's statistics in Info and its guidelines, each a checkbox
// ticked while the line is drawn; returns the Guidelines section.
QVBoxLayout* addBinnedRows(const OptionsBuilder& build, QVBoxLayout* info, const BinnedRowReading& reading)
{
    BinnedDistributionChartModel* binned = reading.binned;
    QVBoxLayout* guidelines = nullptr;
    for (const DistributionChartOptionRow& row : *reading.rows) {
        if (row.section == DistributionChartOptionRow::Section::info) {
            build.statisticRow(info, build.plainLabel(row.label), reading.hover(row.item), reading.text(row.item),
                reading.copy(row.item));
            continue;
        }
        // The section is made at the first guideline row, and `info` exists already, so Guidelines
        // stands below Info in the column.
        if (!guidelines)
            guidelines = build.section(DistributionChartOptionsView::tr("Guidelines"));
        // Throws std::bad_variant_access if the row's item is of another type, so a row outside
        // the Info section has to carry a guideline type.
        const auto type = std::get<DistributionChartGuidelineType>(row.item);
        auto* box = new QCheckBox(row.label, build.body);
        box->setObjectName(QStringLiteral("DistributionOptionGuideline"));
        QObject::connect(box, &QCheckBox::toggled, build.context,
            [binned, type](bool shown) { binned->setGuidelineShown(type, shown); });
        build.updaters.push_back([box, binned, type] {
            const QSignalBlocker blocker(box);
            box->setChecked(binned->isGuidelineShown(type));
        });
        build.statisticRow(guidelines, box, reading.hover(row.item), reading.text(row.item), reading.copy(row.item));
    }
    // A histogram without guideline rows still gets the section, because the percentile rows and
    // the Add Percentile button go into it. The caller can rely on a non-null result.
    if (!guidelines)
        guidelines = build.section(DistributionChartOptionsView::tr("Guidelines"));
    return guidelines;
}

// The user's percentile lines, each ticked while drawn, with its value.
void addPercentileRows(const OptionsBuilder& build, QVBoxLayout* guidelines, const BinnedRowReading& reading)
{
    BinnedDistributionChartModel* binned = reading.binned;
    for (const PercentilOptionPtr& option : binned->percentiles()) {
        const DistributionOptionItem item = DistributionOptionPercentile {option->index()};
        auto* box = new QCheckBox(option->label(), build.body);
        box->setObjectName(QStringLiteral("DistributionOptionPercentile"));
        // The callbacks do not keep the option alive. If the model drops it before the view is
        // rebuilt, the tick and the updater do nothing and the value falls back to the dash.
        const std::weak_ptr<PercentilOption> weak = option;
        QObject::connect(box, &QCheckBox::toggled, build.context, [weak](bool shown) {
            if (const PercentilOptionPtr held = weak.lock())
                held->setShowInChart(shown);
        });
        build.updaters.push_back([box, weak] {
            if (const PercentilOptionPtr held = weak.lock()) {
                const QSignalBlocker blocker(box);
                box->setChecked(held->showInChart());
            }
        });
        // The value is read from the option itself and not from the snapshot, since the chart sets
        // it there later, when the background computation answers. Until then the row shows a
        // dash.
        build.statisticRow(guidelines, box, reading.hover(item),
            [weak] {
                const PercentilOptionPtr held = weak.lock();
                return held && held->value() ? formatDecimal(*held->value()) : QString();
            },
            [weak] {
                const PercentilOptionPtr held = weak.lock();
                return held && held->value() ? shortestDoubleText(*held->value()) : QString();
            });
    }
}

void addPercentileButton(const OptionsBuilder& build, QVBoxLayout* guidelines, BinnedDistributionChartModel* binned,
    DistributionChartOptionsView* view)
{
    auto* add = new QPushButton(DistributionChartOptionsView::tr("Add Percentile…"), build.body);
    add->setObjectName(QStringLiteral("DistributionOptionAddPercentile"));
    add->setEnabled(binned->data() != nullptr);
    // Data may be cleared and come back without a change of kind, and so without a rebuild; the
    // updater lets the button follow.
    build.updaters.push_back([add, binned] { add->setEnabled(binned->data() != nullptr); });
    const QPointer<DistributionChartOptionsView> self(view);
    QObject::connect(add, &QPushButton::clicked, build.context, [self] {
        if (self)
            self->openPercentileDialog();
    });
    guidelines->addWidget(add, 0, Qt::AlignLeft);
}

// A time histogram's statistics in Info, and its Time Unit.
void addTimeRows(const OptionsBuilder& build, QVBoxLayout* info, TimeDistributionChartModel* time,
    DistributionColumnChart& chart)
{
    // Computes the rows afresh for each read and returns a copy, so nothing refers into the
    // temporary list after the lambda ends. An item that is missing from the new list gives
    // nothing.
    const auto rowOf = [time](DistributionOptionTimeItem item) -> std::optional<TimeChartOptionRow> {
        for (TimeChartOptionRow& row : timeChartOptionRows(*time))
            if (row.item == item)
                return std::move(row);
        return std::nullopt;
    };
    for (const TimeChartOptionRow& row : timeChartOptionRows(*time)) {
        const DistributionOptionTimeItem item = row.item;
        build.statisticRow(info, build.plainLabel(row.label),
            [time, item](bool hovered) {
                if (hovered)
                    time->setHoveredOption(item);
                else
                    time->setHoveredOption(std::nullopt);
            },
            [rowOf, item] {
                // A row without copy text counts as having no value: its own text is passed over
                // and the dash is shown.
                const auto found = rowOf(item);
                return found && found->copyText ? found->text : QString();
            },
            [rowOf, item] {
                const auto found = rowOf(item);
                return found && found->copyText ? *found->copyText : QString();
            });
    }
    QVBoxLayout* unitSection = build.section(DistributionChartOptionsView::tr("Time Unit"));
    auto* units = new QComboBox(build.body);
    units->setObjectName(QStringLiteral("DistributionOptionTimeUnit"));
    units->setAccessibleName(DistributionChartOptionsView::tr("Time Unit"));
    // The units on offer depend on the column's type, so a unit's place in the list is not its
    // enum value. The number travels as item data, and both the updater and the handler go through
    // that data.
    for (const TimeBucketGranularity unit : timeChartGranularities(chart.columnType()))
        units->addItem(timeChartGranularityLabel(unit), static_cast<int>(unit));
    unitSection->addWidget(units);
    build.updaters.push_back([units, time] {
        const QSignalBlocker blocker(units);
        // findData() gives -1 for a unit the list does not offer, which leaves the box with no
        // current entry.
        units->setCurrentIndex(units->findData(static_cast<int>(time->granularity())));
    });
    // `activated` is emitted for the user's choice and not for setCurrentIndex(), so a refresh
    // from the model can't start a new computation of the frame.
    QObject::connect(units, &QComboBox::activated, build.context, [&chart, units](int index) {
        chart.chooseTimeUnit(static_cast<TimeBucketGranularity>(units->itemData(index).toInt()));
    });
}

// The Nulls of a true/false or value-count chart.
void addNullsRow(const OptionsBuilder& build, QVBoxLayout* info, BooleanDistributionChartModel* boolean,
    StringDistributionChartModel* string)
{
    // At most one of the two models is given, and the count comes from the one that has data. With
    // no data the count is empty and the row's callers turn it into 0, so this row shows a zero
    // where other statistics show a dash.
    const auto nullsCount = [boolean, string]() -> std::optional<int64_t> {
        if (boolean && boolean->data())
            return boolean->data()->nullsCount;
        if (string && string->data())
            return string->data()->nullsCount;
        return std::nullopt;
    };
    build.statisticRow(info, build.plainLabel(DistributionChartOptionsView::tr("Nulls")),
        [boolean, string](bool hovered) {
            if (boolean)
                boolean->setHoveredOption(hovered ? std::optional(DistributionChartBooleanMenuTarget::nulls) : std::nullopt);
            if (string)
                string->setHoveredOption(hovered ? std::optional(DistributionChartStringMenuTarget::nulls) : std::nullopt);
        },
        [nullsCount] { return formatDecimal(static_cast<double>(nullsCount().value_or(0))); },
        [nullsCount] { return shortestDoubleText(static_cast<double>(nullsCount().value_or(0))); });
}

} // namespace

void DistributionChartOptionsView::rebuild()
{
    // Stored first, so it describes the structure about to be built even when the function returns
    // early below.
    m_structure = structureKey();
    // The updaters point at controls inside the old body, so they go before the body does. The
    // body is deleted at once rather than later, so old and new controls do not share the layout.
    m_updaters.clear();
    if (m_body)
        delete m_body.data();
    auto* body = new QWidget(this);
    m_body = body;
    body->setFixedWidth(contentWidth);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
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
    // Before the chart has a model its kind is empty and the key is "-1". The first model changes
    // the key, so kindChanged replaces this message with the real controls.
    if (!model) {
        auto* none = new QLabel(tr("No options before the chart has data."), body);
        none->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(none);
        return;
    }
    const OptionsBuilder build{body, column, this, m_updaters};
    QVBoxLayout* info = build.section(tr("Info"));
    addShowNullsRow(build, info, m_chart, model);
    if (auto* binned = dynamic_cast<BinnedDistributionChartModel*>(model)) {
        // Made before the rows are added, so its snapshot updater precedes theirs in the list.
        const BinnedRowReading reading = BinnedRowReading::following(build, binned);
        QVBoxLayout* guidelines = addBinnedRows(build, info, reading);
        addPercentileRows(build, guidelines, reading);
        addPercentileButton(build, guidelines, binned, this);
    } else if (auto* time = dynamic_cast<TimeDistributionChartModel*>(model)) {
        addTimeRows(build, info, time, m_chart);
    } else {
        // The two casts can't both succeed, so addNullsRow() gets one model and one null pointer;
        // a model of some further class gets just the Show nulls row.
        auto* boolean = dynamic_cast<BooleanDistributionChartModel*>(model);
        auto* string = dynamic_cast<StringDistributionChartModel*>(model);
        if (boolean || string)
            addNullsRow(build, info, boolean, string);
        // The true/false popover stands 20 lower under its arrow (not in its
        // own window).
        if (boolean && !m_detached)
            column->setContentsMargins(0, 20, 0, 0);
    }
    update();
    adjustSize();
    // When the view is itself the top-level window, adjustSize() above has already resized it.
    // Otherwise the visible window around it has to shrink or grow to the new body too.
    if (QWidget* top = window(); top != this && top->isVisible())
        top->adjustSize();
}

// Shares its name with QWidget::update() but runs the updaters instead of asking for a repaint.
// The order is the order of registration, which the histogram rows depend on.
void DistributionChartOptionsView::update()
{
    for (const auto& updater : m_updaters)
        updater();
}

// Returns null when the chart is not a histogram or holds no data, so the caller has to check.
// Otherwise the dialog is shown without blocking, and its answer goes to the chart's
// addPercentile().
PercentileDialog* DistributionChartOptionsView::openPercentileDialog()
{
    auto* binned = dynamic_cast<BinnedDistributionChartModel*>(m_chart.model());
    if (!binned || !binned->data())
        return nullptr;
    // The dialog stays open after this function returns and may outlive the chart. The guarded
    // pointer turns a late answer into nothing.
    QPointer<DistributionColumnChart> chart(&m_chart);
    // The popover closes for the dialog, which takes the keys (a torn-off
    // window stays).
    if (window()->windowType() == Qt::Popup)
        window()->close();
    // Parented to the chart's window and not to this view, whose popover has just been closed.
    auto* dialog = new PercentileDialog([chart](double percentile) {
        if (chart)
            chart->addPercentile(percentile);
    }, m_chart.window());
    dialog->show();
    emit percentileDialogShown(dialog);
    return dialog;
}

} // namespace vorn
