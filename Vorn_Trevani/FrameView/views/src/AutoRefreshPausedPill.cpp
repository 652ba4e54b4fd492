/*
 * Draws a rounded, floating notice with a pause symbol, a message and a flat button whose click
 * goes out as resumeRequested; nothing is resumed here. Text and fonts are set once in the
 * constructor, while colours are taken from the palette there and again on each palette change.
 * The background is painted by hand beneath the child widgets.
 */
#include "VornTrevani/FrameViewViews/AutoRefreshPausedPill.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace vorn {

namespace {

// Sizes are the design's points, one to a logical pixel.
constexpr int pillHeight = 28;
constexpr int symbolSide = 10;

// Takes the font by value, so the caller's family and other attributes carry over while its own
// font stays unchanged.
QFont sized(QFont font, int pixelSize, QFont::Weight weight)
{
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

} // namespace

AutoRefreshPausedPill::AutoRefreshPausedPill(QWidget* parent)
    : QWidget(parent)
    , m_symbol(new QLabel(this))
    , m_message(new QLabel(tr("Distributions paused while Intelligence edits"), this))
    , m_resume(new QPushButton(tr("Resume"), this))
{
    setObjectName(QStringLiteral("AutoRefreshPausedPill"));
    setFixedHeight(pillHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_symbol->setFixedSize(symbolSide, symbolSide);
    m_message->setFont(sized(m_message->font(), 12, QFont::Medium));
    m_resume->setObjectName(QStringLiteral("AutoRefreshResumeButton"));
    m_resume->setFlat(true);
    m_resume->setCursor(Qt::PointingHandCursor);
    m_resume->setFont(sized(m_resume->font(), 12, QFont::DemiBold));
    connect(m_resume, &QPushButton::clicked, this, &AutoRefreshPausedPill::resumeRequested);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 0, 12, 0);
    layout->setSpacing(8);
    layout->addWidget(m_symbol, 0, Qt::AlignVCenter);
    layout->addWidget(m_message, 0, Qt::AlignVCenter);
    layout->addWidget(m_resume, 0, Qt::AlignVCenter);

    // A soft shadow below, so the pill reads as lying over the distributions.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 2);
    // QColor takes alpha as 0 to 255: 0.12 * 255 = 30.6, cut to 30.
    shadow->setColor(QColor(0, 0, 0, int(0.12 * 255)));
    setGraphicsEffect(shadow);
    followPalette();
}

void AutoRefreshPausedPill::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The pixmap has its colour baked in and the button holds a palette of its own, so both must
    // be renewed here.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        followPalette();
}

// The symbol in the secondary text colour and the button in the accent, in
// the light and the dark appearance alike.
void AutoRefreshPausedPill::followPalette()
{
    m_symbol->setPixmap(symbolPixmap(QStringLiteral("pause.fill"), QSize(symbolSide, symbolSide),
        palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
    // Starts from the button's current palette so that only the text role is replaced.
    QPalette button = m_resume->palette();
    button.setColor(QPalette::ButtonText, palette().color(QPalette::Highlight));
    m_resume->setPalette(button);
}

void AutoRefreshPausedPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // A 1 px pen is centred on its path; the half-pixel inset keeps the outline inside the widget
    // and on whole pixels. At height 28 the path is 27 high, so its ends are half circles.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    path.addRoundedRect(bounds, pillHeight / 2.0, pillHeight / 2.0);
    QColor background = palette().color(QPalette::Base);
    background.setAlphaF(0.92f);
    painter.fillPath(path, background);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawPath(path);
}

} // namespace vorn
