#include "VornEditor/Views/DiagnosticLineView.h"

#include "VornEditor/Views/EditorPalette.h"
#include "VornEditor/Views/PanelDismissal.h"
#include "VornEditor/Views/SymbolImages.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGraphicsOpacityEffect>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace vorn::editor {

namespace {

constexpr int animationMs = 150;

QFont labelFont(int pointSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(pointSize);
    return font;
}

// A row of the panel: the symbol at 10 from the top, the wrapped message 8
// to its right, a rounded light-blue highlight when selected.
class DiagnosticRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (option.state & QStyle::State_Selected) {
            QColor fill(0x00, 0x7A, 0xFF);
            fill.setAlphaF(0.2f);
            painter->setPen(Qt::NoPen);
            painter->setBrush(fill);
            painter->drawRoundedRect(QRectF(option.rect).adjusted(4, 4, -4, -4), 4, 4);
        }
        const auto severity = DiagnosticSeverity(index.data(Qt::UserRole).toInt());
        const QPixmap icon = symbolPixmap(badgeAppearance(severity).symbolName,
            toQColor(badgeAppearance(severity).color), 16, painter->device()->devicePixelRatioF());
        painter->drawPixmap(option.rect.left(), option.rect.top() + 10, icon);
        painter->setPen(Qt::black);
        painter->setFont(labelFont(QApplication::font().pointSize()));
        const QRect text = option.rect.adjusted(16 + 8, 8, -8, -8);
        painter->drawText(text, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, index.data().toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int width = option.widget ? option.widget->width() : 300;
        return {width, ExpandedDiagnosticView::rowHeight(index.data().toString(), width)};
    }
};

} // namespace

// --- The panel.

ExpandedDiagnosticView::ExpandedDiagnosticView(VornEditorTheme theme, std::vector<VornEditorDiagnostic> diagnostics,
    QWidget* parent)
    : QFrame(parent)
    , m_theme(std::move(theme))
{
    setObjectName(QStringLiteral("ExpandedDiagnosticView"));
    setAccessibleName(tr("Problems on this line"));
    setFrameShape(QFrame::NoFrame);
    // Always light, with a rounded separator-coloured border.
    setStyleSheet(QStringLiteral("vorn--editor--ExpandedDiagnosticView { background: white; border: 1px solid "
                                 "rgba(0,0,0,0.15); border-radius: 8px; }"));
    m_list = new QListWidget(this);
    m_list->setAccessibleName(tr("Problems"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setItemDelegate(new DiagnosticRowDelegate(m_list));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setFocusPolicy(Qt::NoFocus);
    QPalette light = m_list->palette();
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    m_list->setPalette(light);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_list);
    updateDiagnostics(std::move(diagnostics));
}

int ExpandedDiagnosticView::rowHeight(const QString& message, int listWidth)
{
    const int width = std::max(listWidth - 24 - 16, 300);
    const QFontMetrics metrics(labelFont(QApplication::font().pointSize()));
    const int measured = metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, message).height();
    return std::max(16, measured) + 16;
}

void ExpandedDiagnosticView::updateDiagnostics(std::vector<VornEditorDiagnostic> diagnostics)
{
    m_diagnostics = std::move(diagnostics);
    m_list->clear();
    for (const VornEditorDiagnostic& diagnostic : m_diagnostics) {
        auto* item = new QListWidgetItem(diagnostic.message, m_list);
        item->setData(Qt::UserRole, int(diagnostic.severity));
    }
    updateTableHeight();
}

void ExpandedDiagnosticView::setPanelWidth(int width)
{
    resize(width, m_panelHeight);
    updateTableHeight();
}

void ExpandedDiagnosticView::updateTableHeight()
{
    int sum = 0;
    const int listWidth = std::max(1, width());
    for (const VornEditorDiagnostic& diagnostic : m_diagnostics)
        sum += rowHeight(diagnostic.message, listWidth);
    m_panelHeight = std::min(maxHeight, std::max(45, sum) + 4);
    m_list->setVerticalScrollBarPolicy(sum > maxHeight ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setFixedHeight(m_panelHeight);
}

// --- The badge.

DiagnosticLineView::DiagnosticLineView(std::vector<VornEditorDiagnostic> diagnostics, VornEditorTheme theme, QWidget* parent)
    : QWidget(parent)
    , m_diagnostics(std::move(diagnostics))
    , m_theme(std::move(theme))
{
    setObjectName(QStringLiteral("DiagnosticLineView"));
    setCursor(Qt::ArrowCursor);
    setAccessibleName(m_diagnostics.empty() ? tr("Problem") : m_diagnostics.front().message);
    setAccessibleDescription(m_diagnostics.size() > 1 ? tr("%n problems on this line", nullptr, int(m_diagnostics.size()))
                                                      : tr("One problem on this line"));
    setToolTip(messageText());
    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(animationMs);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_slideProgress = value.toReal();
        update();
    });
}

DiagnosticLineView::~DiagnosticLineView()
{
    // Removing a badge closes its panel: the panel lives in the window, not
    // in the badge, and would otherwise stay on screen.
    m_dismissal.reset();
    if (m_panel)
        delete m_panel.data();
}

QString DiagnosticLineView::countText() const
{
    return m_diagnostics.size() >= 2 ? QString::number(m_diagnostics.size()) : QString();
}

