#include "VornTrevani/FiltersViews/FilterPanelController.h"

#include "VornTrevani/ControlsViews/ClosingKeys.h"
#include "VornTrevani/ControlsViews/WindowPlacement.h"
#include "VornTrevani/FiltersViews/FilterPanelMainView.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace vorn {

FilterPanelController::FilterPanelController(QObject* parent) : QObject(parent) { }

FilterPanelController::~FilterPanelController()
{
    onClose = nullptr;
    if (m_window) {
        m_window->removeEventFilter(this);
        delete m_window;
    }
}

void FilterPanelController::show(DataFrame& frame, int64_t columnIndex, const std::string& columnName, QPoint screenPoint,
    QWidget* owner, std::function<void()> onRuleChanged)
{
    close();
    QWidget* parentWindow = owner ? owner->window() : nullptr;
    auto* window = new QWidget(parentWindow, Qt::Tool);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Titled by its column: the panel floats apart from the column's title.
    window->setWindowTitle(QString::fromStdString(columnName));
    window->setAccessibleName(tr("Filter %1").arg(QString::fromStdString(columnName)));
    window->setMinimumSize(defaultWidth, minimumHeight);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* body = new FilterPanelMainView(frame, columnName, window);
    body->onRuleChanged = std::move(onRuleChanged);
    layout->addWidget(body);
    window->resize(defaultWidth, defaultHeight);
    const QScreen* screen = QGuiApplication::screenAt(screenPoint);
    if (!screen && parentWindow)
        screen = parentWindow->screen();
    if (screen)
        screenPoint = panelOrigin(screenPoint, window->size(), screen->availableGeometry());
    window->move(screenPoint);
    keepInsideAvailableArea(*window);
    window->installEventFilter(this);
    // Escape closes it; and it belongs to the table that opened it: when the
    // table is put away (another tab, the distributions) or goes, so does
    // the panel, instead of floating over what replaced it.
    closeOnEscape(*window);
    if (owner) {
        m_owner = owner;
        owner->installEventFilter(this);
        connect(owner, &QObject::destroyed, window, &QWidget::close);
    }
    connect(body, &FilterPanelMainView::contentSizeChanged, window, [window] {
        // Grow to the new content, never below the minimum; the top edge stays.
        const QSize wanted = window->sizeHint().expandedTo(window->minimumSize());
        window->resize(std::max(window->width(), wanted.width()), std::max(wanted.height(), defaultHeight));
    });
    m_window = window;
    m_mainView = body;
    m_columnIndex = columnIndex;
    m_columnName = columnName;
    window->show();
    window->raise();
    window->activateWindow();
}

QPoint FilterPanelController::panelOrigin(QPoint anchor, QSize panel, const QRect& available)
{
    // Right and bottom edges first, so a panel larger than the screen keeps
    // its top-left corner (its title and mode menu) visible.
    const int x = std::max(available.left(), std::min(anchor.x(), available.left() + available.width() - panel.width()));
    const int y = std::max(available.top(), std::min(anchor.y(), available.top() + available.height() - panel.height()));
    return {x, y};
}

FilterPanelMainView* FilterPanelController::mainView() const { return m_mainView; }

void FilterPanelController::close()
{
    if (m_window)
        m_window->close();
}

bool FilterPanelController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && (event->type() == QEvent::Close || event->type() == QEvent::Destroy))
        windowClosed();
    else if (watched == m_owner && m_window && event->type() == QEvent::Hide)
        close();
    return QObject::eventFilter(watched, event);
}

void FilterPanelController::windowClosed()
{
    if (m_owner)
        m_owner->removeEventFilter(this);
    m_owner = nullptr;
    if (!m_columnIndex && !m_columnName)
        return;
    m_columnIndex.reset();
    m_columnName.reset();
    if (onClose)
        onClose();
}

} // namespace vorn
