#pragma once
// The one presenter of a document's sheets on its window. Each feature
// registers the dialog for its request type (registerSheet<SortByItem>(…));
// the presenter shows the document's open requests (DocumentSheetsManager)
// one at a time, oldest first, each as a window-modal dialog opened with
// open(). Closing a dialog only ends its request; a request withdrawn from
// code, or replaced by a newer one of its type, closes its dialog. Each
// dialog is made anew from its request when its turn comes.
//
// A request of a type nobody registered is a programmer's error (the entries
// that would post one stay disabled, asking DocumentSheetsManager::canPresent,
// which the presenter keeps told): the check fails softly, the request ends,
// nothing is shown.
//
// Main thread only. Owned by the window's widget it presents on (the
// document body view); the dialogs are that widget's children.

#include "VornTrevani/Document/SheetRequests.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QSize>

#include <concepts>
#include <functional>
#include <map>
#include <optional>
#include <typeindex>
#include <typeinfo>

namespace vorn {

class Document;
class DocumentSheetsManager;

// How large a sheet is, for the sheets whose size the window decides rather
// than their content: it opens at `ideal` and the user may resize it between
// `minimum` and `maximum`. All three yield to the screen the window is on, so
// that a laptop's screen always holds the whole sheet.
struct SheetFrame {
    QSize minimum;
    QSize ideal;
    QSize maximum;
};

class SheetPresenter : public QObject {
    Q_OBJECT

public:
    // Makes the dialog for one request as a child of `window`; the
    // presenter makes it window-modal, opens it and releases it.
    template <class Request>
    using Factory = std::function<QDialog*(const Request& request, Document& document, QWidget* window)>;

    SheetPresenter(Document& document, QWidget* window);
    ~SheetPresenter() override;

    // A later registration for the same type replaces the earlier one.
    // Without a frame the sheet takes the size its own layout asks for.
    template <std::derived_from<SheetRequest> Request>
    void registerSheet(Factory<Request> factory, std::optional<SheetFrame> frame = std::nullopt)
    {
        registerFactory(typeid(Request),
            [factory = std::move(factory)](const SheetRequest& request, Document& document, QWidget* window) {
                return factory(static_cast<const Request&>(request), document, window);
            },
            frame);
    }

    // `frame` fitted to a screen whose available area is `room` (the window
    // manager's title bar and borders already taken off).
    [[nodiscard]] static SheetFrame fittedSheetFrame(const SheetFrame& frame, const QSize& room);

    // The dialog on screen and its request, if any.
    [[nodiscard]] QDialog* presentedSheet() const noexcept { return m_sheet; }
    [[nodiscard]] const SheetRequestPtr& presentedRequest() const noexcept { return m_presented; }

private:
    using AnyFactory = std::function<QDialog*(const SheetRequest&, Document&, QWidget*)>;

    void registerFactory(std::type_index type, AnyFactory factory, std::optional<SheetFrame> frame);
    void rebind();
    void announcePresentableTypes();
    void schedulePresentation();
    void present();
    void closeSheet();
    [[nodiscard]] bool show(const SheetRequestPtr& request);
    void applyFrame(QDialog& sheet, const SheetFrame& frame) const;

    QPointer<Document> m_document;
    QPointer<QWidget> m_window;
    QPointer<DocumentSheetsManager> m_manager;
    std::map<std::type_index, AnyFactory> m_factories;
    std::map<std::type_index, SheetFrame> m_frames;
    QPointer<QDialog> m_sheet;
    SheetRequestPtr m_presented;
    bool m_presentationScheduled = false;
    QObject m_connections;
};

} // namespace vorn
