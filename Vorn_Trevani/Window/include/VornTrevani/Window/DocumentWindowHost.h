#pragma once
// What a document window asks of the application that owns it. The window
// feature knows nothing of the application shell: the owner (the document
// controller) passes an implementation when it makes each window, and tests
// pass a recorder. Every call may be ignored.
//
// Main thread only. Not owned by the window; it must outlive the windows.

#include <VornCore/Foundation/Uuid.h>

#include <QStringList>

namespace vorn {

class Document;

class DocumentWindowHost {
public:
    virtual ~DocumentWindowHost() = default;

    // The first time a document window becomes active, one second later:
    // the welcome window has done its job.
    virtual void closeWelcomeWindow() {}
    // The document window closed: close and forget the auxiliary windows
    // registered under the document's id.
    virtual void removeWindows(const Uuid& documentId) { (void)documentId; }
    // The keyboard focus moved to another view: menus validate again.
    virtual void updateMenus() {}
    // The user asked to close the window; answers whether it may close (the
    // document's unsaved work and running tasks are the owner's to ask about).
    virtual bool windowShouldClose(Document& document)
    {
        (void)document;
        return true;
    }
    // Files dropped on the window's empty tab page, in drop order: they
    // become frames of the document (placed in the canvas's visible area).
    virtual void addLocalFileSources(Document& document, const QStringList& paths)
    {
        (void)document;
        (void)paths;
    }
};

} // namespace vorn
