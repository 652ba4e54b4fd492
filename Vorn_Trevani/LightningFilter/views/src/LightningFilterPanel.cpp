#include "VornTrevani/LightningFilterViews/LightningFilterPanel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPropertyAnimation>

namespace vorn {

namespace {

SearchPanelConfiguration lightningConfiguration()
{
    SearchPanelConfiguration configuration;
    configuration.panelTitle = LightningFilterPanel::tr("Search");
    configuration.placeholderText = LightningFilterPanel::tr("Filter with AI\u2026");
    configuration.showResultsOnEmptySearch = false;
    return configuration;
}

} // namespace

LightningFilterPanel::LightningFilterPanel(QWidget* parent) : AbstractSearchPanel(lightningConfiguration(), parent)
{
    setAccessibleName(tr("Lightning Filter"));
    searchField()->setAccessibleName(tr("Filter with AI"));
    m_bolt = new QLabel(QStringLiteral("\u26A1"), this);
    m_bolt->setAccessibleName(tr("Lightning Filter"));
    QFont boltFont = m_bolt->font();
    boltFont.setPointSizeF(boltFont.pointSizeF() * 1.4);
    m_bolt->setFont(boltFont);
    m_bolt->setStyleSheet(QStringLiteral("color: #ffcc00;"));
    m_spinner = new QProgressBar(this);
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedSize(40, 6);
    m_spinner->setAccessibleName(tr("Filtering"));
    m_spinner->hide();
    // Into the field's row when the base lays it out in a box; else around it.
    if (auto* row = qobject_cast<QBoxLayout*>(searchField()->parentWidget() ? searchField()->parentWidget()->layout() : nullptr);
        row && row->indexOf(searchField()) >= 0 && row->direction() == QBoxLayout::LeftToRight) {
        row->insertWidget(row->indexOf(searchField()), m_bolt);
        row->addWidget(m_spinner);
    } else if (auto* box = qobject_cast<QBoxLayout*>(layout()); box && box->indexOf(searchField()) >= 0) {
        auto* line = new QHBoxLayout;
        const int at = box->indexOf(searchField());
        box->removeWidget(searchField());
        line->addWidget(m_bolt);
        line->addWidget(searchField(), 1);
        line->addWidget(m_spinner);
        box->insertLayout(at, line);
    }
    m_shake = new QPropertyAnimation(this, "pos", this);
    m_shake->setDuration(400);
}

void LightningFilterPanel::setProcessing(bool processing)
{
    m_processing = processing;
    searchField()->setReadOnly(processing);
    m_spinner->setVisible(processing);
}

void LightningFilterPanel::shake()
{
    const QPoint origin = m_shake->state() == QAbstractAnimation::Running ? m_shake->startValue().toPoint() : pos();
    m_shake->stop();
    m_shake->setStartValue(origin);
    m_shake->setEndValue(origin);
    const int offsets[] = {-10, 10, -8, 8, -4, 4};
    for (int i = 0; i < 6; ++i)
        m_shake->setKeyValueAt((i + 1) / 7.0, origin + QPoint(offsets[i], 0));
    m_shake->start();
}

void LightningFilterPanel::dismiss()
{
    hidePanel();
    if (onDismiss)
        onDismiss();
}

bool LightningFilterPanel::doCommand(SearchFieldCommand command)
{
    switch (command) {
    case SearchFieldCommand::insertNewline: {
        const QString sentence = searchField()->text().trimmed();
        if (!sentence.isEmpty() && !m_processing && onQuerySubmitted)
            onQuerySubmitted(sentence);
        return true;
    }
    case SearchFieldCommand::cancelOperation: dismiss(); return true;
    default: break;
    }
    return AbstractSearchPanel::doCommand(command);
}

} // namespace vorn
