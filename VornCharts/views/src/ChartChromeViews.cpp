#include "VornCharts/Views/ChartChromeViews.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace vorn::charts {

namespace {

Qt::CursorShape cursorOf(const SelectionHitZone& zone)
{
    using E = SelectionEdge;
    if (zone.kind == SelectionHitZone::Kind::rotate)
        return Qt::CrossCursor;
    switch (zone.edge) {
    case E::left:
    case E::right: return Qt::SizeHorCursor;
    case E::top:
    case E::bottom: return Qt::SizeVerCursor;
    case E::topLeft:
    case E::bottomRight: return Qt::SizeFDiagCursor;
    case E::topRight:
    case E::bottomLeft: return Qt::SizeBDiagCursor;
    }
    return Qt::ArrowCursor;
}

} // namespace

ChartSelectionOverlayView::ChartSelectionOverlayView(ChartViewCore& core, QWidget* parent)
    : QWidget(parent)
    , m_core(core)
{
    setObjectName(QStringLiteral("ChartSelectionOverlay"));
    setAccessibleName(tr("Selection handles"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    connect(&m_core, &ChartViewCore::overlayChanged, this, &ChartSelectionOverlayView::refresh);
    refresh();
}

void ChartSelectionOverlayView::refresh()
{
    setVisible(!m_core.isOverlayHidden() && m_core.overlay().configuration().has_value());
    // Only the handles take the mouse; the mask lets every other click reach
    // the page below.
    QRegion region;
    const SelectionOverlayModel& model = m_core.overlay();
    if (model.configuration() && model.configuration()->interactive && !model.isMuted()) {
        const QRectF chrome = model.chromeRect();
        const double reach = SelectionOverlayModel::hitTolerance + (model.configuration()->rotatable ? 18 : 0);
        region = QRegion(chrome.adjusted(-reach, -reach, reach, reach).toAlignedRect())
                     .subtracted(QRegion(chrome.adjusted(reach, reach, -reach, -reach).toAlignedRect()));
    }
    if (region.isEmpty())
        region = QRegion(0, 0, 1, 1); // an empty mask would mean "no mask"
    setMask(region);
    update();
}

void ChartSelectionOverlayView::paintEvent(QPaintEvent*)
{
    const SelectionOverlayModel& model = m_core.overlay();
    if (!model.configuration())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF chrome = model.chromeRect();
    if (model.configuration()->rotation != 0) {
        painter.translate(chrome.center());
        painter.rotate(model.configuration()->rotation);
        painter.translate(-chrome.center());
    }
    painter.setPen(QPen(model.isMuted() ? QColor::fromRgbF(0.78f, 0.78f, 0.78f) : QColor(102, 144, 207), 1));
    painter.drawRect(chrome.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(QPen(Qt::black, 0.5));
    painter.setBrush(Qt::white);
    const double half = SelectionOverlayModel::handleSize / 2;
    for (const auto& [edge, point] : model.handlesToPaint())
        painter.drawRect(QRectF(point.x() - half, point.y() - half, SelectionOverlayModel::handleSize, SelectionOverlayModel::handleSize)
                             .adjusted(0.25, 0.25, -0.25, -0.25));
}

bool ChartSelectionOverlayView::event(QEvent* event)
{
    if (event->type() == QEvent::Leave)
        unsetCursor();
    return QWidget::event(event);
}

void ChartSelectionOverlayView::updateCursor(QPointF point)
{
    if (m_core.overlay().isGestureActive())
        return;
    const SelectionHitZone zone = m_core.overlay().hitZone(point);
    if (m_core.overlay().takesMouseAt(point))
        setCursor(cursorOf(zone));
    else
        unsetCursor();
}

void ChartSelectionOverlayView::mousePressEvent(QMouseEvent* event)
{
    if (!m_core.overlay().takesMouseAt(event->position())) {
        event->ignore();
        return;
    }
    m_core.overlay().press(event->position());
}

void ChartSelectionOverlayView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        updateCursor(event->position());
        return;
    }
    const OverlayModifiers modifiers {event->modifiers().testFlag(Qt::ShiftModifier), event->modifiers().testFlag(Qt::ControlModifier)};
    if (const auto report = m_core.overlay().drag(event->position(), modifiers))
        m_core.overlayGesture(*report);
    update();
}

void ChartSelectionOverlayView::mouseReleaseEvent(QMouseEvent* event)
{
    if (const auto report = m_core.overlay().release())
        m_core.overlayGesture(*report);
    updateCursor(event->position());
    refresh();
}

InlineTextEditor::InlineTextEditor(QWidget* host)
    : QObject(host)
    , m_host(host)
{
}

void InlineTextEditor::begin(const InlineTextEditorConfig& config, std::function<void(QRectF)> frameChanged,
    std::function<void()> dismissed, std::function<void(QString)> committed)
{
    if (m_field) {
        auto previous = std::move(m_dismissed);
        tearDown();
        if (previous)
            previous();
    }
    if (!m_host)
        return;
    m_config = config;
    m_originalText = config.text;
    m_dismissed = std::move(dismissed);
    m_committed = std::move(committed);
    m_frameChanged = config.rotation == 0 ? std::move(frameChanged) : std::function<void(QRectF)>();
    m_host->show();
    m_host->raise();
    m_field = new QTextEdit(m_host);
    m_field->setObjectName(QStringLiteral("InlineTextField"));
    m_field->setAccessibleName(tr("Chart text"));
    m_field->setFrameShape(QFrame::NoFrame);
    m_field->setAttribute(Qt::WA_TranslucentBackground);
    m_field->viewport()->setAutoFillBackground(false);
    m_field->setStyleSheet(QStringLiteral("background: transparent"));
    m_field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_field->document()->setDocumentMargin(0);
    QFont font;
    const QStringList families = cssFontFamilies(config.fontFamily);
    if (!families.isEmpty() && !families.first().isEmpty())
        font.setFamilies(families);
    font.setPointSizeF(std::max(1.0, config.fontSize * 0.75));
    font.setWeight(QFont::Weight(qtFontWeight(effectiveFontWeight(config))));
    font.setItalic(config.italic);
    m_field->setFont(font);
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Text, config.textColor);
    m_field->setPalette(palette);
    m_field->setLineWrapMode(config.widthSizing == InlineTextSizing::fixed ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    m_field->setPlainText(config.text);
    m_field->setAlignment(config.horizontalAlignment);
    m_field->setGeometry(config.frame.toAlignedRect());
    m_field->installEventFilter(this);
    m_field->show();
    m_field->setFocus();
    m_field->selectAll();
    connect(m_field, &QTextEdit::textChanged, this, &InlineTextEditor::resizeToText);
    resizeToText();
}

void InlineTextEditor::resizeToText()
{
    if (!m_field || m_config.rotation != 0) {
        return;
    }
    QRect frame = m_field->geometry();
    if (m_config.widthSizing == InlineTextSizing::fit) {
        const int width = std::max(20, int(std::ceil(m_field->document()->idealWidth())) + 6);
        const int growth = width - frame.width();
        if (m_config.horizontalAlignment & Qt::AlignRight)
            frame.moveLeft(frame.left() - growth);
        else if (m_config.horizontalAlignment & Qt::AlignHCenter)
            frame.moveLeft(frame.left() - growth / 2);
        frame.setWidth(width);
    }
    if (m_config.heightSizing == InlineTextSizing::fit)
        frame.setHeight(std::max(20, int(std::ceil(m_field->document()->size().height())) + 6));
    m_field->setGeometry(frame);
    if (m_frameChanged)
        m_frameChanged(QRectF(frame));
}

bool InlineTextEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        // Return adds a line; Escape ends the edit keeping what was typed.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            commit();
            return true;
        }
    }
    if (watched == m_field && event->type() == QEvent::FocusOut) {
        QMetaObject::invokeMethod(this, &InlineTextEditor::commit, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void InlineTextEditor::tearDown()
{
    if (m_field) {
        m_field->removeEventFilter(this);
        m_field->hide();
        m_field->deleteLater();
    }
    m_field = nullptr;
    m_frameChanged = {};
    m_dismissed = {};
    m_committed = {};
}

void InlineTextEditor::commit()
{
    if (!m_field)
        return;
    const QString text = m_field->toPlainText();
    auto dismissed = std::move(m_dismissed);
    auto committed = std::move(m_committed);
    tearDown();
    if (text == m_originalText) {
        if (dismissed)
            dismissed();
    } else if (committed) {
        committed(text);
    }
}

void InlineTextEditor::dismiss()
{
    auto dismissed = std::move(m_dismissed);
    tearDown();
    if (dismissed)
        dismissed();
}

QMenu* makeRangeMenu(const chart::InteractionEvent& event, RangeMenuAxes axes, std::function<void()> onClearRange, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("ChartContextMenu"));
    auto copy = [](const QString& text) {
        if (!text.isEmpty())
            QGuiApplication::clipboard()->setText(text);
    };
    QAction* copyText = menu->addAction(QObject::tr("Copy"), menu, [=] { copy(rangeSummaryText(event, axes)); });
    copyText->setShortcut(QKeySequence::Copy);
    menu->addAction(QObject::tr("Copy as JSON"), menu, [=] { copy(rangeJsonText(event)); });
    menu->addAction(QObject::tr("Copy as CSV"), menu, [=] { copy(rangeCsvText(event, axes)); });
    menu->addSeparator();
    menu->addAction(QObject::tr("Clear Range"), menu, [onClearRange] {
        if (onClearRange)
            onClearRange();
    });
    return menu;
}

} // namespace vorn::charts
