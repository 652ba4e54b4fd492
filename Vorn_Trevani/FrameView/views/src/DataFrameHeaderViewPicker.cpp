/*
 * Offers two buttons, preview and distributions, and marks the one in use with a filled symbol in
 * the highlight color. A click does not restyle the buttons: choose() passes the view to the
 * frame's controller, and stateChanged then leads to updateIcons() and updateColors(). A view
 * changed elsewhere shows here by the same path.
 */
#include "VornTrevani/FrameViewViews/DataFrameHeaderViewPicker.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentServices.h"
#include "VornTrevani/FrameViewViews/DataFrameHeaderButton.h"
#include "VornTrevani/Pipeline/DataFrameController.h"

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>
#include <VornCore/Preview/MaterializedFrame.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>

namespace vorn {

DataFrameHeaderViewPicker::DataFrameHeaderViewPicker(DataFrame& frame, int spacing, QWidget* parent)
    : DataFrameWidget(frame, parent)
{
    setObjectName(QStringLiteral("DataFrameHeaderViewPicker"));
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    // One key switches between the two (the Frame menu's Show Distributions).
    const QString viewKeys = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_1).toString(QKeySequence::NativeText);
    m_preview = new DataFrameHeaderButton(QStringLiteral("tablecells"), secondary,
        tr("Show Data Preview (%1)").arg(viewKeys), QStringLiteral("DataFrameHeaderPreviewButton"),
        [this](DataFrameHeaderButton&) { choose(FrameView::preview, "Show Preview View"); }, this);
    m_distributions = new DataFrameHeaderButton(QStringLiteral("rectangle.split.3x1"), secondary,
        tr("Show Distributions (%1)").arg(viewKeys), QStringLiteral("DataFrameHeaderDistributionsButton"),
        [this](DataFrameHeaderButton&) { choose(FrameView::distributions, "Show Distribution View"); }, this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->addWidget(m_preview);
    layout->addWidget(m_distributions);
    // Two buttons of 20, the gap between them and 2 to spare: a spacing of 4 gives a width of 46.
    setFixedSize(40 + spacing + 2, 20);
    // No signal reports the view the frame starts with, so the first look is set by hand.
    updateIcons(frame.view);
    updateColors();

    if (FrameController* controller = this->controller())
        connect(controller, &FrameController::stateChanged, this, [this](FrameChanges changes) {
            if (changes & FrameChange::view) {
                updateIcons(dataFrame().view);
                updateColors();
            }
        });
}

// Without a controller for this frame the view stays as it is, yet the event is tracked all the
// same.
void DataFrameHeaderViewPicker::choose(FrameView view, const char* event)
{
    if (const auto controller = DataFrameController::existing(document(), dataFrame().id()))
        controller->setView(view);
    document().services().track(QString::fromUtf8(event));
}

// Takes the view as an argument, while updateColors() reads it from the frame, so callers pass the
// frame's current view and call both.
void DataFrameHeaderViewPicker::updateIcons(FrameView view)
{
    m_preview->setImage(view == FrameView::preview ? QStringLiteral("tablecells.fill") : QStringLiteral("tablecells"));
    m_distributions->setImage(view == FrameView::distributions ? QStringLiteral("rectangle.split.3x1.fill")
                                                               : QStringLiteral("rectangle.split.3x1"));
}

void DataFrameHeaderViewPicker::updateColors()
{
    const QColor accent = palette().color(QPalette::Active, QPalette::Highlight);
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    // One button at a time gets the accent: any view other than preview lights the distributions
    // button.
    const bool preview = dataFrame().view == FrameView::preview;
    m_preview->setColor(preview ? accent : secondary);
    m_distributions->setColor(preview ? secondary : accent);
}

void DataFrameHeaderViewPicker::changeEvent(QEvent* event)
{
    DataFrameWidget::changeEvent(event);
    // The buttons hold plain colors taken from the old palette, so they must be given new ones.
    if (event->type() == QEvent::PaletteChange)
        updateColors();
}

} // namespace vorn
