#include "VornTrevani/SheetsViews/SheetPresenter.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Platform/Logging.h"

#include <QScreen>

#include <set>
#include <utility>

namespace vorn {

SheetPresenter::SheetPresenter(Document& document, QWidget* window)
    : QObject(window)
    , m_document(&document)
    , m_window(window)
{
    connect(&document, &Document::managersReplaced, this, &SheetPresenter::rebind);
    rebind();
}

SheetPresenter::~SheetPresenter()
{
    // The window goes: nothing is presentable any more, and the requests
    // stay open for a window made later.
    if (m_manager)
        m_manager->setPresentableTypes({});
    if (m_sheet) {
        m_sheet->disconnect(this);
        m_sheet->deleteLater();
    }
}

void SheetPresenter::registerFactory(std::type_index type, AnyFactory factory, std::optional<SheetFrame> frame)
{
    m_factories[type] = std::move(factory);
    if (frame)
        m_frames[type] = *frame;
    else
        m_frames.erase(type);
    announcePresentableTypes();
    schedulePresentation();
}

void SheetPresenter::rebind()
{
    closeSheet();
    if (m_manager)
        disconnect(m_manager, nullptr, this, nullptr);
    m_manager = m_document ? m_document->sheetsManager() : nullptr;
    if (!m_manager)
        return;
    connect(m_manager, &DocumentSheetsManager::sheetRequested, this, &SheetPresenter::schedulePresentation);
    connect(m_manager, &DocumentSheetsManager::sheetDismissed, this, &SheetPresenter::schedulePresentation);
    announcePresentableTypes();
    // Requests made before the window existed get their turn now.
    schedulePresentation();
}

void SheetPresenter::announcePresentableTypes()
{
    if (!m_manager)
        return;
    std::set<std::type_index> types;
    for (const auto& [type, factory] : m_factories)
        types.insert(type);
    m_manager->setPresentableTypes(std::move(types));
}

void SheetPresenter::schedulePresentation()
{
    // Requests posted in one turn (from a menu that is still closing, too)
    // are looked at once, on the next turn.
    if (m_presentationScheduled)
        return;
    m_presentationScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_presentationScheduled = false;
            present();
        },
        Qt::QueuedConnection);
}

void SheetPresenter::present()
{
    if (!m_manager || !m_document || !m_window)
        return;
    // The sheet on screen stays while its request is open.
    if (m_sheet && m_presented && m_manager->isOpen(m_presented->id))
        return;
    closeSheet();
    while (!m_manager->openRequests().empty()) {
        const SheetRequestPtr next = m_manager->openRequests().front();
        if (show(next))
            return;
        // Nothing can show it: it ends, and the next one gets its turn.
        m_manager->dismiss(next->id);
    }
}

bool SheetPresenter::show(const SheetRequestPtr& request)
{
    const SheetRequest& value = *request;
    const auto factory = m_factories.find(typeid(value));
    // A request no dialog was registered for: the door that posted it
    // should have been disabled (DocumentSheetsManager::canPresent).
    if (!VORN_CHECK(factory != m_factories.end()))
        return false;
    QDialog* sheet = factory->second(value, *m_document, m_window);
    if (!VORN_CHECK(sheet != nullptr))
        return false;
    if (sheet->parentWidget() != m_window)
        sheet->setParent(m_window, sheet->windowFlags());
    sheet->setWindowModality(Qt::WindowModal);
    if (const auto frame = m_frames.find(typeid(value)); frame != m_frames.end())
        applyFrame(*sheet, frame->second);
    m_sheet = sheet;
    m_presented = request;
    const Uuid id = request->id;
    connect(sheet, &QDialog::finished, this, [this, sheet, id] {
        if (m_sheet != sheet)
            return;
        m_sheet = nullptr;
        m_presented.reset();
        sheet->deleteLater();
        // Closing a sheet only ends its request.
        if (m_manager)
            m_manager->dismiss(id);
        schedulePresentation();
    });
    sheet->open();
    return true;
}

SheetFrame SheetPresenter::fittedSheetFrame(const SheetFrame& frame, const QSize& room)
{
    SheetFrame fitted;
    fitted.minimum = frame.minimum.boundedTo(room).expandedTo(QSize(1, 1));
    fitted.maximum = frame.maximum.expandedTo(fitted.minimum);
    fitted.ideal = frame.ideal.boundedTo(room).boundedTo(fitted.maximum).expandedTo(fitted.minimum);
    return fitted;
}

void SheetPresenter::applyFrame(QDialog& sheet, const SheetFrame& frame) const
{
    QSize room = frame.ideal.expandedTo(frame.maximum);
    if (QWidget* window = m_window ? m_window->window() : nullptr; window && window->screen()) {
        // The sheet's own title bar and borders: those the window manager
        // gave its window.
        const QSize decorations = window->frameGeometry().size() - window->geometry().size();
        room = window->screen()->availableGeometry().size() - decorations.expandedTo(QSize(0, 0));
    }
    const SheetFrame fitted = fittedSheetFrame(frame, room);
    sheet.setMinimumSize(fitted.minimum);
    sheet.setMaximumSize(fitted.maximum);
    sheet.resize(fitted.ideal);
}

void SheetPresenter::closeSheet()
{
    m_presented.reset();
    if (!m_sheet)
        return;
    QDialog* sheet = m_sheet;
    m_sheet = nullptr;
    // Closed for its request, which has already ended (or belongs to a
    // manager that is gone): closing tells nobody.
    sheet->disconnect(this);
    sheet->close();
    sheet->deleteLater();
}

} // namespace vorn
