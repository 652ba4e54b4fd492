/*
 * Keeps the sheets a document has asked for in a line, with at most one open request per concrete
 * request type. Callers add with request and remove with dismiss, and whoever draws the sheets
 * follows the sheetRequested and sheetDismissed signals. Setting a document also subscribes to
 * alert notifications posted by it, which come back through showAlert as ordinary requests on the
 * main thread.
 */
#include "VornTrevani/Document/DocumentSheetsManager.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Platform/Logging.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"

#include <algorithm>
#include <utility>

namespace vorn {

namespace {

// typeid on a reference to a polymorphic object gives its derived type, which is what tells
// requests apart behind a common pointer type.
std::type_index typeOf(const SheetRequest& request)
{
    return typeid(request);
}

} // namespace

DocumentSheetsManager::DocumentSheetsManager(QObject* parent)
    : QObject(parent)
{
}

DocumentSheetsManager::~DocumentSheetsManager() = default;

Document* DocumentSheetsManager::document() const
{
    return static_cast<Document*>(m_document.data());
}

// The old observer goes first; otherwise a second call would leave two, and the former document's
// alerts would still arrive. A null document ends with no observer.
void DocumentSheetsManager::setDocument(Document* document)
{
    NotificationCenter& center = NotificationCenter::shared();
    if (m_alertObserver)
        center.removeObserver(*m_alertObserver);
    m_alertObserver.reset();
    m_document = document;
    // Only alerts posted from inside this document: with two projects open,
    // a sheet's refusal shows in its own window alone.
    if (document)
        m_alertObserver = center.addObserver(
            NotificationNames::showAlert(), this, [this](const Notification& n) { showAlert(n.userInfo); }, document);
}

// With an alert A and another sheet B open, requesting alert C turns the line [A, B] into [C, B].
// Listeners then hear that A was dismissed before they hear of C, so the old sheet can close
// before the new one shows. A null request is refused.
void DocumentSheetsManager::request(SheetRequestPtr request)
{
    if (!VORN_CHECK(request != nullptr))
        return;
    const std::type_index type = typeOf(*request);
    const auto same = std::find_if(m_open.begin(), m_open.end(),
                                   [&](const SheetRequestPtr& open) { return typeOf(*open) == type; });
    if (same == m_open.end()) {
        m_open.push_back(request);
    } else {
        // The newer request of a type takes the older one's place in line.
        const Uuid replaced = (*same)->id;
        *same = request;
        emit sheetDismissed(replaced);
    }
    emit sheetRequested(request);
}

// The entry is erased before the signal, so listeners already find it closed. An unknown id does
// nothing and emits nothing.
void DocumentSheetsManager::dismiss(const Uuid& id)
{
    const auto found = std::find_if(m_open.begin(), m_open.end(),
                                    [&](const SheetRequestPtr& open) { return open->id == id; });
    if (found == m_open.end())
        return;
    m_open.erase(found);
    emit sheetDismissed(id);
}

bool DocumentSheetsManager::isOpen(const Uuid& id) const
{
    return std::any_of(m_open.begin(), m_open.end(), [&](const SheetRequestPtr& open) { return open->id == id; });
}

// The type must match exactly; asking for a base type does not find a derived request.
SheetRequestPtr DocumentSheetsManager::openRequestOfType(std::type_index type) const
{
    for (const SheetRequestPtr& open : m_open)
        if (typeOf(*open) == type)
            return open;
    return nullptr;
}

// A request can be open and still not count here, as each one decides through countsAsOpenSheet.
bool DocumentSheetsManager::isPresentingSheet() const
{
    return std::any_of(m_open.begin(), m_open.end(),
                       [](const SheetRequestPtr& open) { return open->countsAsOpenSheet(); });
}

void DocumentSheetsManager::setPresentableTypes(std::set<std::type_index> types)
{
    if (types == m_presentable)
        return;
    m_presentable = std::move(types);
    emit presentableTypesChanged();
}

void DocumentSheetsManager::showAlert(const QVariantMap& userInfo)
{
    // The typed readers of a notification: a title or message of another
    // type counts as absent.
    const Notification notification{NotificationNames::showAlert(), nullptr, userInfo};
    const std::optional<QString> title = notification.string(NotificationKeys::title());
    const std::optional<QString> message = notification.string(NotificationKeys::message());
    // The texts are captured by value, because the work may run after the notification and its
    // userInfo are gone. An alert without a title is dropped; one without a message is still
    // shown.
    postToMain(this, [this, title, message] {
        if (!title)
            return;
        std::optional<std::string> text;
        if (message)
            text = message->toStdString();
        request(SheetAlertItem(title->toStdString(), std::move(text)));
    });
}

} // namespace vorn
