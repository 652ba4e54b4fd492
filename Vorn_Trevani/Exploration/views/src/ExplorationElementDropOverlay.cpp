/*
 * Lets elements and image files be dragged onto the parent widget, and lets a click place a text
 * while the text tool is on. The overlay takes no mouse events itself: it filters those of the
 * whole application and picks out the ones sent to its parent or the parent's descendants. A drag
 * that is taken on entry sets m_activeKind, which later moves, the leave and the drop depend on,
 * and resetDrag clears it. Points are handled in overlay coordinates; resolve takes off the
 * margins to get plot coordinates, and snap points have them added back.
 */
#include "VornTrevani/ExplorationViews/ExplorationElementDropOverlay.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QUrl>

namespace vorn {

namespace {

// No raw value is longer; anything longer is no kind and is not decoded.
constexpr qsizetype maximumKindBytes = 64;

// Shifts both offsets of a relative position by the same amount: offsets 10 and 5 with a delta of
// 24 become 34 and 29. A position of another form comes back unchanged.
chart::ItemPosition movedBy(const chart::ItemPosition& position, double delta)
{
    if (const auto* relative = std::get_if<chart::ItemPosition::Relative>(&position.value))
        return chart::ItemPosition::relative(relative->anchor, relative->offsetX + delta, relative->offsetY + delta);
    return position;
}

} // namespace

ExplorationElementDropOverlay::ExplorationElementDropOverlay(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExplorationElementDropOverlay"));
    // Events pass through to the widgets below, so their own handling keeps working. This is why
    // the events have to be caught by a filter.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    // Qt sends drag events to widgets that accept drops, so the parent must accept them for the
    // filter to see any.
    if (parent)
        parent->setAcceptDrops(true);
    // Installed on the application because a press or drag may be sent to any descendant of the
    // parent, including one created later. eventFilter therefore sees unrelated events as well and
    // has to turn them away early.
    qApp->installEventFilter(this);
}

ExplorationElementDropOverlay::~ExplorationElementDropOverlay()
{
    // Taken off before the members are destroyed, so that no event reaches a half destroyed
    // overlay.
    qApp->removeEventFilter(this);
}

void ExplorationElementDropOverlay::setAccepting(bool accepting)
{
    // A drag already under way is not ended here; dropped looks at the flag again and refuses it.
    m_accepting = accepting;
}

void ExplorationElementDropOverlay::setTextToolActive(bool active)
{
    m_textToolActive = active;
}

QMarginsF ExplorationElementDropOverlay::margins() const
{
    // Without a provider the margins are zero and the plot fills the whole overlay.
    return m_marginProvider ? m_marginProvider() : QMarginsF();
}

// The element format takes precedence over file URLs: if it is present but too long or unknown,
// the files are not looked at.
std::optional<ExplorationElementKind> ExplorationElementDropOverlay::elementKind(const QMimeData& data)
{
    const QString format = QString::fromLatin1(explorationElementMimeType);
    if (data.hasFormat(format)) {
        const QByteArray raw = data.data(format);
        // Measured before trimming, so surrounding white space counts towards the limit.
        if (raw.size() > maximumKindBytes)
            return std::nullopt;
        return elementKindFromRawValue(raw.trimmed().toStdString());
    }
    if (!imageFiles(data).isEmpty())
        return ExplorationElementKind::image;
    return std::nullopt;
}

QStringList ExplorationElementDropOverlay::imageFiles(const QMimeData& data)
{
    QStringList files;
    if (!data.hasUrls())
        return files;
    const QMimeDatabase types;
    for (const QUrl& url : data.urls()) {
        // The limit counts the pictures kept, not the URLs looked at. Whatever follows once it is
        // reached is left out without notice.
        if (files.size() == maximumDroppedFiles)
            break;
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // Goes by the file extension and does not open the file, which keeps the test quick enough
        // for a drag.
        if (types.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().startsWith(QLatin1String("image/")))
            files.append(path);
    }
    return files;
}

ResolvedElementDrop ExplorationElementDropOverlay::resolve(ExplorationElementKind kind, QPointF point) const
{
    // With margins of 40 left and 10 top, the overlay point (100, 50) is the plot point (60, 40).
    const QMarginsF m = margins();
    return resolveElementDrop(kind, point - QPointF(m.left(), m.top()), plotSizeInside(size(), m));
}

// The application filter also sees objects that are not widgets, such as windows; the cast yields
// null for those and the answer is no.
bool ExplorationElementDropOverlay::isInsideParent(QObject* object) const
{
    QWidget* area = parentWidget();
    auto* widget = qobject_cast<QWidget*>(object);
    return area && widget && (widget == area || area->isAncestorOf(widget));
}

bool ExplorationElementDropOverlay::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        // isInsideParent also proves that the watched object is a widget, which the static_cast
        // below relies on.
        if (!m_textToolActive || press->button() != Qt::LeftButton || !isVisible() || !isInsideParent(watched))
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // The press is given in the coordinates of whichever descendant received it, so it goes
        // through global coordinates to the overlay's own.
        const QPointF point = mapFromGlobal(widget->mapToGlobal(press->position()));
        if (!rect().contains(point.toPoint()))
            return false;
        return clicked(point);
    }
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::DragLeave && type != QEvent::Drop)
        return false;
    if (!isVisible() || !isInsideParent(watched))
        return false;
    // Handled before the cast below: a leave event is no QDropEvent and carries neither position
    // nor data.
    if (type == QEvent::DragLeave) {
        if (!m_activeKind)
            return false;
        dragLeft();
        return true;
    }
    auto* drag = static_cast<QDropEvent*>(event);
    if (type == QEvent::DragEnter && (!m_accepting || !elementKind(*drag->mimeData())))
        return false; // not an element: the chart's other handling applies
    // A move or drop is handled here only if the entry was taken; otherwise it belongs to the
    // widget that took the drag.
    if (type != QEvent::DragEnter && !m_activeKind)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const QPointF point = mapFromGlobal(widget->mapToGlobal(drag->position()));
    bool takes = false;
    if (type == QEvent::DragEnter)
        takes = dragEntered(*drag->mimeData(), point);
    else if (type == QEvent::DragMove)
        takes = dragMoved(point);
    else
        takes = dropped(*drag->mimeData(), point);
    // The copy action tells the source to keep what was dragged. Taken or refused, the event is
    // consumed, so the watched widget does not answer it a second time.
    if (takes) {
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
    } else {
        drag->ignore();
    }
    return true;
}

