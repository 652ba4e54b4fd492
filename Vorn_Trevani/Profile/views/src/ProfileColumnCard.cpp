#include "VornTrevani/ProfileViews/ProfileColumnCard.h"

#include "VornTrevani/Profile/ProfileAlert.h"
#include "VornTrevani/Profile/ProfileCardText.h"
#include "VornTrevani/DistributionsViews/DistributionColumnChart.h"
#include "VornTrevani/Platform/NotificationCenter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace vorn {

namespace {

constexpr int figureRows = 4;
constexpr size_t frequentValuesShown = 5;
constexpr int chartHeight = 170;

QColor badgeColor(ProfileAlertType type)
{
    switch (type) {
    case ProfileAlertType::highMissing: return QColor(255, 149, 0);
    case ProfileAlertType::constant: return QColor(255, 59, 48);
    case ProfileAlertType::highCardinality: return QColor(175, 82, 222);
    case ProfileAlertType::unique: return QColor(48, 176, 199);
    case ProfileAlertType::zeros: return QColor(204, 163, 0);
    case ProfileAlertType::imbalance: return QColor(52, 199, 89);
    case ProfileAlertType::missing: break;
    }
    return QColor(142, 142, 147);
}

} // namespace

ProfileColumnCard::ProfileColumnCard(DataFramePtr frame, QWidget* parent)
    : QFrame(parent)
    , m_frame(std::move(frame))
{
    setObjectName(QStringLiteral("ProfileColumnCard"));
    setFrameShape(QFrame::StyledPanel);
    setMinimumWidth(320);
    m_name = new QLabel(this);
    QFont nameFont = m_name->font();
    nameFont.setWeight(QFont::DemiBold);
    m_name->setFont(nameFont);
    m_type = new QLabel(this);
    m_type->setForegroundRole(QPalette::PlaceholderText);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(m_name);
    titles->addWidget(m_type);
    m_badges = new QHBoxLayout;
    m_badges->setSpacing(4);
    auto* header = new QHBoxLayout;
    header->addLayout(titles, 1);
    header->addLayout(m_badges);

    m_values = new QLabel(this);
    m_values->setObjectName(QStringLiteral("ProfileFrequentValues"));
    m_values->setTextFormat(Qt::PlainText);
    m_values->setWordWrap(true);
    m_values->hide();

    m_figures = new QGridLayout;
    m_figures->setHorizontalSpacing(12);
    for (int r = 0; r < figureRows; ++r) {
        auto* title = new QLabel(this);
        auto* value = new QLabel(this);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont titleFont = title->font();
        titleFont.setWeight(QFont::DemiBold);
        title->setFont(titleFont);
        m_figures->addWidget(title, r, 0);
        m_figures->addWidget(value, r, 1);
        m_rows.emplace_back(title, value);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addLayout(header);
    m_chartSlot = new QVBoxLayout;
    layout->addLayout(m_chartSlot);
    layout->addWidget(m_values);
    layout->addLayout(m_figures);
    // A card beside a taller one keeps its rows together at the top.
    layout->addStretch(1);
}

void ProfileColumnCard::configure(const ProfileColumnData& column)
{
    if (m_column && *m_column == column)
        return;
    const bool newColumn = !m_column || m_column->name != column.name || !(m_column->type == column.type);
    m_column = column;
    if (newColumn && m_chart) {
        delete m_chart;
        m_chart = nullptr;
    }
    if (!m_chart && m_frame) {
        m_chart = new DistributionColumnChart(m_frame, column.name, column.type, NotificationCenter::shared(), this);
        m_chart->setMinimumHeight(chartHeight);
        m_chart->setMaximumHeight(chartHeight);
        m_chartSlot->addWidget(m_chart);
        m_chart->setChartData(m_chartData, !m_chartData);
        m_chart->setAttached(m_attached);
    }
    m_name->setText(QString::fromStdString(column.name));
    m_type->setText(QString::fromUtf8(rawValue(column.type.id)));
    setAccessibleName(tr("Column %1").arg(QString::fromStdString(column.name)));

    for (QLabel* badge : m_badgeLabels)
        delete badge;
    m_badgeLabels.clear();
    for (const ProfileAlertType type : ProfileAlert::alertTypes(column)) {
        auto* badgeLabel = new QLabel(badge(type), this);
        const QColor color = badgeColor(type);
        badgeLabel->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 4px; "
                                                 "padding: 2px 6px; font-size: 10px; font-weight: 500; }")
                                      .arg(color.name()));
        badgeLabel->setToolTip(message(type, column));
        m_badges->addWidget(badgeLabel);
        m_badgeLabels.push_back(badgeLabel);
    }

    const std::vector<ProfileCardRow> rows = profileCardRows(column);
    for (size_t r = 0; r < m_rows.size(); ++r) {
        m_rows[r].first->setText(r < rows.size() ? rows[r].title : QString());
        m_rows[r].second->setText(r < rows.size() ? rows[r].value : QString());
    }

    // Text columns show their most frequent values.
    if (profileColumnKind(column.type) == ProfileColumnKind::text && !column.frequencyEntries.empty() && !m_chartData) {
        QStringList lines;
        for (size_t i = 0; i < std::min(frequentValuesShown, column.frequencyEntries.size()); ++i) {
            const FrequencyEntry& entry = column.frequencyEntries[i];
            lines << QString::fromStdString(entry.value) + QStringLiteral("  \u2014  ")
                    + QLocale().toString(static_cast<qlonglong>(entry.count));
        }
        m_values->setText(lines.join(QLatin1Char('\n')));
        m_values->show();
    } else {
        m_values->hide();
    }
}

void ProfileColumnCard::setChartData(const DistributionChartDataPtr& data, bool isLoading)
{
    if (data == m_chartData && data)
        return;
    m_chartData = data;
    if (m_chart)
        m_chart->setChartData(data, isLoading);
    // A text column's values are then drawn as bars; the list stands in until.
    if (data && m_values->isVisible())
        m_values->hide();
}

void ProfileColumnCard::setAttached(bool attached)
{
    m_attached = attached;
    if (m_chart && m_chart->isAttached() != attached)
        m_chart->setAttached(attached);
}

QStringList ProfileColumnCard::figureTexts() const
{
    QStringList texts;
    for (const auto& [title, value] : m_rows)
        if (!title->text().isEmpty())
            texts << title->text() + QStringLiteral(": ") + value->text();
    return texts;
}

QStringList ProfileColumnCard::badgeTexts() const
{
    QStringList texts;
    for (const QLabel* badgeLabel : m_badgeLabels)
        texts << badgeLabel->text();
    return texts;
}

} // namespace vorn
