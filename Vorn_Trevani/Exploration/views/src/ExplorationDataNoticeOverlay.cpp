/*
 * Shows a notice as a centred card over a chart, with an icon, a title, a message and an optional
 * action button. showNotice stores the notice, fills the card and lays it out; the button's
 * handler reads the stored notice to decide which signal to emit. The overlay masks itself down to
 * the card, and this mask has to be renewed whenever the card's size or place changes.
 * popUpDatasetMenu is a separate helper that lists datasets under an anchor widget and reports the
 * pick through a callback.
 */
#include "VornTrevani/ExplorationViews/ExplorationDataNoticeOverlay.h"

#include "VornTrevani/ControlsViews/Appearance.h"
#include "VornTrevani/ControlsViews/MenuAccelerators.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QAction>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegion>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The sizes that differ between the styles.
struct NoticeMetrics {
    int horizontalInset;
    int verticalInset;
    int spacing;
    int iconSize;
    qreal titleScale;
    qreal messageScale;
    int minimumWidth;
    int maximumWidth;
    int cornerRadius;
    // The card's shadow: how far it blurs and how far it falls below.
    int shadowBlur;
    int shadowDrop;
};

// The values are matched by position, so their order must follow the fields of NoticeMetrics.
constexpr NoticeMetrics standardMetrics {24, 20, 8, 28, 1.0, 1.0, 200, 420, 10, 18, 3};
constexpr NoticeMetrics compactMetrics {14, 12, 5, 20, 0.9, 0.85, 160, 280, 8, 10, 2};

const NoticeMetrics& metricsOf(ExplorationDataNoticeOverlay::Style style)
{
    return style == ExplorationDataNoticeOverlay::Style::compact ? compactMetrics : standardMetrics;
}

QFont scaled(QFont font, qreal scale)
{
    if (scale != 1.0)
        font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

} // namespace

