#include "VornTrevani/ProfileViews/ProfilePageView.h"

#include "VornTrevani/ProfileViews/ProfileCaseSheets.h"
#include "VornTrevani/ProfileViews/ColumnTypeDonut.h"
#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"
#include "VornTrevani/ProfileViews/ProfileColumnCard.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Profile/ProfileController.h"
#include "VornTrevani/Profile/ProfileResultInterpretation.h"
#include "VornTrevani/Profile/ProfileTabModel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace vorn {

namespace {

enum AlertColumn { BadgeColumn, NameColumn, DescriptionColumn };
constexpr int columnNameRole = Qt::UserRole + 1;

QGroupBox* tile(const QString& title, QWidget* parent)
{
    return new QGroupBox(title, parent);
}

// Blue for -1, white for 0, red for +1.
QColor correlationColor(double value)
{
    const double t = std::clamp(std::abs(value), 0.0, 1.0);
    const QColor end = value < 0 ? QColor(59, 118, 219) : QColor(219, 68, 55);
    return QColor::fromRgbF(1.0 + (end.redF() - 1.0) * t, 1.0 + (end.greenF() - 1.0) * t, 1.0 + (end.blueF() - 1.0) * t);
}

} // namespace

ProfilePageView::ProfilePageView(std::shared_ptr<DataFrame> frame, ProfileController& controller, QWidget* parent)
    : QWidget(parent)
    , m_frame(std::move(frame))
    , m_model(new ProfileTabModel(m_frame, controller, this))
{
    setObjectName(QStringLiteral("ProfilePage"));
    buildHeader();

    auto* content = new QWidget;
    auto* page = new QVBoxLayout(content);
    page->setContentsMargins(16, 12, 16, 16);
    page->setSpacing(12);

    // Summary and alerts side by side.
    QGroupBox* summary = tile(tr("Overview"), content);
    auto* summaryLayout = new QGridLayout(summary);
    m_types = new ColumnTypeDonut(summary);
    connect(m_types, &ColumnTypeDonut::categoryPicked, this, &ProfilePageView::setTypeCategory);
    m_rows = new QLabel(summary);
    m_rows->setObjectName(QStringLiteral("ProfileRowCount"));
    summaryLayout->addWidget(m_types, 0, 0, 1, 2);
    summaryLayout->addWidget(new QLabel(tr("Rows"), summary), 1, 0);
    summaryLayout->addWidget(m_rows, 1, 1);
    for (int r = 0; r < 3; ++r) {
        auto* name = new QLabel(summary);
        auto* value = new QLabel(summary);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        summaryLayout->addWidget(name, 2 + r, 0);
        summaryLayout->addWidget(value, 2 + r, 1);
        m_statistics.emplace_back(name, value);
    }
    summaryLayout->setRowStretch(5, 1);

    QGroupBox* alerts = tile(tr("Alerts"), content);
    auto* alertsLayout = new QVBoxLayout(alerts);
    m_alerts = new QTreeWidget(alerts);
    m_alerts->setObjectName(QStringLiteral("ProfileAlerts"));
    m_alerts->setAccessibleName(tr("Alerts"));
    m_alerts->setRootIsDecorated(false);
    m_alerts->setColumnCount(3);
    m_alerts->setHeaderLabels({tr("Alert"), tr("Column"), tr("Details")});
    m_alerts->setAlternatingRowColors(true);
    m_alerts->setMinimumHeight(160);
    m_alerts->setToolTip(tr("Double-click or press Return to go to the column"));
    connect(m_alerts, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (item)
            scrollToColumn(item->data(NameColumn, columnNameRole).toString().toStdString());
    });
    m_noAlerts = new QLabel(tr("No alerts"), alerts);
    m_noAlerts->setAlignment(Qt::AlignCenter);
    m_noAlerts->setForegroundRole(QPalette::PlaceholderText);
    alertsLayout->addWidget(m_alerts);
    alertsLayout->addWidget(m_noAlerts);

    auto* top = new QHBoxLayout;
    top->addWidget(summary, 2);
    top->addWidget(alerts, 3);
    page->addLayout(top);

    QGroupBox* correlations = tile(tr("Correlations"), content);
    auto* correlationLayout = new QVBoxLayout(correlations);
    m_correlations = new QTableWidget(correlations);
    m_correlations->setObjectName(QStringLiteral("ProfileCorrelations"));
    m_correlations->setAccessibleName(tr("Correlations"));
    m_correlations->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_correlations->setMinimumHeight(180);
    m_noCorrelations = new QLabel(correlations);
    m_noCorrelations->setAlignment(Qt::AlignCenter);
    m_noCorrelations->setForegroundRole(QPalette::PlaceholderText);
    correlationLayout->addWidget(m_correlations);
    correlationLayout->addWidget(m_noCorrelations);
    page->addWidget(correlations);

    // The columns, with their filters.
    auto* columnsHeader = new QHBoxLayout;
    auto* columnsTitle = new QLabel(tr("Columns"), content);
    QFont titleFont = columnsTitle->font();
    titleFont.setWeight(QFont::DemiBold);
    columnsTitle->setFont(titleFont);
    // The kinds in the scope bar's order; index 0 shows every column.
    QStringList scopes{tr("All")};
    for (const ColumnTypeCategory category : allColumnTypeCategories)
        scopes << displayName(category);
    m_kind = new ScopeSegmentedControl(scopes, content);
    m_kind->setAccessibleName(tr("Column kind"));
    connect(m_kind, &ScopeSegmentedControl::indexSelected, this, [this](int index) {
        setTypeCategory(index <= 0 ? std::nullopt : std::optional<ColumnTypeCategory>(allColumnTypeCategories[index - 1]));
    });
    m_search = new QLineEdit(content);
    m_search->setAccessibleName(tr("Search columns"));
    m_search->setPlaceholderText(tr("Search columns"));
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textChanged, this, &ProfilePageView::setSearchText);
    columnsHeader->addWidget(columnsTitle);
    columnsHeader->addStretch(1);
    columnsHeader->addWidget(m_kind);
    columnsHeader->addWidget(m_search);
    page->addLayout(columnsHeader);
    m_cardGrid = new QGridLayout;
    m_cardGrid->setSpacing(12);
    page->addLayout(m_cardGrid);
    page->addStretch(1);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(content);
    static_cast<QVBoxLayout*>(layout())->addWidget(m_scroll, 1);

    connect(m_model, &ProfileTabModel::columnsChanged, this, [this] {
        updateSummary();
        updateAlerts();
        updateCorrelations();
        updateCards();
    });
    connect(m_model, &ProfileTabModel::statisticsChanged, this, &ProfilePageView::updateSummary);
    connect(m_model, &ProfileTabModel::rowCountChanged, this, &ProfilePageView::updateSummary);
    connect(m_model, &ProfileTabModel::jobActiveChanged, this, [this] {
        updateHeader();
        updateCorrelations();
    });
    connect(m_model, &ProfileTabModel::staleChanged, this, &ProfilePageView::updateHeader);
    connect(m_model, &ProfileTabModel::confirmationRequested, this, &ProfilePageView::confirmLargeProfile,
        Qt::QueuedConnection);
    connect(m_frame.get(), &DataFrame::nameChanged, this, &ProfilePageView::updateHeader);
    if (Document* document = m_frame->document())
        connect(document, &Document::frameStateChanged, this, [this](const Uuid& frameId, FrameChanges changes) {
            if (frameId == m_frame->id() && changes.testFlag(FrameChange::distributions))
                feedCharts();
        });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &ProfilePageView::updateAttachment);
    updateHeader();
    updateSummary();
    updateAlerts();
    updateCorrelations();
    updateCards();
}

