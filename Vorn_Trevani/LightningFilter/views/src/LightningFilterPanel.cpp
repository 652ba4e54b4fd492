/*
 * Adds a bolt, a spinner and a shake animation to the shared search panel and turns its key
 * commands into two callbacks. Return passes through doCommand() to onQuerySubmitted, and the
 * cancel command goes to dismiss(). The panel starts no request itself: its owner calls
 * setProcessing(), and that flag keeps a second Return from submitting.
 */
#include "VornTrevani/LightningFilterViews/LightningFilterPanel.h"

#include <VornTrevani/ControlsViews/StatusSpinner.h>
#include <VornTrevani/ControlsViews/SymbolIcons.h>
#include <VornTrevani/ControlsViews/SystemQColors.h>

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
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
    // The bar's symbol is the yellow bolt; the small spinner ends the bar.
    searchIcon()->setAccessibleName(tr("Lightning Filter"));
    searchIcon()->setPixmap(symbolPixmap(QStringLiteral("bolt.fill"), searchIcon()->size(), paintColor(systemColors::yellow), devicePixelRatioF()));
    m_spinner = new StatusSpinner(16, this);
    m_spinner->setObjectName(QStringLiteral("LightningFilterSpinner"));
    m_spinner->setAccessibleName(tr("Filtering"));
    m_spinner->hide();
    searchBar()->addWidget(m_spinner, 0, Qt::AlignVCenter);
    // Animates the panel's own position; as a child object it is deleted with the panel.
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
    // During a wiggle pos() is off to one side, so the resting place is read from the start value.
    // Using pos() there would let the panel drift with each repeated shake.
    const QPoint origin = m_shake->state() == QAbstractAnimation::Running ? m_shake->startValue().toPoint() : pos();
    m_shake->stop();
    m_shake->setStartValue(origin);
    m_shake->setEndValue(origin);
    const int offsets[] = {-10, 10, -8, 8, -4, 4};
    // Six keyframes sit at 1/7 to 6/7 of the 400 ms, about 57 ms apart. A panel resting at x = 100
    // passes 90, 110, 92, 108, 96 and 104, then ends at 100 again.
    for (int i = 0; i < 6; ++i)
        m_shake->setKeyValueAt((i + 1) / 7.0, origin + QPoint(offsets[i], 0));
    m_shake->start();
}

void LightningFilterPanel::dismiss()
{
    hidePanel();
    // Called only from here, after the panel is hidden; a panel hidden in another way does not
    // reach this callback.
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
        // Return counts as handled even when nothing was submitted, so it does not go on to the
        // base class.
        return true;
    }
    case SearchFieldCommand::cancelOperation: dismiss(); return true;
    default: break;
    }
    return AbstractSearchPanel::doCommand(command);
}

} // namespace vorn
