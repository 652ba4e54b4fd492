/*
 * Draws two overlays that lay themselves over a parent widget: an error card with title,
 * description, foldable details and action buttons, and a grey sheet with a spinner. For the error
 * card, show() stores the error and the content worked out from it, fills the widgets and rebuilds
 * the buttons; clear() hides the card and drops both. A click comes back out as a signal, so the
 * retry or repair itself is left to whoever is connected. The stored error doubles as the "active"
 * flag: with none held, clicks emit nothing and palette changes leave the icon alone.
 */
#include "VornTrevani/FrameViewViews/ErrorOverlayView.h"

#include "VornTrevani/ControlsViews/Appearance.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/ControlsViews/DisclosureDetailView.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QSvgRenderer>
#include <QTextEdit>
#include <QVBoxLayout>

#include <VornCore/Errors/LocalizedString.h>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

QString localized(const char* key)
{
    return QString::fromStdString(localizedString(key));
}

// Fills a different slot in each symbol: the octagon ("%2") in the failure one, the cross ("%1")
// in the credentials one.
const QColor failureRed(185, 42, 26);

// The card's two symbols in two colours each: "%1" is the first colour of
// the palette, "%2" the second (the symbols of the icon set are drawn in
// one colour, which would hide the mark inside the octagon).
const char* failureSymbol = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">)"
                            R"(<path fill="%2" d="M5.5 1.2h5l4.3 4.3v5l-4.3 4.3h-5l-4.3-4.3v-5z"/>)"
                            R"(<path fill="none" stroke="%1" stroke-width="1.5" stroke-linecap="round" d="M5.6 5.6l4.8 4.8M10.4 5.6l-4.8 4.8"/></svg>)";
const char* credentialsSymbol = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16" fill="none" stroke-width="1.2" )"
                                R"(stroke-linecap="round" stroke-linejoin="round"><g stroke="%2"><circle cx="7" cy="8" r="6"/>)"
                                R"(<circle cx="7" cy="6.5" r="2"/><path d="M3.3 12.6c.8-1.6 2.1-2.4 3.7-2.4s2.9.8 3.7 2.4"/></g>)"
                                R"(<path stroke="%1" stroke-width="1.5" d="M11.5 2.3l3 3M14.5 2.3l-3 3"/></svg>)";

// `svg` drawn at `size` with its two palette colours filled in.
QPixmap paletteSymbol(const char* svg, QSize size, const QColor& first, const QColor& second, qreal dpr)
{
    // Both markers are replaced in one call with names of the form "#rrggbb", which SVG reads as
    // colours.
    const QString text = QString::fromLatin1(svg).arg(first.name(), second.name());
    QSvgRenderer renderer(text.toUtf8());
    // The pixmap is made in device pixels but painted in logical ones: a 40x40 symbol at ratio 2
    // gets 80x80 pixels, while the render rectangle below stays 40x40.
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    // A new pixmap holds undefined pixels, so it has to be cleared before the symbol is drawn over
    // it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

// Upper bound for the description's width. With the insets it makes a card 504 wide (360 + 144).
constexpr int descriptionWidth = 360;
// The card's insets left and right of its content (56 + 16 each side).
constexpr int cardInsets = 2 * (56 + 16);

} // namespace