ProfilePageView::~ProfilePageView() = default;

void ProfilePageView::buildHeader()
{
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("ProfileTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    m_status = new QLabel(this);
    m_status->setForegroundRole(QPalette::PlaceholderText);
    m_stale = new QLabel(tr("Stale"), this);
    m_stale->setObjectName(QStringLiteral("ProfileStale"));
    m_stale->setToolTip(tr("The frame changed after this profile was made. Re-run it to update."));
    m_stale->setStyleSheet(QStringLiteral(
        "QLabel { color: rgb(200,110,0); background: rgba(255,149,0,38); border: 1px solid rgba(255,149,0,128);"
        " border-radius: 4px; padding: 1px 6px; font-size: 10px; font-weight: 600; }"));
    m_rerun = new QPushButton(tr("Re-run Profile"), this);
    m_stop = new QPushButton(tr("Stop"), this);
    m_cases = new QPushButton(tr("View Profile Cases\u2026"), this);
    m_choose = new QPushButton(tr("Choose Cases\u2026"), this);
    connect(m_rerun, &QPushButton::clicked, this, [this] { m_model->runDefaultCases(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { m_model->cancelRun(); });
    connect(m_cases, &QPushButton::clicked, this, &ProfilePageView::showCasesSheet);
    connect(m_choose, &QPushButton::clicked, this, &ProfilePageView::showCaseSelectionSheet);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 10, 16, 6);
    header->addWidget(m_title);
    header->addWidget(m_stale);
    header->addWidget(m_status, 1);
    header->addWidget(m_stop);
    header->addWidget(m_rerun);
    header->addWidget(m_cases);
    header->addWidget(m_choose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
}

void ProfilePageView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A tab in the background gives its chart pages back.
    for (const auto& [name, card] : m_cards)
        card->setAttached(false);
}

void ProfilePageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateAttachment();
}

void ProfilePageView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QTimer::singleShot(0, this, &ProfilePageView::updateAttachment);
    if (m_wasShown)
        return;
    m_wasShown = true;
    // After the page is in its window, so the confirmation has a parent.
    QTimer::singleShot(0, this, [this] { m_model->considerAutoRun(); });
}

