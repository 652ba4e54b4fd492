#pragma once
// The one-button alerts of a document window: whenever the document's sheets
// manager gets a new alert request (sheetAlertItem, compared by id), a
// window-modal alert with its title, its message when it has one, and "OK"
// opens on the window; "OK" clears the request, and a request cleared from
// code closes the alert.
//
// Main thread only. Owned by the window's sheet presenter.

#include <QMessageBox>
#include <QPointer>
#include <QObject>

namespace vorn {

class DocumentSheetsManager;

// Closes and releases the message box `box` points at, without telling
// `owner` (its finished handlers are disconnected first); `box` becomes null.
// The alerts of a window replace their box this way when their request changes.
void dismissMessageBox(QPointer<QMessageBox>& box, QObject* owner);

class AlertSheet : public QObject {
    Q_OBJECT

public:
    AlertSheet(DocumentSheetsManager& sheetsManager, QWidget* window);
    ~AlertSheet() override;

    // The alert on screen, if any.
    [[nodiscard]] QMessageBox* alert() const noexcept { return m_alert; }

private:
    void alertItemDidChange();

    QPointer<DocumentSheetsManager> m_sheetsManager;
    QPointer<QWidget> m_window;
    QPointer<QMessageBox> m_alert;
};

} // namespace vorn
