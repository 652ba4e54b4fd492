/*
 * Lays out and paints a card of an icon, two lines of text and a cancel button, placing its
 * children by hand. The full texts stay in m_title and m_descriptionText; the labels hold only
 * shortened copies, which layoutLabels() makes anew on each update() and resize. Colours follow
 * the same pattern: applyAppearance() derives them from the palette, at the end of construction
 * and on each palette change, and paintEvent() uses what it stored.
 */
#include "VornTrevani/PipelineViews/ActivityNotificationView.h"

#include "VornTrevani/ControlsViews/ActivityNotificationIconView.h"
#include "VornTrevani/ControlsViews/Appearance.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace vorn {

namespace {

// From the left: 12 of margin, 32 of container and 12 more put the labels at 56; the icon sits 3
// pixels inside its container, (32 - 26) / 2.
constexpr int margin = 12;
constexpr int iconContainerSide = 32;
constexpr int iconSide = 26;
constexpr int buttonSide = 20;
constexpr int labelGap = 8;

QColor grey(double whiteLevel, double alpha = 1)
{
    return QColor::fromRgbF(whiteLevel, whiteLevel, whiteLevel, alpha);
}

// The rounded square behind the icon.
class IconContainer final : public QWidget {
public:
    using QWidget::QWidget;

    void setColours(const QColor& background, double borderWidth, const QColor& border)
    {
        m_background = background;
        m_borderWidth = borderWidth;
        m_border = border;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen straddles its path, so half its width is taken off each side to keep the border
        // within the widget: a border of 1 moves the path in by 0.5.
        const double inset = m_borderWidth / 2;
        // Width 0 needs no pen at all, since a QPen of width 0 still draws a line one pixel wide.
        painter.setPen(m_borderWidth > 0 ? QPen(m_border, m_borderWidth) : QPen(Qt::NoPen));
        painter.setBrush(m_background);
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 8, 8);
    }

private:
    QColor m_background;
    double m_borderWidth = 0;
    QColor m_border;
};

QLabel* lineLabel(const QString& name, QFont::Weight weight, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Titles may hold characters such as "<"; as plain text they are shown as they are, not read
    // as markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont font = label->font();
    font.setPixelSize(12);
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

} // namespace

// Takes over `iconView`, which may be null, by making it a child of the container. The labels are
// still empty afterwards: layoutLabels() fills them when the first resize event arrives, as the
// width is not known before.
ActivityNotificationView::ActivityNotificationView(
    const ActivityNotificationContent& content, std::function<void()> onCancel, QWidget* iconView, QWidget* parent)
    : QWidget(parent)
    , m_iconContainerView(new IconContainer(this))
    , m_iconView(iconView)
    , m_titleLabel(lineLabel(QStringLiteral("activityTitle"), QFont::DemiBold, this))
    , m_descriptionLabel(lineLabel(QStringLiteral("activityDescription"), QFont::Normal, this))
    , m_cancelButton(new QToolButton(this))
    , m_title(content.title)
    , m_descriptionText(content.description)
    , m_isCancellable(content.isCancellable)
    , m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("ActivityNotificationView"));
    setFixedHeight(activityNotification::cardHeight);
    // With an unknown symbol m_image stays empty, and the icon view keeps whatever it draws by
    // itself.
    if (hasSymbol(content.symbol))
        m_image = content.symbol;

    if (m_iconView) {
        m_iconView->setParent(m_iconContainerView);
        // Only icon views that implement the interface are handed the symbol; any other widget can
        // serve as the icon unchanged.
        if (auto* conforming = dynamic_cast<ActivityNotificationIconView*>(m_iconView); conforming && m_image)
            conforming->setIcon(*m_image);
        m_iconView->setGeometry((iconContainerSide - iconSide) / 2, (iconContainerSide - iconSide) / 2, iconSide, iconSide);
        // setParent() hides a widget, so it has to be shown again.
        m_iconView->show();
    }

    m_cancelButton->setObjectName(QStringLiteral("activityCancel"));
    m_cancelButton->setAutoRaise(true);
    m_cancelButton->setFocusPolicy(Qt::NoFocus);
    m_cancelButton->setIconSize(QSize(16, 16));
    m_cancelButton->setAccessibleName(tr("Cancel"));
    m_cancelButton->setToolTip(tr("Cancel"));
    m_cancelButton->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    // Hidden, it keeps its place: the labels end where they would beside it.
    m_cancelButton->setVisible(m_isCancellable);
    connect(m_cancelButton, &QToolButton::clicked, this, &ActivityNotificationView::cancelTapped);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 2);
    shadow->setBlurRadius(8);
    // The card owns the effect from here on; the shadow is cast by the card together with its
    // children.
    setGraphicsEffect(shadow);

    // Last, because it colours the effect, the container, the labels and the button, all of which
    // must exist by now.
    applyAppearance();
}