void ProfilePageView::updateHeader()
{
    m_title->setText(tr("Profile of \u201C%1\u201D").arg(QString::fromStdString(m_frame->flowDataFrame()->name())));
    m_stale->setVisible(m_model->isStale());
    const bool running = m_model->isProfileJobActive();
    m_stop->setVisible(running);
    m_rerun->setEnabled(!running);
    m_status->setText(running ? tr("Profiling\u2026") : QString());
}

void ProfilePageView::updateSummary()
{
    const FrameStatePtr& state = m_frame->state();
    m_types->setDistribution(state && state->schema ? ColumnTypeDistribution::of(*state->schema) : ColumnTypeDistribution{});
    const auto rows = m_model->rowCount();
    m_rows->setText(rows ? QLocale().toString(static_cast<qulonglong>(*rows)) : QStringLiteral("\u2014"));
    const auto statistics = m_model->statistics();
    for (size_t i = 0; i < m_statistics.size() && i < statistics.size(); ++i) {
        m_statistics[i].first->setText(title(statistics[i].statistic));
        m_statistics[i].second->setText(valueText(statistics[i]));
    }
}

void ProfilePageView::updateAlerts()
{
    m_alerts->clear();
    const auto& columnData = m_model->columnData();
    for (const ProfileAlert& alert : m_model->alerts()) {
        auto* item = new QTreeWidgetItem(m_alerts);
        item->setText(BadgeColumn, title(alert.type));
        item->setForeground(BadgeColumn, isWarning(alert.type) ? QColor(220, 120, 0) : QColor(0, 112, 230));
        item->setText(NameColumn, QString::fromStdString(alert.columnName));
        item->setData(NameColumn, columnNameRole, QString::fromStdString(alert.columnName));
        const auto column = columnData.find(alert.columnName);
        item->setText(DescriptionColumn, column != columnData.end() ? message(alert.type, column->second) : title(alert.type));
    }
    m_alerts->resizeColumnToContents(BadgeColumn);
    m_alerts->resizeColumnToContents(NameColumn);
    const bool none = m_model->alerts().empty();
    m_alerts->setVisible(!none);
    m_noAlerts->setVisible(none);
}