ExplorationDataNoticeOverlay::ExplorationDataNoticeOverlay(Style style, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
{
    const NoticeMetrics& metrics = metricsOf(style);
    setObjectName(QStringLiteral("ExplorationDataNotice"));
    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("ExplorationDataNoticeCard"));
    // Needs the card and its object name, which the style sheet selects by, as well as m_style
    // from the initialiser list.
    applyCardColours();
    // The card floats over the chart: a soft shadow sets it off from the
    // marks behind it, as the application's other floating cards are.
    auto* shadow = new QGraphicsDropShadowEffect(m_card);
    shadow->setColor(QColor(0, 0, 0, 90));
    shadow->setBlurRadius(metrics.shadowBlur);
    shadow->setOffset(0, metrics.shadowDrop);
    m_card->setGraphicsEffect(shadow);
    auto* layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(
        metrics.horizontalInset, metrics.verticalInset, metrics.horizontalInset, metrics.verticalInset);
    layout->setSpacing(metrics.spacing);
    m_icon = new QLabel(m_card);
    const QSize iconSize(metrics.iconSize, metrics.iconSize);
    // The orange triangle keeps its white exclamation mark: a one-colour
    // template tint would paint the mark orange too.
    m_icon->setPixmap(paletteSymbolPixmap(QStringLiteral("exclamationmark.triangle.fill"), iconSize, QColor(255, 149, 0),
        Qt::white, m_card->devicePixelRatioF()));
    m_icon->setAlignment(Qt::AlignCenter);
    m_title = new QLabel(m_card);
    m_title->setObjectName(QStringLiteral("ExplorationDataNoticeTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont bold = scaled(m_title->font(), metrics.titleScale);
    bold.setBold(true);
    m_title->setFont(bold);
    m_message = new QLabel(m_card);
    m_message->setObjectName(QStringLiteral("ExplorationDataNoticeMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setFont(scaled(m_message->font(), metrics.messageScale));
    m_message->setForegroundRole(QPalette::PlaceholderText);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_action = new QPushButton(m_card);
    m_action->setObjectName(QStringLiteral("ExplorationDataNoticeAction"));
    m_action->setFont(scaled(m_action->font(), metrics.messageScale));
    layout->addWidget(m_icon);
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    layout->addWidget(m_action, 0, Qt::AlignHCenter);
    // Connected once and decided at click time, so the same button serves whichever notice is
    // showing.
    connect(m_action, &QPushButton::clicked, this, [this] {
        if (!m_notice)
            return;
        if (m_notice->action == ExplorationDataNotice::Action::loadAllPoints)
            emit loadAllPointsRequested();
        else if (m_notice->action == ExplorationDataNotice::Action::chooseDataset)
            emit datasetChoiceRequested(m_action);
    });
    // Starts hidden, until showNotice is given a notice.
    hide();
}

void ExplorationDataNoticeOverlay::showNotice(const std::optional<ExplorationDataNotice>& notice)
{
    // Stored even when empty, so a click after the notice is withdrawn finds nothing to do.
    m_notice = notice;
    if (!notice) {
        hide();
        return;
    }
    m_title->setText(notice->title);
    m_message->setText(notice->message);
    m_action->setText(notice->actionTitle);
    m_action->setVisible(notice->action != ExplorationDataNotice::Action::none);
    m_card->setAccessibleName(notice->title);
    show();
    raise();
    // New texts change the card's size but not the overlay's, so Qt may send no resize event. The
    // layout is run by hand, after the texts are set; the null event makes it skip the base class.
    resizeEvent(nullptr);
}

void ExplorationDataNoticeOverlay::applyCardColours()
{
    // An opaque card: light grey 0.95, or 0.18 in a dark appearance.
    const int grey = isDarkAppearance(palette()) ? 46 : 242;
    // The first arg() fills all three %1 places with the grey, the second fills %2. The selector
    // names the card, so the labels inside do not get its background and border.
    m_card->setStyleSheet(QStringLiteral("#ExplorationDataNoticeCard { background-color: rgb(%1, %1, %1); "
                                         "border: 1px solid palette(mid); border-radius: %2px; }")
                              .arg(grey)
                              .arg(metricsOf(m_style).cornerRadius));
}

void ExplorationDataNoticeOverlay::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The grey depends on the palette, so it is chosen again here. The style sheet is set on the
    // card and not on the overlay.
    if (event->type() == QEvent::PaletteChange && m_card)
        applyCardColours();
}

void ExplorationDataNoticeOverlay::resizeEvent(QResizeEvent* event)
{
    if (event)
        QWidget::resizeEvent(event);
    const NoticeMetrics& metrics = metricsOf(m_style);
    // Leaves 20 px on each side, within the style's limits. In the standard style, an overlay 300
    // px wide gives 260, one of 500 gives 420, and one of 150 gives 200, as the minimum wins.
    const int width = std::min(metrics.maximumWidth, std::max(metrics.minimumWidth, this->width() - 40));
    // The width comes first because the height of the wrapped message depends on it; adjustSize
    // then finds the height.
    m_card->setFixedWidth(width);
    m_card->adjustSize();
    m_card->move((this->width() - m_card->width()) / 2, (height() - m_card->height()) / 2);
    // Only the card (and the rim its shadow falls on) takes clicks and is
    // painted; the chart around it stays usable.
    const int rim = metrics.shadowBlur;
    // Reads the card's geometry, so it must come after the move. In the standard style the mask
    // reaches 18 px past the card, and 21 px below it, where the shadow falls.
    setMask(QRegion(m_card->geometry().adjusted(-rim, -rim, rim, rim + metrics.shadowDrop)));
}

// Returns the menu now showing, for the caller to pass back as shown next time. shown must be null
// or still alive, because menus made here delete themselves on closing.
QMenu* popUpDatasetMenu(const std::vector<DatasetChoice>& choices, QWidget* anchor, QMenu* shown,
    std::function<void(const Uuid& frameId)> chosen)
{
    // With nothing to list or nowhere to put it, an open menu stays as it is.
    if (!anchor || choices.empty())
        return shown;
    if (shown)
        shown->close();
    auto* menu = new QMenu(anchor);
    menu->setObjectName(QStringLiteral("ExplorationDatasetMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const DatasetChoice& choice : choices) {
        // A single ampersand in a menu text marks a shortcut letter, so a name such as R&D would
        // otherwise lose its sign.
        QAction* action = menu->addAction(escapeAmpersands(choice.name));
        // The callback and the id are copied, because popup() returns before the user picks and
        // choices may be gone by then. An empty callback is allowed.
        QObject::connect(action, &QAction::triggered, menu, [chosen, id = choice.frameId] {
            if (chosen)
                chosen(id);
        });
    }
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height() + 4)));
    return menu;
}

} // namespace vorn
