#include "VornTrevani/ProfileViews/ProfileStatsTable.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace vorn {

ProfileStatsTable::ProfileStatsTable(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("ProfileStatistics"));
    setFrameShape(QFrame::StyledPanel);
    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
}

QSize ProfileStatsTable::sizeHint() const
{
    return {360, rowHeight * static_cast<int>(m_values.size())};
}

void ProfileStatsTable::update(const std::vector<ProfileStatisticValue>& values)
{
    bool sameRows = values.size() == m_values.size() && m_valueLabels.size() == values.size();
    for (size_t i = 0; sameRows && i < values.size(); ++i)
        sameRows = values[i].statistic == m_values[i].statistic;
    m_values = values;
    if (!sameRows) {
        rebuild();
        return;
    }
    for (size_t i = 0; i < values.size(); ++i) {
        const QString text = valueText(values[i]);
        if (m_valueLabels[i]->text() != text)
            crossFade(m_valueLabels[i], text);
    }
}

void ProfileStatsTable::rebuild()
{
    ++m_rebuilds;
    for (QWidget* row : m_rowWidgets)
        delete row;
    m_rowWidgets.clear();
    m_valueLabels.clear();
    for (size_t i = 0; i < m_values.size(); ++i) {
        auto* row = new QWidget(this);
        row->setFixedHeight(rowHeight);
        row->setAutoFillBackground(true);
        row->setBackgroundRole(i % 2 == 0 ? QPalette::Base : QPalette::AlternateBase);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(14, 0, 14, 0);
        auto* name = new QLabel(title(m_values[i].statistic), row);
        auto* value = new QLabel(valueText(m_values[i]), row);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont digits = value->font();
        digits.setWeight(QFont::Medium);
        digits.setStyleHint(QFont::Monospace);
        value->setFont(digits);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(name, 1);
        layout->addWidget(value);
        m_rows->addWidget(row);
        m_rowWidgets.push_back(row);
        m_valueLabels.push_back(value);
    }
    updateGeometry();
}

void ProfileStatsTable::crossFade(QLabel* label, const QString& text)
{
    // The old text fades out above the new one fading in.
    QWidget* row = label->parentWidget();
    auto* old = new QLabel(row);
    old->setPixmap(label->grab());
    old->setGeometry(label->geometry());
    old->setAttribute(Qt::WA_TransparentForMouseEvents);
    old->show();
    old->raise();
    label->setText(text);
    auto* fadeOut = new QGraphicsOpacityEffect(old);
    old->setGraphicsEffect(fadeOut);
    auto* fadeIn = new QGraphicsOpacityEffect(label);
    label->setGraphicsEffect(fadeIn);
    auto* outAnimation = new QPropertyAnimation(fadeOut, "opacity", old);
    outAnimation->setDuration(fadeMilliseconds);
    outAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    outAnimation->setStartValue(1.0);
    outAnimation->setEndValue(0.0);
    auto* inAnimation = new QPropertyAnimation(fadeIn, "opacity", old);
    inAnimation->setDuration(fadeMilliseconds);
    inAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    inAnimation->setStartValue(0.0);
    inAnimation->setEndValue(1.0);
    ++m_runningFades;
    connect(outAnimation, &QPropertyAnimation::finished, this, [this, label, old] {
        --m_runningFades;
        label->setGraphicsEffect(nullptr);
        old->deleteLater();
    });
    outAnimation->start();
    inAnimation->start();
}

} // namespace vorn
