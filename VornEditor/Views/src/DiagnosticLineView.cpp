#include "VornEditor/Views/DiagnosticLineView.h"

#include "VornEditor/Views/EditorPalette.h"
#include "VornEditor/Views/PanelDismissal.h"
#include "VornEditor/Views/SymbolImages.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QGraphicsOpacityEffect>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace vorn::editor {

namespace {

constexpr int animationMs = 150;

// The system font at the standard size, or at `pointSize`.
QFont systemFont(int pointSize = 0)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (pointSize > 0)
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
        painter->setFont(systemFont());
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
    m_list->installEventFilter(this);
    setFocusProxy(m_list);
    QPalette light = m_list->palette();
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    m_list->setPalette(light);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_list);
    updateDiagnostics(std::move(diagnostics));
}

bool ExpandedDiagnosticView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
        emit dismissRequested();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

int ExpandedDiagnosticView::rowHeight(const QString& message, int listWidth)
{
    const int width = std::max(listWidth - 24 - 16, 300);
    const QFontMetrics metrics(systemFont());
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

QString DiagnosticLineView::shownMessage() const
{
    // One line: a message of several lines shows its first, marked as cut.
    const QString message = messageText();
    const qsizetype lineBreak = message.indexOf(QRegularExpression(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]")));
    return lineBreak < 0 ? message : message.left(lineBreak) + QChar(0x2026);
}

int DiagnosticLineView::messageWidth(const QString& line)
{
    const QFontMetricsF metrics(labelFont());
    return int(std::ceil(std::max(metrics.horizontalAdvance(line), metrics.boundingRect(line).right()))) + 1;
}

int DiagnosticLineView::countWidth() const
{
    // The real advance rounded up: the rounded integer one is a fraction
    // short as often as not, and the count drawn into it is clipped.
    return int(std::ceil(QFontMetricsF(labelFont()).horizontalAdvance(countText())));
}

QFont DiagnosticLineView::labelFont()
{
    return systemFont(labelPointSize);
}

QColor DiagnosticLineView::tint() const
{
    QColor colour = toQColor(severityColor(m_diagnostics.empty() ? DiagnosticSeverity::info : m_diagnostics.front().severity));
    colour.setAlphaF(0.4f);
    return colour;
}

DiagnosticLineView::Parts DiagnosticLineView::parts() const
{
    // The capsule's two parts side by side, 2 apart: the icon part holds a
    // spacer of 2, the count (two or more), the symbol and a spacer of 2,
    // 4 apart; the message part its label 8 inside either edge.
    Parts parts;
    parts.stackHeight = std::min(QFontMetrics(systemFont(stackLinePointSize)).height(), height());
    const int top = (height() - parts.stackHeight) / 2;
    int x = 2 + partSpacing;
    if (!countText().isEmpty()) {
        parts.count = QRect(x, top, countWidth(), parts.stackHeight);
        x = parts.count.right() + 1 + partSpacing;
    }
    parts.symbol = QRect(x, top + (parts.stackHeight - symbolSize) / 2, symbolSize, symbolSize);
    parts.iconPart = QRect(0, top, iconPartWidth(), parts.stackHeight);
    const int messageLeft = parts.iconPart.right() + 1 + stackSpacing;
    parts.messagePart = QRect(messageLeft, top, std::max(0, width() - messageLeft), parts.stackHeight);
    parts.message = parts.messagePart.adjusted(messageInset, 0, -messageInset, 0);
    return parts;
}

int DiagnosticLineView::iconPartWidth() const
{
    const int count = countText().isEmpty() ? 0 : countWidth() + partSpacing;
    return 2 + partSpacing + count + symbolSize + partSpacing + 2;
}

QSize DiagnosticLineView::sizeHint() const
{
    if (m_sizeHint)
        return *m_sizeHint;
    // Eliding measures the line's ink, which may reach a little past its
    // advance: the message takes that much room.
    const int messagePart = messageInset + messageWidth(shownMessage()) + messageInset;
    // As wide as what it shows, 400 at most (the text view holds it there).
    m_sizeHint = QSize(std::min(maximumWidth, iconPartWidth() + stackSpacing + messagePart),
        QFontMetrics(systemFont(stackLinePointSize)).height());
    return *m_sizeHint;
}

QSize DiagnosticLineView::minimumSizeHint() const
{
    return {iconPartWidth(), sizeHint().height()};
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
    const Parts shape = parts();
    // The icon part rounds its left corners, the message part its right
    // ones: together one capsule, over the editor's background so the text
    // behind the badge shows neither through the tint nor between the parts.
    const QRect capsule = shape.iconPart.united(shape.messagePart);
    QPainterPath whole;
    whole.addRoundedRect(QRectF(capsule), 3, 3);
    painter.fillPath(whole, toQColor(m_theme.backgroundColor));
    const auto tintPart = [&](const QRect& part, bool roundLeft) {
        QPainterPath path;
        path.addRoundedRect(QRectF(part), 3, 3);
        // Square off the corners on the inner side.
        path.addRect(roundLeft ? QRectF(part).adjusted(part.width() / 2.0, 0, 0, 0)
                               : QRectF(part).adjusted(0, 0, -part.width() / 2.0, 0));
        path.setFillRule(Qt::WindingFill);
        painter.fillPath(path.simplified(), tint());
    };
    tintPart(shape.iconPart, true);
    if (shape.messagePart.width() > 0)
        tintPart(shape.messagePart, false);
    const QFont font = labelFont();
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(toQColor(m_theme.plainTextStyle.color));
    if (!shape.count.isNull())
        painter.drawText(shape.count, Qt::AlignCenter, countText());
    if (!m_diagnostics.empty()) {
        const DiagnosticBadgeAppearance look = badgeAppearance(m_diagnostics.front().severity);
        painter.drawPixmap(shape.symbol.topLeft(), symbolPixmap(look.symbolName, toQColor(look.color), symbolSize, devicePixelRatioF()));
    }
    painter.drawText(shape.message, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        metrics.elidedText(shownMessage(), Qt::ElideRight, shape.message.width()));
}

void DiagnosticLineView::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        toggleExpandedDiagnostics();
}

bool DiagnosticLineView::isExpanded() const
{
    return m_isExpanded && m_panel;
}

void DiagnosticLineView::toggleExpandedDiagnostics()
{
    if (isExpanded()) {
        hideExpandedDiagnostics();
        return;
    }
    QWidget* container = window();
    if (!m_panel) {
        m_panel = new ExpandedDiagnosticView(m_theme, m_diagnostics, container);
        connect(m_panel, &ExpandedDiagnosticView::dismissRequested, this, &DiagnosticLineView::hideExpandedDiagnostics);
    } else {
        m_panel->updateDiagnostics(m_diagnostics);
    }
    if (!container || container == this)
        return; // in no window: the panel is prepared, not shown
    m_isExpanded = true;
    // Under the badge, 30 points wider, left-aligned with it (moved left
    // where it would leave the window).
    m_panel->setPanelWidth(width() + 30);
    QPoint origin = mapTo(container, QPoint(0, height()));
    origin.setX(std::max(0, std::min(origin.x(), container->width() - m_panel->width())));
    m_panel->move(origin);
    m_panel->raise();
    m_panel->show();
    fadePanel(true);
    slide(1.0);
    // The panel takes the keyboard (its rows, Escape); closing gives it back.
    m_returnFocus = QApplication::focusWidget();
    m_panel->list()->setFocus(Qt::PopupFocusReason);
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
    m_isExpanded = false;
    slide(0.0);
    if (m_panel->isAncestorOf(QApplication::focusWidget()) && m_returnFocus)
        m_returnFocus->setFocus(Qt::PopupFocusReason);
    fadePanel(false);
}

void DiagnosticLineView::slide(qreal to)
{
    m_slide->stop();
    m_slide->setStartValue(m_slideProgress);
    m_slide->setEndValue(to);
    m_slide->start();
}

void DiagnosticLineView::fadePanel(bool in)
{
    // The effect lives only while the panel fades: on X11 a list under an
    // effect does not paint, so a faded-in panel would show an empty frame.
    auto* fade = new QGraphicsOpacityEffect(m_panel);
    m_panel->setGraphicsEffect(fade);
    auto* animation = new QPropertyAnimation(fade, "opacity", m_panel);
    animation->setDuration(animationMs);
    animation->setStartValue(in ? 0.0 : 1.0);
    animation->setEndValue(in ? 1.0 : 0.0);
    connect(animation, &QPropertyAnimation::finished, m_panel, [this, panel = m_panel, in] {
        if (!panel)
            return;
        panel->setGraphicsEffect(nullptr);
        // Faded out and not opened again meanwhile: it goes.
        if (!in && !m_isExpanded)
            panel->hide();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace vorn::editor
