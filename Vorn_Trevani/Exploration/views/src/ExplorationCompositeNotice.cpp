/*
 * Builds a rounded card saying that the chart's columns come from a custom query, with a header
 * that stays and a body that folds away. The constructor assembles the widgets, reads the stored
 * folded flag and ends in applyCollapsed, which turns that flag into visibility, icon and
 * accessible text. A click on the header button flips and stores the flag and goes through the
 * same function, as does a palette change. Remove and Show are only passed on as signals, so the
 * card itself never touches the query.
 */
#include "VornTrevani/ExplorationViews/ExplorationCompositeNotice.h"

#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

namespace {

// One point below the widget's own size, but not under 7: 9 gives 8, and 7.5 gives 7. A font sized
// in pixels reports -1 points, so it comes out at 7 as well.
QFont smallFont(const QWidget* widget, bool semibold = false)
{
    QFont font = widget->font();
    font.setPointSizeF(std::max(7.0, font.pointSizeF() - 1));
    if (semibold)
        font.setWeight(QFont::DemiBold);
    return font;
}

// The font is derived from the parent's, so the button matches the other small text. Only the
// ButtonText role is replaced; the other roles stay as the button had them.
QPushButton* accentButton(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setFont(smallFont(parent));
    button->setCursor(Qt::PointingHandCursor);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::Highlight));
    button->setPalette(palette);
    return button;
}

} // namespace

ExplorationCompositeNotice::ExplorationCompositeNotice(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("ExplorationCompositeNotice"));
    setAccessibleName(tr("Composite Columns"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    auto* icon = new QLabel(this);
    icon->setPixmap(symbolPixmap(QStringLiteral("info.circle"), QSize(14, 14), palette().color(QPalette::Highlight),
        devicePixelRatioF()));
    auto* title = new QLabel(tr("Composite Columns"), this);
    title->setFont(smallFont(this, true));
    m_collapse = new QToolButton(this);
    m_collapse->setObjectName(QStringLiteral("ExplorationCompositeNoticeCollapse"));
    m_collapse->setAutoRaise(true);
    m_collapse->setFixedSize(16, 16);
    connect(m_collapse, &QToolButton::clicked, this, &ExplorationCompositeNotice::toggleCollapsed);
    header->addWidget(icon);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(m_collapse);
    layout->addLayout(header);

    m_message = new QLabel(tr("The columns in this list come from a custom query applied to this chart only"), this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setFont(smallFont(this));
    m_message->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(m_message);

    auto* divider = new HorizontalDivider(this);
    layout->addWidget(divider);

    auto* buttons = new QWidget(this);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_remove = accentButton(tr("Remove"), buttons);
    m_remove->setObjectName(QStringLiteral("ExplorationCompositeNoticeRemove"));
    m_remove->setAccessibleName(tr("Remove the chart's query"));
    m_show = accentButton(tr("Show"), buttons);
    m_show->setObjectName(QStringLiteral("ExplorationCompositeNoticeShow"));
    m_show->setAccessibleName(tr("Show the chart's query"));
    row->addStretch(1);
    row->addWidget(m_remove);
    row->addWidget(m_show);
    connect(m_remove, &QPushButton::clicked, this, &ExplorationCompositeNotice::removeQueryRequested);
    connect(m_show, &QPushButton::clicked, this, &ExplorationCompositeNotice::showQueryRequested);
    layout->addWidget(buttons);

    // These parts fold away together. The header is not among them, so the button that unfolds the
    // card stays in reach.
    m_details = {m_message, divider, buttons};
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A value of another type in the settings counts as expanded.
    const QVariant stored = QSettings().value(QLatin1String(collapsedKey));
    // Some settings back ends, INI files among them, return a stored bool as text, so both forms
    // are read. With nothing stored the variant is invalid and the card starts expanded.
    m_collapsed = stored.typeId() == QMetaType::Bool ? stored.toBool()
        : stored.typeId() == QMetaType::QString    ? stored.toString() == QLatin1String("true")
                                                    : false;
    // Comes last, because it needs m_details, m_collapsed and the header button.
    applyCollapsed();
}

void ExplorationCompositeNotice::toggleCollapsed()
{
    m_collapsed = !m_collapsed;
    // Stored under the key the constructor reads, so a card made later starts in the state chosen
    // here.
    QSettings().setValue(QLatin1String(collapsedKey), m_collapsed);
    applyCollapsed();
}

// Derives all it sets from m_collapsed and leaves the flag alone, so it can be repeated whenever
// the colours change.
void ExplorationCompositeNotice::applyCollapsed()
{
    for (QWidget* view : m_details)
        view->setVisible(!m_collapsed);
    // The plus is drawn smaller than the minus, so the two weigh alike.
    const QSize symbolSize = m_collapsed ? QSize(13, 13) : QSize(15, 15);
    m_collapse->setIconSize(symbolSize);
    m_collapse->setIcon(symbolIcon(m_collapsed ? QStringLiteral("plus") : QStringLiteral("minus"),
        palette().color(QPalette::PlaceholderText), symbolSize));
    m_collapse->setAccessibleName(m_collapsed ? tr("Expand") : tr("Collapse"));
    m_collapse->setToolTip(m_collapse->accessibleName());
    m_collapse->setProperty("symbolName", m_collapsed ? QStringLiteral("plus") : QStringLiteral("minus"));
}

void ExplorationCompositeNotice::changeEvent(QEvent* event)
{
    // The header icon was made with a colour of the old palette, so it has to be made again.
    if (event->type() == QEvent::PaletteChange)
        applyCollapsed();
    QFrame::changeEvent(event);
}

// QFrame's own painting is not called, so a frame style set on this widget would not show.
void ExplorationCompositeNotice::paintEvent(QPaintEvent*)
{
    // The text colour at 5 %, so the card follows light and dark palettes.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Black text on a white ground gives a grey of about 242, white text on black one of about 13.
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(0.05);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(path, fill);
}

} // namespace vorn
