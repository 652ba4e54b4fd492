#pragma once
// The one presenter of a document's sheets on its window: every request of
// the document's DocumentSheetsManager (a flag while true, an item while
// present, a file-sheet state while not none) becomes a window-modal dialog
// opened on this window; closing the dialog resets the request, and a
// request reset from code closes its dialog. One sheet at a time, in the
// order of the rows below; a new item (another id) for the sheet on screen
// replaces it. Plain alerts go to AlertSheet, error requests to ErrorSheets.
//
// The import, export, transform and go-to-column sheets come with their own
// features: until then their rows show a sheet that says so (with the sizes
// the Sort By, Group By and Split Column sheets will have).
//
// Main thread only. Owned by the document body view.

#include <QDialog>
#include <QPointer>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace vorn {

class AlertSheet;
class Document;
class DocumentSheetsManager;
class ErrorSheets;

class SheetPresenter : public QObject {
    Q_OBJECT

public:
    SheetPresenter(Document& document, QWidget* host);
    ~SheetPresenter() override;

    // The dialog on screen for a request row, if any (title of the row).
    [[nodiscard]] QDialog* presentedSheet() const noexcept { return m_sheet; }
    [[nodiscard]] QString presentedRow() const;
    [[nodiscard]] AlertSheet* alertSheet() const noexcept { return m_alertSheet; }
    [[nodiscard]] ErrorSheets* errorSheets() const noexcept { return m_errorSheets; }

    struct Row {
        QString title;
        // Whether the request is on; the identity of an item request (another
        // identity replaces the sheet on screen).
        std::function<bool()> isPresented;
        std::function<QString()> identity;
        std::function<void()> dismiss;
        QSize minimumSize;
        QSize maximumSize;
    };

private:
    void rebind();
    void refresh();
    void close();
    [[nodiscard]] QDialog* makeSheet(const Row& row) const;

    QPointer<Document> m_document;
    QPointer<QWidget> m_host;
    QPointer<DocumentSheetsManager> m_manager;
    std::vector<Row> m_rows;
    QPointer<QDialog> m_sheet;
    std::optional<size_t> m_presentedRow;
    QString m_presentedIdentity;
    AlertSheet* m_alertSheet = nullptr;
    ErrorSheets* m_errorSheets = nullptr;
    QObject m_connections;
};

} // namespace vorn
