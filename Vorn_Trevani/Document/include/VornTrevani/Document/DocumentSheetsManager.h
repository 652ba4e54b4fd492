#pragma once
// The modal sheets a document asks of its window. A feature posts a typed
// request (request(): a SortByItem, a SheetAlertItem, …, see SheetRequests.h)
// and the manager emits sheetRequested; the window's sheet presenter shows
// the dialog the feature registered for that type and ends the request when
// the dialog closes (dismiss()). Code may withdraw a request the same way,
// which closes its dialog.
//
// The open requests are kept in the order they came, at most one per type:
// a request of a type already open takes that request's place (a second Sort
// By request replaces the first, on screen too). The presenter shows one at a
// time, the first open one; the others wait their turn.
//
// The window says which request types it has a dialog for
// (setPresentableTypes); entries and buttons that would post a request no
// dialog presents ask canPresent() and stay disabled.
//
// Created with every document and never stored. Main thread only; showAlert
// may be called from any thread and moves to the main thread itself.

#include "VornTrevani/Document/SheetRequests.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <concepts>
#include <memory>
#include <optional>
#include <set>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace vorn {

class Document;

class DocumentSheetsManager : public QObject {
    Q_OBJECT

public:
    explicit DocumentSheetsManager(QObject* parent = nullptr);
    ~DocumentSheetsManager() override;

    [[nodiscard]] Document* document() const;
    // Also observes "ShowAlert" notifications whose object is `document`
    // (posters elsewhere are another document's business).
    void setDocument(Document* document);

    // Opens a request, replacing the open request of the same type if there
    // is one, and emits sheetRequested. The manager stores it unchanged; it
    // does not check that its frames or columns exist.
    void request(SheetRequestPtr request);
    template <std::derived_from<SheetRequest> Request>
    void request(Request value)
    {
        request(SheetRequestPtr(std::make_shared<const Request>(std::move(value))));
    }
    // Ends the open request with this id (its sheet closed, or code withdrew
    // it) and emits sheetDismissed; any other id is ignored.
    void dismiss(const Uuid& id);

    // Oldest first.
    [[nodiscard]] const std::vector<SheetRequestPtr>& openRequests() const noexcept { return m_open; }
    [[nodiscard]] bool isOpen(const Uuid& id) const;
    // The open request of exactly this type, if any.
    template <std::derived_from<SheetRequest> Request>
    [[nodiscard]] std::shared_ptr<const Request> openRequest() const
    {
        const SheetRequestPtr found = openRequestOfType(typeid(Request));
        return std::static_pointer_cast<const Request>(found);
    }
    // The open-sheet check of the export commands: true while any open
    // request counts as a sheet (the file panels' requests do not).
    [[nodiscard]] bool isPresentingSheet() const;

    // Set by the window's sheet presenter: the request types it has a dialog
    // for; none while the document has no window.
    void setPresentableTypes(std::set<std::type_index> types);
    [[nodiscard]] bool canPresent(std::type_index type) const { return m_presentable.count(type) > 0; }
    template <std::derived_from<SheetRequest> Request>
    [[nodiscard]] bool canPresent() const
    {
        return canPresent(typeid(Request));
    }

public slots:
    // The "ShowAlert" observer method, for the sheets that refuse an action
    // the user must hear about: a string "title" (else nothing happens) and
    // an optional string "message" become a new SheetAlertItem, which
    // replaces an open alert. Runs on the main thread on a later turn.
    void showAlert(const QVariantMap& userInfo);

signals:
    void sheetRequested(const vorn::SheetRequestPtr& request);
    void sheetDismissed(const vorn::Uuid& id);
    void presentableTypesChanged();

private:
    [[nodiscard]] SheetRequestPtr openRequestOfType(std::type_index type) const;

    QPointer<QObject> m_document;
    std::optional<uint64_t> m_alertObserver;
    std::vector<SheetRequestPtr> m_open;
    std::set<std::type_index> m_presentable;
};

} // namespace vorn
