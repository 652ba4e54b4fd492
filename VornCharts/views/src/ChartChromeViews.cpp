#include "VornCharts/Views/ChartChromeViews.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace vorn::charts {

namespace {

// The rotation cursor of a corner: a quarter-circle arrow with a head at
// each end, bending around the corner it stands at; drawn once per corner.
QCursor rotateCursor(SelectionEdge edge)
{
    static std::map<SelectionEdge, QCursor> made;
    const auto found = made.find(edge);
    if (found != made.end())
        return found->second;
    constexpr int size = 28;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(size / 2.0, size / 2.0);
    // Drawn for the top-left corner (the item lies down and to the right),
    // turned for the others.
    const double turn = edge == SelectionEdge::topRight || edge == SelectionEdge::top ? 90
        : edge == SelectionEdge::bottomRight || edge == SelectionEdge::right            ? 180
        : edge == SelectionEdge::bottomLeft || edge == SelectionEdge::bottom            ? 270
                                                                                         : 0;
    painter.rotate(turn);
    const QRectF circle(-5, -5, 18, 18); // centre (4, 4), towards the item
    QPainterPath arc;
    arc.arcMoveTo(circle, 80);
    arc.arcTo(circle, 80, 110);
    // Arrowheads along the arc at both ends: right at the top, down at the left.
    auto head = [](QPointF tip, QPointF along) {
        const QPointF side(-along.y(), along.x());
        QPainterPath path;
        path.moveTo(tip + along * 3.5);
        path.lineTo(tip - along * 1.5 + side * 3.5);
        path.lineTo(tip - along * 1.5 - side * 3.5);
        path.closeSubpath();
        return path;
    };
    QPainterPath heads = head(arc.pointAtPercent(0), QPointF(1, 0.15)) + head(arc.pointAtPercent(1), QPointF(0.15, 1));
    for (const auto& [width, colour] : {std::pair {3.6, QColor(Qt::white)}, std::pair {1.5, QColor(Qt::black)}}) {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(arc);
        painter.setBrush(colour);
        painter.drawPath(heads);
    }
    painter.end();
    return made.emplace(edge, QCursor(pixmap, size / 2, size / 2)).first->second;
}

QCursor cursorOf(const SelectionHitZone& zone)
{
    using E = SelectionEdge;
    if (zone.kind == SelectionHitZone::Kind::rotate)
        return rotateCursor(zone.edge);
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
    // the page below (one the overlay ignored would go to the chart view,
    // never to the page: a drag inside a small text did nothing).
    QRegion region = m_core.overlay().mouseRegion();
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
    const double ratio = devicePixelRatioF();
    const QRectF chrome = model.paintedChromeRect(ratio);
    const bool upright = model.configuration()->rotation == 0;
    if (!upright) {
        painter.translate(chrome.center());
        painter.rotate(model.configuration()->rotation);
        painter.translate(-chrome.center());
    }
    painter.setPen(QPen(model.isMuted() ? QColor::fromRgbF(0.78f, 0.78f, 0.78f) : QColor(102, 144, 207), 1));
    painter.setBrush(Qt::NoBrush);
    const QRectF outline = chrome.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRect(outline);
    if (model.handlesToPaint(ratio).empty())
        return;
    // The handles sit on the outline's line, each as many pixels either
    // side of it; a side of odd length puts its middle handle between two
    // pixels, and its square still stands on whole ones.
    const double size = SelectionOverlayModel::handleSize;
    for (const auto& [edge, point] : visibleHandles(outline, model.configuration()->resizeEdges)) {
        QRectF square(point.x() - size / 2, point.y() - size / 2, size, size);
        if (upright)
            square.moveTopLeft(QPointF(std::round(square.left() * ratio) / ratio, std::round(square.top() * ratio) / ratio));
        painter.fillRect(square, Qt::white);
        painter.setPen(QPen(Qt::black, 0.5));
        painter.drawRect(square.adjusted(0.5, 0.5, -0.5, -0.5));
    }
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

TextEditingHost::TextEditingHost(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TextEditingHost"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void TextEditingHost::setFieldRegion(const QRegion& region)
{
    // An empty mask would mean "no mask": without a field the host hides.
    if (region.isEmpty()) {
        clearMask();
        hide();
        return;
    }
    setMask(region);
    show();
    raise();
}

namespace {

// Under X11 the page's web view is drawn as a texture composed above every
// plain widget over it; the field is then a texture stacked above as well.
// Whether an OpenGL context can be made here at all (not on every X server,
// nor under software-only set-ups): asked once.
bool openGLAvailable()
{
    static const bool available = [] {
        QOpenGLContext context;
        return context.create();
    }();
    return available;
}

bool fieldDrawnAsTexture()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") && openGLAvailable();
}

// Relative luminance (sRGB), 0 for black to 1 for white.
double luminance(const QColor& color)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

// The box behind a field drawn as a texture (nothing of the chart shows
// through it): the base colour when the text reads on it, else white or
// black, whichever the text reads on, so dark text never sits on a dark box.
QColor textureBackground(const QColor& text, const QColor& base)
{
    const auto contrast = [](const QColor& a, const QColor& b) {
        const double la = luminance(a);
        const double lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    if (!text.isValid() || contrast(text, base) >= 3)
        return base;
    return contrast(text, Qt::white) >= contrast(text, Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace

InlineTextEditor::InlineTextEditor(TextEditingHost* host)
    : QObject(host)
    , m_host(host)
{
}

InlineTextEditor::~InlineTextEditor()
{
    if (m_field)
        m_field->removeEventFilter(this);
}

QFont InlineTextEditor::resolveFont(const InlineTextEditorConfig& config)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (const auto family = resolvedFontFamily(config.fontFamily, [](const QString& name) { return QFontDatabase::hasFamily(name); }))
        font.setFamily(*family);
    // The page's sizes are CSS pixels: 0.75 points each.
    font.setPointSizeF(std::max(1.0, config.fontSize * 0.75));
    font.setWeight(QFont::Weight(qtFontWeight(effectiveFontWeight(config))));
    font.setItalic(config.italic);
    return font;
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
    // A rotated field neither grows nor reports its frame.
    m_frameChanged = config.rotation == 0 ? std::move(frameChanged) : std::function<void(QRectF)>();
    if (config.rotation != 0) {
        m_config.widthSizing = InlineTextSizing::fixed;
        m_config.heightSizing = InlineTextSizing::fixed;
    }
    m_frame = config.frame;

    QTextEdit* field = makeField(config);
    m_field = field;
    if (config.rotation == 0 && !fieldDrawnAsTexture())
        field->setParent(m_host);
    else
        mountOnGraphicsView(field, config);
    field->installEventFilter(this);
    connect(field, &QTextEdit::textChanged, this, &InlineTextEditor::resizeToText);
    placeField();
    resizeToText();
    if (m_rotatedView)
        m_rotatedView->setFocus();
    field->setFocus();
    field->selectAll();
    if (m_frameChanged)
        m_frameChanged(m_frame);
}

QTextEdit* InlineTextEditor::makeField(const InlineTextEditorConfig& config)
{
    auto* field = new QTextEdit;
    field->setObjectName(QStringLiteral("InlineTextField"));
    field->setAccessibleName(tr("Chart text"));
    field->setFrameShape(QFrame::NoFrame);
    field->setAttribute(Qt::WA_TranslucentBackground);
    field->viewport()->setAutoFillBackground(false);
    field->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setAcceptRichText(false);
    field->setTabChangesFocus(true);
    field->document()->setDocumentMargin(0);
    field->setFont(resolveFont(config));
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, config.textColor);
    field->setPalette(palette);
    field->setLineWrapMode(config.widthSizing == InlineTextSizing::fixed ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    field->setPlainText(config.text);
    QTextCursor all(field->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat alignment;
    alignment.setAlignment(config.horizontalAlignment);
    all.mergeBlockFormat(alignment);
    return field;
}

void InlineTextEditor::mountOnGraphicsView(QTextEdit* field, const InlineTextEditorConfig& config)
{
    // Widgets do not turn: a rotated field lives on a graphics view (as
    // does every field drawn as a texture, on an OpenGL viewport).
    auto* view = new QGraphicsView(m_host);
    view->setObjectName(QStringLiteral("InlineTextRotation"));
    view->setFrameShape(QFrame::NoFrame);
    if (fieldDrawnAsTexture()) {
        // Composed above the page as the page is above the widgets; drawn
        // on a box the text reads on, since nothing shows through a
        // texture.
        auto* viewport = new QOpenGLWidget;
        viewport->setAttribute(Qt::WA_AlwaysStackOnTop);
        view->setViewport(viewport);
        view->setBackgroundBrush(textureBackground(config.textColor, view->palette().color(QPalette::Base)));
    } else {
        view->setStyleSheet(QStringLiteral("QGraphicsView { background: transparent; }"));
        view->setAttribute(Qt::WA_TranslucentBackground);
        view->viewport()->setAutoFillBackground(false);
    }
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* scene = new QGraphicsScene(view);
    view->setScene(scene);
    QGraphicsProxyWidget* proxy = scene->addWidget(field);
    proxy->setTransformOriginPoint(config.frame.width() / 2, config.frame.height() / 2);
    proxy->setRotation(config.rotation);
    m_rotatedView = view;
}

void InlineTextEditor::placeField()
{
    if (!m_field || !m_host)
        return;
    if (!m_rotatedView) {
        m_field->setGeometry(m_frame.toAlignedRect());
        m_field->show();
        m_host->setFieldRegion(QRegion(m_field->geometry()));
        return;
    }
    auto* view = static_cast<QGraphicsView*>(m_rotatedView.data());
    QGraphicsProxyWidget* proxy = m_field->graphicsProxyWidget();
    proxy->resize(m_frame.size());
    // The turned field's outline, placed so that its centre stays the frame's.
    const QPolygonF turned = proxy->mapToScene(QRectF(QPointF(0, 0), m_frame.size()));
    const QRectF bounds = turned.boundingRect();
    view->setSceneRect(bounds);
    const QPointF offset = m_frame.center() - bounds.center();
    view->setGeometry(bounds.translated(offset).toAlignedRect());
    view->show();
    m_host->setFieldRegion(QRegion(turned.translated(view->pos() - bounds.topLeft()).toPolygon()));
}

void InlineTextEditor::resizeToText()
{
    if (!m_field)
        return;
    QRectF frame = m_frame;
    // Measured on a copy, so the field's own layout stays as it is.
    const std::unique_ptr<QTextDocument> measure(m_field->document()->clone());
    if (m_config.widthSizing == InlineTextSizing::fit) {
        // One line per paragraph: the widest line decides.
        measure->setTextWidth(-1);
        const double width = std::max(20.0, std::ceil(measure->idealWidth()) + 6);
        const double growth = width - frame.width();
        if (m_config.horizontalAlignment & Qt::AlignRight)
            frame.moveLeft(frame.left() - growth);
        else if (m_config.horizontalAlignment & Qt::AlignHCenter)
            frame.moveLeft(frame.left() - growth / 2);
        frame.setWidth(width);
    }
    if (m_config.heightSizing == InlineTextSizing::fit) {
        measure->setTextWidth(m_config.widthSizing == InlineTextSizing::fit ? -1 : frame.width());
        frame.setHeight(std::max(20.0, std::ceil(measure->size().height()) + 6));
    }
    m_frame = frame;
    placeField();
    if (m_frameChanged)
        m_frameChanged(m_frame);
}

bool InlineTextEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        // Return adds a line (QTextEdit's own); Escape ends the edit keeping
        // what was typed.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            commit();
            return true;
        }
    }
    if (watched == m_field && event->type() == QEvent::FocusOut) {
        // A menu or a popup taking the focus for a moment does not end it.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason)
            QMetaObject::invokeMethod(this, &InlineTextEditor::commit, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void InlineTextEditor::tearDown()
{
    if (m_field) {
        m_field->removeEventFilter(this);
        disconnect(m_field, nullptr, this, nullptr);
        m_field->hide();
        if (m_rotatedView) {
            m_rotatedView->hide();
            m_rotatedView->deleteLater();
        } else {
            m_field->deleteLater();
        }
    }
    m_field = nullptr;
    m_rotatedView = nullptr;
    if (m_host)
        m_host->setFieldRegion({});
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