// An absent value leaves that line as it is, while an empty string clears it. The name hides
// QWidget::update(), so a repaint in this class has to be asked for with the qualified call.
void ActivityNotificationView::update(const std::optional<QString>& title, const std::optional<QString>& description)
{
    if (title)
        m_title = *title;
    if (description)
        m_descriptionText = *description;
    layoutLabels();
}

void ActivityNotificationView::setSystemSymbol(const QString& symbol)
{
    if (!hasSymbol(symbol)) {
        m_image.reset();
        return;
    }
    m_image = symbol;
    if (auto* conforming = dynamic_cast<ActivityNotificationIconView*>(m_iconView))
        conforming->setIcon(symbol);
}

bool ActivityNotificationView::isDarkMode() const
{
    return isDarkAppearance(palette());
}

void ActivityNotificationView::cancelTapped()
{
    // Calling an empty std::function would throw, and a card may be made without a handler.
    if (m_onCancel)
        m_onCancel();
}

void ActivityNotificationView::applyAppearance()
{
    const bool dark = isDarkMode();
    m_background = dark ? grey(0.18) : QColor(Qt::white);
    m_border = dark ? grey(1, 0.12) : grey(0, 0.2);
    if (auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect()))
        shadow->setColor(grey(0, dark ? 0.7 : 0.35));
    // The cast needs no check: the constructor puts an IconContainer there and nothing else. The
    // border exists only in dark mode; in light mode its width is 0.
    static_cast<IconContainer*>(m_iconContainerView)
        ->setColours(dark ? grey(1, 0.1) : grey(0.92), dark ? 1 : 0, dark ? grey(1, 0.3) : QColor(Qt::transparent));
    if (auto* scanning = qobject_cast<ScanningIconView*>(m_iconView))
        scanning->setIconColor(dark ? QColor(Qt::white) : grey(0.4));
    // Each label's palette is copied and just its text colour replaced. Setting it sends a palette
    // change to the label, not to this card, so changeEvent() does not call back into here.
    QPalette title = m_titleLabel->palette();
    title.setColor(QPalette::WindowText, dark ? grey(1, 0.8) : QColor(Qt::black));
    m_titleLabel->setPalette(title);
    QPalette description = m_descriptionLabel->palette();
    description.setColor(QPalette::WindowText, dark ? grey(0.6) : grey(0.4));
    m_descriptionLabel->setPalette(description);
    // The colour is part of the finished icon, so a new palette needs a new icon.
    m_cancelButton->setIcon(symbolIcon(QStringLiteral("xmark.circle.fill"), palette().color(QPalette::PlaceholderText), QSize(16, 16)));
    QWidget::update();
}

void ActivityNotificationView::layoutLabels()
{
    // The two lines meet around the middle, the title ending 1 pixel above it and the description
    // starting 1 below. In a card 280 wide the labels begin at 56 and get 280 - 12 - 20 - 8 - 56 =
    // 184 pixels; in a very narrow one the width stops at 0 instead of going negative.
    const int centreY = height() / 2;
    const int left = margin + iconContainerSide + margin;
    // Up to 8 pixels before the cancel button's place, shown or not.
    const int width = std::max(0, this->width() - margin - buttonSide - labelGap - left);
    const int lineHeight = m_titleLabel->fontMetrics().height();
    m_titleLabel->setGeometry(left, centreY - 1 - lineHeight, width, lineHeight);
    m_descriptionLabel->setGeometry(left, centreY + 1, width, m_descriptionLabel->fontMetrics().height());
    // Shortened from the full text and not from what the label shows, so a wider card brings the
    // cut words back.
    m_titleLabel->setText(m_titleLabel->fontMetrics().elidedText(m_title, Qt::ElideRight, width));
    m_descriptionLabel->setText(m_descriptionLabel->fontMetrics().elidedText(m_descriptionText, Qt::ElideRight, width));
    // A tooltip appears only where the line was cut, which shows as a difference between the label
    // and the full text.
    m_titleLabel->setToolTip(m_titleLabel->text() == m_title ? QString() : m_title);
    m_descriptionLabel->setToolTip(m_descriptionLabel->text() == m_descriptionText ? QString() : m_descriptionText);
}

void ActivityNotificationView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int centreY = height() / 2;
    // Container and button are centred vertically, 12 pixels from their edges: at a width of 280
    // the button starts at 280 - 12 - 20 = 248.
    m_iconContainerView->setGeometry(margin, centreY - iconContainerSide / 2, iconContainerSide, iconContainerSide);
    m_cancelButton->setGeometry(width() - margin - buttonSide, centreY - buttonSide / 2, buttonSide, buttonSide);
    layoutLabels();
}

void ActivityNotificationView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyAppearance();
}

void ActivityNotificationView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_border, 1));
    painter.setBrush(m_background);
    // Half a pixel in on each side puts the 1 pixel border fully inside the card and on whole
    // pixels, which keeps the straight edges sharp.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

} // namespace vorn