ErrorOverlayView::ErrorOverlayView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ErrorOverlayView"));
    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("ErrorOverlayCard"));

    m_icon = new QLabel(m_card);
    m_icon->setFixedSize(40, 40);
    m_title = new QLabel(m_card);
    m_title->setObjectName(QStringLiteral("ErrorOverlayTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(20);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    // A read-only text box rather than a label: a label wraps only between
    // words, so a long path (the part the user needs) ran past its edge.
    m_description = new QTextEdit(m_card);
    m_description->setObjectName(QStringLiteral("ErrorOverlayDescription"));
    m_description->setAccessibleName(tr("Error description"));
    m_description->setReadOnly(true);
    // Has to come after setReadOnly(), which sets interaction flags of its own and would drop
    // selection by keyboard.
    m_description->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Click focus keeps the text selectable while Tab passes it by.
    m_description->setFocusPolicy(Qt::ClickFocus);
    m_description->setFrameShape(QFrame::NoFrame);
    QFont descriptionFont = m_description->font();
    descriptionFont.setPixelSize(13);
    m_description->setFont(descriptionFont);
    // With both scroll bars off, text beyond the box could not be reached by them, so
    // fitDescription() has to size the box to the whole text.
    m_description->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_description->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_description->setLineWrapMode(QTextEdit::WidgetWidth);
    m_description->viewport()->setAutoFillBackground(false);
    // Without a margin the document's height is that of its text alone, which fitDescription()
    // takes as the height of the box.
    m_description->document()->setDocumentMargin(0);
    // The alignment goes on the document's default option so that it applies to text set later;
    // QTextEdit::setAlignment() would touch only the current paragraph.
    QTextOption centred = m_description->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    centred.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_description->document()->setDefaultTextOption(centred);
    QPalette descriptionPalette = m_description->palette();
    descriptionPalette.setColor(QPalette::Text, descriptionPalette.color(QPalette::PlaceholderText));
    descriptionPalette.setColor(QPalette::Base, Qt::transparent);
    m_description->setPalette(descriptionPalette);

    // The full error text behind its disclosure, 150 high when shown.
    m_details = new DisclosureDetailView(
        localized("error_overlay.details.show"), localized("error_overlay.details.hide"), 150, m_card);
    m_details->setFixedWidth(360);
    // Hidden explicitly, or Qt would show it along with the card even for an error without
    // details.
    m_details->hide();

    // Made without a parent; addLayout() below hands it over to the card's layout.
    m_actions = new QHBoxLayout;
    m_actions->setSpacing(8);

    auto* content = new QVBoxLayout(m_card);
    // The left and right margins must stay equal to half of cardInsets, since fitDescription()
    // subtracts that constant instead of asking this layout.
    content->setContentsMargins(56 + 16, 32, 56 + 16, 32);
    content->setSpacing(10);
    content->addWidget(m_icon, 0, Qt::AlignHCenter);
    content->addWidget(m_title);
    content->addSpacing(-4);
    content->addWidget(m_description, 0, Qt::AlignHCenter);
    content->addSpacing(4);
    content->addWidget(m_details, 0, Qt::AlignHCenter);
    content->addSpacing(8);
    content->addLayout(m_actions);

    auto* outer = new QGridLayout(this);
    outer->addWidget(m_card, 0, 0, Qt::AlignCenter);
    hide();
}

// Hides QWidget::show() with a version that needs an error. It may be called again while the card
// is up: the stored content, texts, icon and buttons are all replaced.
void ErrorOverlayView::show(const VornError& error, const std::optional<QString>& tableName, bool canAutoDiscoverImport)
{
    m_currentError = error;
    m_content = errorOverlayContent(error, tableName, canAutoDiscoverImport);
    QWidget::show();
    raise();
    updateIcon();
    m_title->setText(m_content.title);
    m_description->setPlainText(m_content.description);
    fitDescription();
    if (m_content.details) {
        m_details->setText(*m_content.details);
        // Each error starts with its details folded, whatever state the previous one left behind.
        m_details->setExpanded(false, false);
        m_details->show();
    } else {
        m_details->hide();
    }
    rebuildActions();
}

// Sizes the description box to its text. The width is what the overlay leaves after the card's
// insets and the outer margins, held between 120 and 360. With outer margins of 10, an overlay 400
// wide gives 400 - 144 - 20 = 236; one 600 wide gives 436, cut to 360; one 200 wide gives 36,
// raised to 120.
void ErrorOverlayView::fitDescription()
{
    const int width = std::clamp(this->width() - cardInsets - 2 * layout()->contentsMargins().left(), 120, descriptionWidth);
    QTextDocument* document = m_description->document();
    // The wrap width must be set before the height is read, as the height depends on where the
    // lines break. Rounding up keeps a fractional last line from being cut.
    document->setTextWidth(width);
    m_description->setFixedSize(width, int(std::ceil(document->size().height())));
}

void ErrorOverlayView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitDescription();
}

// The labels and buttons keep their old contents until the next show(); resetting the error is
// what makes the remaining buttons inert.
void ErrorOverlayView::clear()
{
    hide();
    m_currentError.reset();
    m_content = {};
}

QList<QPushButton*> ErrorOverlayView::actionButtons() const
{
    QList<QPushButton*> buttons;
    // The layout also holds the two stretches, whose widget() is null; the cast skips them,
    // leaving Retry first and then the fix, if there is one.
    for (int i = 0; i < m_actions->count(); ++i)
        if (auto* button = qobject_cast<QPushButton*>(m_actions->itemAt(i)->widget()))
            buttons.append(button);
    return buttons;
}

