#pragma once
// The error alerts of a document window: a new error request of the document
// (sheetErrorItem, by id) opens a window-modal alert titled with the error's
// description, with the buttons of its source (ErrorSheetModel); a button
// carries out its action and clears the request; a request cleared from code
// closes the alert, and a new one replaces it. A request already present when
// the window is built is not shown until it changes.
//
// Main thread only. Owned by the sheet presenter.

#include <QMessageBox>
#include <QObject>
#include <QPointer>

namespace vorn {

class Document;

class ErrorSheets : public QObject {
    Q_OBJECT

public:
    ErrorSheets(Document& document, QWidget* window);
    ~ErrorSheets() override;

    [[nodiscard]] QMessageBox* alert() const noexcept { return m_alert; }

private:
    void errorItemDidChange();

    QPointer<Document> m_document;
    QPointer<QWidget> m_window;
    QPointer<QMessageBox> m_alert;
};

} // namespace vorn
