#include "VornTrevani/SearchViews/AbstractSearchPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

namespace {

constexpr int margin = 12;
constexpr int spacing = 8;

QColor backdropColor(SearchPanelMaterial material)
{
    switch (material) {
    case SearchPanelMaterial::hudWindow: return QColor(28, 28, 30, 236);
    case SearchPanelMaterial::popover: return QColor(246, 246, 246, 245);
    case SearchPanelMaterial::menu: return QColor(236, 236, 236, 245);
    }
    return QColor(28, 28, 30, 236);
}

bool isDark(SearchPanelMaterial material)
{
    return material == SearchPanelMaterial::hudWindow;
}

} // namespace

AbstractSearchPanel::AbstractSearchPanel(SearchPanelConfiguration configuration, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_configuration(std::move(configuration))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(m_configuration.panelTitle);
    setAccessibleName(m_configuration.panelTitle);

    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName(QStringLiteral("SearchField"));
    m_searchField->setPlaceholderText(m_configuration.placeholderText);
    m_searchField->setAccessibleName(m_configuration.placeholderText);
    m_searchField->setFixedHeight(int(m_configuration.searchFieldHeight));
    m_searchField->setFrame(false);
    m_searchField->installEventFilter(this);
    QFont font = m_searchField->font();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    m_searchField->setFont(font);
    const QString text = isDark(m_configuration.material) ? QStringLiteral("white") : QStringLiteral("black");
    m_searchField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; }").arg(text));

    m_resultsList = new QListWidget(this);
    m_resultsList->setObjectName(QStringLiteral("SearchResults"));
    m_resultsList->setFrameShape(QFrame::NoFrame);
    m_resultsList->setAccessibleName(tr("Results"));
    m_resultsList->setStyleSheet(QStringLiteral("QListWidget { background: transparent; color: %1; }").arg(text));
    m_resultsList->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    layout->addWidget(m_searchField);
    layout->addWidget(m_resultsList);

    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(int(m_configuration.searchDelay * 1000));
    connect(&m_searchTimer, &QTimer::timeout, this, &AbstractSearchPanel::performSearch);
    connect(m_searchField, &QLineEdit::textChanged, this, [this] {
        if (m_configuration.instantSearch)
            m_searchTimer.start();
    });
    updateResultsHeight();
}

AbstractSearchPanel::~AbstractSearchPanel()
{
    removeEventMonitor();
}

void AbstractSearchPanel::showPanel()
{
    if (searchDelegate)
        searchDelegate->searchPanelWillShow(*this);
    if (!m_hasCalculatedIntendedPosition)
        placePanel();
    show();
    raise();
    activateWindow();
    if (!m_eventMonitorInstalled) {
        qApp->installEventFilter(this);
        m_eventMonitorInstalled = true;
    }
    // The window must be active before its field can take the keyboard.
    QTimer::singleShot(0, m_searchField, [field = m_searchField] { field->setFocus(Qt::ActiveWindowFocusReason); });
    if (searchDelegate)
        searchDelegate->searchPanelDidShow(*this);
}

void AbstractSearchPanel::hidePanel(std::optional<int> chosen)
{
    if (!isVisible()) {
        removeEventMonitor();
        return;
    }
    if (searchDelegate)
        searchDelegate->searchPanelWillHide(*this);
    // Hiding deactivates the panel; that is no second reason to hide.
    m_wasActive = false;
    hide();
    // The window it floated over takes the keyboard back, as it had it before.
    if (QWidget* over = parentWidget(); over && over->window()->isVisible())
        over->window()->activateWindow();
    removeEventMonitor();
    m_hasCalculatedIntendedPosition = false;
    if (searchDelegate)
        searchDelegate->searchPanelDidHide(*this, chosen);
    emit panelDidHide();
}