QPushButton* ErrorOverlayView::returnButton() const
{
    for (QPushButton* button : actionButtons())
        if (button->isDefault())
            return button;
    return nullptr;
}

void ErrorOverlayView::rebuildActions()
{
    // takeAt() passes ownership of the item to the caller, and deleting an item does not delete
    // its widget, so both are deleted, the widget first because it is reached through the item.
    // For a stretch the widget is null and that delete does nothing.
    while (QLayoutItem* item = m_actions->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto makeButton = [this](const QString& title, bool primary) {
        auto* button = new QPushButton(title, m_card);
        QFont font = button->font();
        font.setPixelSize(13);
        font.setWeight(primary ? QFont::Medium : QFont::Normal);
        button->setFont(font);
        button->setMinimumHeight(30);
        m_actions->addWidget(button);
        return button;
    };
    // A stretch at either end keeps the buttons centred as a group.
    m_actions->addStretch(1);
    QPushButton* retry = makeButton(m_content.retryTitle, false);
    connect(retry, &QPushButton::clicked, this, [this] {
        if (m_currentError)
            emit retryRequested();
    });
    QPushButton* fix = nullptr;
    if (m_content.resolution != ErrorOverlayContent::Resolution::none) {
        fix = makeButton(m_content.resolutionTitle, true);
        connect(fix, &QPushButton::clicked, this, &ErrorOverlayView::performResolution);
    }
    m_actions->addStretch(1);
    // Return presses the fix when there is one, else Retry.
    (fix ? fix : retry)->setDefault(true);
}

void ErrorOverlayView::performResolution()
{
    // The error is dereferenced below, so nothing may go on after clear() has reset it.
    if (!m_currentError)
        return;
    switch (m_content.resolution) {
    case ErrorOverlayContent::Resolution::autoDiscoverImport: emit autoDiscoverImportRequested(*m_currentError); break;
    case ErrorOverlayContent::Resolution::browseForFile: emit locateFileRequested(); break;
    case ErrorOverlayContent::Resolution::configureAccounts: emit configureAccountsRequested(); break;
    case ErrorOverlayContent::Resolution::none: break;
    }
}

// The pixmap is fixed to the palette and pixel ratio of the moment, so it is drawn anew on each
// show() and when the palette changes under a shown error.
void ErrorOverlayView::updateIcon()
{
    const bool dark = isDarkAppearance(palette());
    if (m_content.icon == ErrorOverlayContent::Icon::credentials)
        // The badge red; the person follows the appearance (white on dark, black on light).
        m_icon->setPixmap(paletteSymbol(credentialsSymbol, QSize(40, 40), failureRed,
            dark ? QColor(Qt::white) : QColor(Qt::black), devicePixelRatioF()));
    else
        // A white mark on the red octagon.
        m_icon->setPixmap(paletteSymbol(failureSymbol, QSize(40, 40), Qt::white, failureRed, devicePixelRatioF()));
}

void ErrorOverlayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Opaque greys: the overlay at 0.12 and the card at 0.18 on dark, white
    // and 0.95 on light.
    const bool dark = isDarkAppearance(palette());
    painter.fillRect(rect(), dark ? QColor::fromRgbF(0.12, 0.12, 0.12) : QColor(Qt::white));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark ? QColor::fromRgbF(0.18, 0.18, 0.18) : QColor::fromRgbF(0.95, 0.95, 0.95));
    // The card paints no background here; its rounded plate is drawn by the overlay beneath it.
    // The card is a direct child, so its geometry is already in the overlay's coordinates.
    painter.drawRoundedRect(m_card->geometry(), 12, 12);
}

void ErrorOverlayView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange && m_currentError)
        updateIcon();
    QWidget::changeEvent(event);
}

LoadingOverlayView::LoadingOverlayView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LoadingOverlayView"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new SpinnerView(this), 0, 0, Qt::AlignCenter);
    // An explicit hide keeps the sheet from appearing together with its parent; it has to be shown
    // by a call of its own.
    hide();
}

void LoadingOverlayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Alpha 51 of 255 is a fifth, so what lies beneath stays visible through the grey.
    painter.fillRect(rect(), QColor(128, 128, 128, 51));
}

} // namespace vorn