void ProfilePageView::updateCorrelations()
{
    const auto& table = m_model->correlationTable();
    std::vector<std::string> names;
    std::map<std::pair<std::string, std::string>, double> values;
    if (table) {
        for (int64_t row = 0; row < table->nRows(); ++row) {
            const auto a = stringValue(*table, "column_a", row);
            const auto b = stringValue(*table, "column_b", row);
            const auto value = doubleValue(*table, "correlation", row);
            if (!a || !b)
                continue;
            for (const std::string& name : {*a, *b})
                if (std::find(names.begin(), names.end(), name) == names.end())
                    names.push_back(name);
            if (value) {
                values[{*a, *b}] = *value;
                values[{*b, *a}] = *value;
            }
        }
    }
    const bool valid = names.size() >= 2 && !values.empty();
    m_correlations->setVisible(valid);
    m_noCorrelations->setVisible(!valid);
    if (m_model->isProfileJobActive() && !table)
        m_noCorrelations->setText(tr("Computing correlations\u2026"));
    else if (!table)
        m_noCorrelations->setText(tr("Correlations were not part of this profile"));
    else
        m_noCorrelations->setText(tr("No correlations between numeric columns"));
    if (!valid) {
        m_correlations->clear();
        return;
    }
    const int n = static_cast<int>(names.size());
    m_correlations->setRowCount(n);
    m_correlations->setColumnCount(n);
    QStringList labels;
    for (const std::string& name : names)
        labels << QString::fromStdString(name);
    m_correlations->setHorizontalHeaderLabels(labels);
    m_correlations->setVerticalHeaderLabels(labels);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const auto found = values.find({names[static_cast<size_t>(r)], names[static_cast<size_t>(c)]});
            const std::optional<double> value = r == c ? std::optional<double>(1.0)
                : found != values.end()                ? std::optional<double>(found->second)
                                                       : std::nullopt;
            auto* item = new QTableWidgetItem(value ? QLocale().toString(*value, 'f', 2) : QStringLiteral("\u2014"));
            item->setTextAlignment(Qt::AlignCenter);
            if (value) {
                item->setBackground(correlationColor(*value));
                item->setForeground(QColor(20, 20, 20));
            }
            m_correlations->setItem(r, c, item);
        }
    m_correlations->resizeColumnsToContents();
}

void ProfilePageView::updateCards()
{
    const std::vector<ProfileColumnData> columns = m_model->columns();
    std::map<std::string, ProfileColumnCard*> kept;
    while (m_cardGrid->count() > 0)
        m_cardGrid->takeAt(0);
    int position = 0;
    for (const ProfileColumnData& column : columns) {
        ProfileColumnCard* card = nullptr;
        if (const auto found = m_cards.find(column.name); found != m_cards.end()) {
            card = found->second;
            m_cards.erase(found);
        } else {
            card = new ProfileColumnCard(m_frame, m_cardGrid->parentWidget());
            connect(card, &ProfileColumnCard::chartChoicesChanged, this,
                [this](const ProfileColumnData& changed) { m_model->updateColumn(changed); });
        }
        card->configure(column);
        kept[column.name] = card;
        const QString name = QString::fromStdString(column.name);
        const bool shown = (!m_kindFilter || columnTypeCategory(column.type) == *m_kindFilter)
            && (m_searchText.isEmpty() || name.contains(m_searchText, Qt::CaseInsensitive));
        card->setVisible(shown);
        if (shown) {
            m_cardGrid->addWidget(card, position / 2, position % 2);
            ++position;
        }
    }
    for (const auto& [name, card] : m_cards)
        delete card;
    m_cards = std::move(kept);
    feedCharts();
    QTimer::singleShot(0, this, &ProfilePageView::updateAttachment);
}