void AbstractSearchPanel::performSearch()
{
    m_resultsList->clear();
    const QString query = m_searchField->text();
    const bool searches = query.isEmpty() ? m_configuration.showResultsOnEmptySearch
                                          : query.size() >= m_configuration.minimumSearchLength;
    if (searchDataSource && searches) {
        std::vector<QString> results = searchDataSource->searchResults(*this, query);
        if (int(results.size()) > m_configuration.maxResults)
            results.resize(size_t(std::max(0, m_configuration.maxResults)));
        for (const QString& result : results) {
            auto* item = new QListWidgetItem(result, m_resultsList);
            item->setSizeHint(QSize(0, int(m_configuration.itemHeight)));
        }
        if (m_resultsList->count() > 0)
            m_resultsList->setCurrentRow(0);
    }
    updateResultsHeight();
}

bool AbstractSearchPanel::doCommand(SearchFieldCommand command)
{
    const int count = m_resultsList->count();
    const int current = m_resultsList->currentRow();
    switch (command) {
    case SearchFieldCommand::moveUp:
        if (count == 0)
            return false;
        m_resultsList->setCurrentRow(std::max(0, current - 1));
        return true;
    case SearchFieldCommand::moveDown:
        if (count == 0)
            return false;
        m_resultsList->setCurrentRow(std::min(count - 1, current + 1));
        return true;
    case SearchFieldCommand::insertNewline:
        if (current < 0 || current >= count)
            return false;
        hidePanel(current);
        return true;
    case SearchFieldCommand::cancelOperation:
        hidePanel();
        return true;
    }
    return false;
}

void AbstractSearchPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_configuration.cornerRadius,
        m_configuration.cornerRadius);
    painter.fillPath(path, backdropColor(m_configuration.material));
    painter.setPen(QPen(isDark(m_configuration.material) ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 40), 1));
    painter.drawPath(path);
}

void AbstractSearchPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        m_wasActive = true;
    else if (m_wasActive && isVisible())
        hidePanel();
}

bool AbstractSearchPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_searchField && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        std::optional<SearchFieldCommand> command;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: command = SearchFieldCommand::insertNewline; break;
        case Qt::Key_Escape: command = SearchFieldCommand::cancelOperation; break;
        case Qt::Key_Up: command = SearchFieldCommand::moveUp; break;
        case Qt::Key_Down: command = SearchFieldCommand::moveDown; break;
        default: break;
        }
        return command && doCommand(*command);
    }
    // The event monitor: a click into another window of the application.
    if (m_eventMonitorInstalled && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* widget = static_cast<QWidget*>(watched);
        if ((mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton) && widget->window() != this)
            hidePanel();
    }
    return QWidget::eventFilter(watched, event);
}

void AbstractSearchPanel::placePanel()
{
    QWidget* over = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    if (over == this)
        over = nullptr;
    QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    const QRect area = over ? over->frameGeometry() : available;
    const QSize size = this->size();
    QPoint origin(area.center().x() - size.width() / 2, area.top() + area.height() / 5);
    origin.setX(std::clamp(origin.x(), available.left(), std::max(available.left(), available.right() - size.width())));
    origin.setY(std::clamp(origin.y(), available.top(), std::max(available.top(), available.bottom() - size.height())));
    move(origin);
    m_hasCalculatedIntendedPosition = true;
}

void AbstractSearchPanel::removeEventMonitor()
{
    if (!m_eventMonitorInstalled)
        return;
    qApp->removeEventFilter(this);
    m_eventMonitorInstalled = false;
}

void AbstractSearchPanel::updateResultsHeight()
{
    const int count = m_resultsList->count();
    const int fieldPart = int(m_configuration.searchFieldHeight) + 2 * margin;
    int height = fieldPart;
    if (count > 0) {
        const int listHeight = std::min(int(count * m_configuration.itemHeight), int(m_configuration.maxContentHeight));
        m_resultsList->setFixedHeight(listHeight);
        m_resultsList->show();
        height += spacing + listHeight;
    } else {
        m_resultsList->hide();
    }
    setFixedSize(int(m_configuration.panelWidth), height);
}

} // namespace vorn