bool ExplorationElementDropOverlay::dragEntered(const QMimeData& data, QPointF point)
{
    const auto kind = m_accepting ? elementKind(data) : std::nullopt;
    if (!kind)
        return false;
    m_activeKind = kind;
    updateIndicator(point);
    return true;
}

bool ExplorationElementDropOverlay::dragMoved(QPointF point)
{
    if (!m_activeKind)
        return false;
    // Uses the kind found on entry, so the data is not parsed again at each move.
    updateIndicator(point);
    return true;
}

void ExplorationElementDropOverlay::dragLeft()
{
    resetDrag();
}

bool ExplorationElementDropOverlay::dropped(const QMimeData& data, QPointF point)
{
    // The data is read anew because accepting may have been switched off since the drag came in.
    const auto kind = m_accepting ? elementKind(data) : std::nullopt;
    if (!kind) {
        resetDrag();
        return false;
    }
    const chart::ItemPosition position = resolve(*kind, point).position;
    // An image kind without files comes from the element format; it goes to dropElement like the
    // other kinds.
    const QStringList files = *kind == ExplorationElementKind::image ? imageFiles(data) : QStringList();
    if (!files.isEmpty()) {
        // Several pictures are fanned out so that they do not cover each other: with a relative
        // position, the first stays put, the second moves by 24 and the third by 48 in both
        // directions.
        if (m_handlers.dropImageFile)
            for (int i = 0; i < files.size(); ++i)
                m_handlers.dropImageFile(files[i], movedBy(position, 24.0 * i));
    } else if (m_handlers.dropElement) {
        m_handlers.dropElement(*kind, position);
    }
    resetDrag();
    return true;
}

bool ExplorationElementDropOverlay::clicked(QPointF point)
{
    if (!m_textToolActive)
        return false;
    const ResolvedElementDrop resolved = resolve(ExplorationElementKind::text, point);
    // Switched off before the handler runs, so one click places one text and the handler already
    // finds the tool inactive.
    m_textToolActive = false;
    const QMarginsF m = margins();
    // Back to overlay coordinates: a snap point at (60, 40) with margins of 40 and 10 gives (100,
    // 50). Without a snap the text starts where the click was.
    const QPointF textPoint = resolved.snapPoint ? *resolved.snapPoint + QPointF(m.left(), m.top()) : point;
    if (m_handlers.placeText)
        m_handlers.placeText(resolved.position, textPoint);
    return true;
}

// Requires m_activeKind to be set, as it is dereferenced unchecked. Both callers see to that.
void ExplorationElementDropOverlay::updateIndicator(QPointF point)
{
    const ResolvedElementDrop resolved = resolve(*m_activeKind, point);
    const QMarginsF m = margins();
    m_isSnapped = resolved.snapPoint.has_value();
    m_indicatorPoint = m_isSnapped ? *resolved.snapPoint + QPointF(m.left(), m.top()) : point;
    if (m_handlers.indicatorChanged)
        m_handlers.indicatorChanged();
}

void ExplorationElementDropOverlay::resetDrag()
{
    m_activeKind.reset();
    m_indicatorPoint.reset();
    m_isSnapped = false;
    // Reported after the state is cleared, so a listener that reads it finds no indicator left to
    // draw.
    if (m_handlers.indicatorChanged)
        m_handlers.indicatorChanged();
}

// Worked out from the current size and margins at each call, so the points follow a resize during
// the drag. Empty when no drag is active.
std::vector<QPointF> ExplorationElementDropOverlay::indicatorTargets() const
{
    std::vector<QPointF> points;
    if (!m_activeKind)
        return points;
    const QMarginsF m = margins();
    for (const ElementDropTarget& target : snapTargets(*m_activeKind, plotSizeInside(size(), m)))
        points.push_back(target.point + QPointF(m.left(), m.top()));
    return points;
}

} // namespace vorn