void ProfilePageView::feedCharts()
{
    const FrameStatePtr& state = m_frame->state();
    for (const auto& [name, card] : m_cards) {
        DistributionChartDataPtr data;
        bool loading = false;
        if (state) {
            const FrameDistributions& distributions = *state->distributions;
            if (const auto found = distributions.charts.find(name); found != distributions.charts.end())
                data = found->second;
            if (const auto found = distributions.isLoadingChart.find(name); found != distributions.isLoadingChart.end())
                loading = found->second;
        }
        card->setChartData(data, loading || (!data && state && state->isLoadingDistributions));
    }
}

void ProfilePageView::updateAttachment()
{
    // Only cards in view, and a screen's height either side, hold a chart page.
    QWidget* viewport = m_scroll->viewport();
    const int margin = viewport->height();
    const QRect near = viewport->rect().adjusted(0, -margin, 0, margin);
    for (const auto& [name, card] : m_cards) {
        const QRect area(card->mapTo(viewport, QPoint(0, 0)), card->size());
        card->setAttached(card->isVisible() && isVisible() && near.intersects(area));
    }
}

ProfileColumnCard* ProfilePageView::card(const std::string& column) const
{
    const auto found = m_cards.find(column);
    return found != m_cards.end() ? found->second : nullptr;
}

void ProfilePageView::scrollToColumn(const std::string& column)
{
    ProfileColumnCard* target = card(column);
    if (!target)
        return;
    if (!target->isVisible()) {
        // A filtered-out card is shown again by clearing the filters.
        setTypeCategory(std::nullopt);
        m_search->clear();
    }
    m_scroll->widget()->layout()->activate();
    m_scroll->ensureWidgetVisible(target, 0, 24);
    target->setFocus(Qt::OtherFocusReason);
}

void ProfilePageView::setTypeCategory(std::optional<ColumnTypeCategory> category)
{
    m_kind->setSelectedIndex(category ? static_cast<int>(*category) + 1 : 0);
    m_types->setSelectedCategory(category);
    m_kindFilter = category;
    updateCards();
}

void ProfilePageView::setSearchText(const QString& text)
{
    m_searchText = text.trimmed();
    updateCards();
}

void ProfilePageView::showCasesSheet()
{
    auto* dialog = new ProfileCasesDialog(m_model->profileCaseRows(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
}

void ProfilePageView::showCaseSelectionSheet()
{
    auto* dialog = new ProfileCaseSelectionDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    QPointer<ProfileCaseSelectionDialog> guard = dialog;
    connect(dialog, &QDialog::accepted, this, [this, guard] {
        if (guard)
            m_model->runSelectedCases(guard->selectedTypes());
    });
    dialog->open();
}

void ProfilePageView::confirmLargeProfile(std::optional<uint64_t> rowCount)
{
    auto* box = new QMessageBox(this);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(tr("Profile Large Dataset?"));
    box->setText(tr("Profile Large Dataset?"));
    box->setInformativeText(rowCount
            ? tr("This dataset contains %1 rows. Profiling may take a significant amount of time and use "
                 "considerable resources. Do you want to continue?")
                  .arg(QLocale().toString(static_cast<qulonglong>(*rowCount)))
            : tr("The size of this dataset is not known. Profiling may take a significant amount of time and "
                 "use considerable resources, and a remote source may bill the queries. Do you want to continue?"));
    box->setObjectName(QStringLiteral("ProfileLargeDatasetAlert"));
    QPushButton* entire = box->addButton(tr("Profile Entire Dataset"), QMessageBox::AcceptRole);
    QPushButton* choose = box->addButton(tr("Choose Cases\u2026"), QMessageBox::ActionRole);
    box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(entire);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    QPointer<QMessageBox> guard = box;
    connect(box, &QMessageBox::finished, this, [this, guard, entire, choose] {
        if (!guard)
            return;
        if (guard->clickedButton() == entire)
            m_model->runDefaultCases();
        else if (guard->clickedButton() == choose)
            QTimer::singleShot(0, this, &ProfilePageView::showCaseSelectionSheet);
    });
    box->open();
}

} // namespace vorn