QString DiagnosticLineView::messageText() const
{
    return m_diagnostics.empty() ? QString() : m_diagnostics.front().message;
}

QColor DiagnosticLineView::tint() const
{
    QColor colour = toQColor(severityColor(m_diagnostics.empty() ? DiagnosticSeverity::info : m_diagnostics.front().severity));
    colour.setAlphaF(0.4f);
    return colour;
}

QSize DiagnosticLineView::sizeHint() const
{
    if (m_sizeHint)
        return *m_sizeHint;
    const QFontMetrics metrics(labelFont(12));
    const int count = countText().isEmpty() ? 0 : metrics.horizontalAdvance(countText()) + 4;
    const int icon = 2 + count + 16 + 2;
    const int message = metrics.horizontalAdvance(messageText()) + 16;
    m_sizeHint = QSize(std::min(maximumWidth, std::max(preferredWidth / 2, icon + 2 + message)), metrics.height() + 4);
    return *m_sizeHint;
}

void DiagnosticLineView::changeEvent(QEvent* event)
{
    // The label font follows the system's.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange)
        m_sizeHint.reset();
    QWidget::changeEvent(event);
}

void DiagnosticLineView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(1 - m_slideProgress);
    painter.translate(0, 10 * m_slideProgress);
    const QFont font = labelFont(12);
    const QFontMetrics metrics(font);
    const int countWidth = countText().isEmpty() ? 0 : metrics.horizontalAdvance(countText()) + 4;
    const int iconWidth = 2 + countWidth + 16 + 2;
    const QRectF whole = QRectF(rect()).adjusted(0, 1, 0, -1);
    // One capsule of two parts: the icon part's left corners and the message
    // part's right corners rounded, both tinted.
    QPainterPath capsule;
    capsule.addRoundedRect(whole, 3, 3);
    // Over the editor's background, so the text behind the badge does not
    // show through its tint.
    painter.fillPath(capsule, toQColor(m_theme.backgroundColor));
    painter.fillPath(capsule, tint());
    painter.setFont(font);
    painter.setPen(toQColor(m_theme.plainTextStyle.color));
    if (!countText().isEmpty())
        painter.drawText(QRectF(2, whole.top(), countWidth, whole.height()), Qt::AlignCenter, countText());
    if (!m_diagnostics.empty()) {
        const DiagnosticBadgeAppearance look = badgeAppearance(m_diagnostics.front().severity);
        const QPixmap icon = symbolPixmap(look.symbolName, toQColor(look.color), 12, devicePixelRatioF());
        painter.drawPixmap(QPointF(2 + countWidth + 2, whole.center().y() - 6), icon);
    }
    const QRectF message(iconWidth + 2 + 8, whole.top(), whole.width() - iconWidth - 2 - 16, whole.height());
    painter.drawText(message, Qt::AlignLeft | Qt::AlignVCenter,
        metrics.elidedText(messageText(), Qt::ElideRight, int(message.width())));
}

void DiagnosticLineView::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        toggleExpandedDiagnostics();
}

bool DiagnosticLineView::isExpanded() const
{
    return m_panel && m_panel->isVisible();
}

void DiagnosticLineView::toggleExpandedDiagnostics()
{
    if (isExpanded()) {
        hideExpandedDiagnostics();
        return;
    }
    QWidget* container = window();
    if (!m_panel)
        m_panel = new ExpandedDiagnosticView(m_theme, m_diagnostics, container);
    else
        m_panel->updateDiagnostics(m_diagnostics);
    if (!container || container == this)
        return; // in no window: the panel is prepared, not shown
    // Under the badge, 30 points wider, left-aligned with it (moved left
    // where it would leave the window).
    m_panel->setPanelWidth(width() + 30);
    QPoint origin = mapTo(container, QPoint(0, height()));
    origin.setX(std::max(0, std::min(origin.x(), container->width() - m_panel->width())));
    m_panel->move(origin);
    m_panel->raise();
    m_panel->show();
    auto* fade = new QGraphicsOpacityEffect(m_panel);
    m_panel->setGraphicsEffect(fade);
    auto* fadeIn = new QPropertyAnimation(fade, "opacity", m_panel);
    fadeIn->setDuration(animationMs);
    fadeIn->setStartValue(0.0);
    fadeIn->setEndValue(1.0);
    connect(fadeIn, &QPropertyAnimation::finished, m_panel, [panel = m_panel] {
        if (panel)
            panel->setGraphicsEffect(nullptr);
    });
    fadeIn->start(QAbstractAnimation::DeleteWhenStopped);
    m_slide->stop();
    m_slide->setStartValue(m_slideProgress);
    m_slide->setEndValue(1.0);
    m_slide->start();
    m_dismissal = std::make_unique<PanelDismissal>(*m_panel, [this] { hideExpandedDiagnostics(); });
    m_dismissal->setInsiders({QPointer<QWidget>(this)});
    m_dismissal->setOwnerWindow(container);
    m_dismissal->start();
}

void DiagnosticLineView::hideExpandedDiagnostics()
{
    if (m_dismissal)
        m_dismissal->stop();
    if (!isExpanded())
        return;
    m_slide->stop();
    m_slide->setStartValue(m_slideProgress);
    m_slide->setEndValue(0.0);
    m_slide->start();
    m_panel->hide();
}

} // namespace vorn::editor
