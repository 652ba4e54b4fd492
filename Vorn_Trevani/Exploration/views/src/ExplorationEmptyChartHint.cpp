/*
 * Shows a quiet title and a line of instructions in the middle of an empty chart, without taking
 * clicks or drags. Both labels sit in a box that placeTexts centres again when the widget, font or
 * style changes, while applyPalette keeps their colour in step with the theme.
 */
#include "VornTrevani/ExplorationViews/ExplorationEmptyChartHint.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

ExplorationEmptyChartHint::ExplorationEmptyChartHint(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExplorationEmptyChartHint"));
    // Drags and clicks go to the drop targets under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // The labels share a box so that they can be measured and centred as one block.
    m_box = new QWidget(this);
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(m_box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_title = new QLabel(tr("Drag Columns Here"), m_box);
    m_title->setObjectName(QStringLiteral("ExplorationEmptyChartHintTitle"));
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    // Relative to the inherited font: 12 points become 15.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignHCenter);
    m_text = new QLabel(tr("Drop a column from the Columns list on the chart or on a shelf, or double-click it, "
                           "to start the chart."),
        m_box);
    m_text->setObjectName(QStringLiteral("ExplorationEmptyChartHintText"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignHCenter);
    m_text->setTextFormat(Qt::PlainText);
    m_title->setTextFormat(Qt::PlainText);
    layout->addWidget(m_title);
    layout->addWidget(m_text);
    setAccessibleName(m_title->text());
    setAccessibleDescription(m_text->text());
    applyPalette();
}

// Reads this widget's palette but sets only those of the labels, so it does not cause another
// palette change here. Both labels must exist.
void ExplorationEmptyChartHint::applyPalette()
{
    QPalette quiet = palette();
    quiet.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    m_title->setPalette(quiet);
    m_text->setPalette(quiet);
}

void ExplorationEmptyChartHint::placeTexts()
{
    // As wide as the text wants up to a comfortable line, as tall as its
    // lines at that width: nothing is cut, whatever the fonts.
    const int width = std::max(1, std::min(maximumTextWidth, this->width() - 32));
    // Wrapped text gets taller as it gets narrower, so the height is asked for at the chosen
    // width.
    const int height = m_box->layout()->hasHeightForWidth() ? m_box->layout()->totalHeightForWidth(width)
                                                             : m_box->sizeHint().height();
    // A box of 300 by 100 in a widget of 500 by 400 lands at (100, 150). If the box is taller than
    // the widget, it starts at 0 so that the title stays visible.
    m_box->setGeometry((this->width() - width) / 2, std::max(0, (this->height() - height) / 2), width, height);
}

void ExplorationEmptyChartHint::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeTexts();
}

void ExplorationEmptyChartHint::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyPalette();
    // These change the text's height without a resize, so the box has to be measured again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        placeTexts();
}

} // namespace vorn
