#pragma once
// What the document controller asks of the window layer: the window of a
// document is made, shown and closed there (the document controller knows no
// widgets). The application's main() implements it over the document
// window; tests record the calls.
//
// Main thread only.

namespace vorn {

class Document;

class DocumentWindows {
public:
    virtual ~DocumentWindows() = default;

    // Makes the window of a document that has none; it is not shown yet.
    virtual void makeWindowControllers(Document& document) = 0;
    // Shows the document's window and brings it forward.
    virtual void showWindows(Document& document) = 0;
    // Closes the document's window without asking anything (the document
    // controller has asked what there was to ask).
    virtual void closeWindows(Document& document) = 0;
    [[nodiscard]] virtual bool hasWindow(const Document& document) const = 0;
};

} // namespace vorn
