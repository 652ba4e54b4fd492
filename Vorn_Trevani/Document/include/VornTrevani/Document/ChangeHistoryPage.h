#pragma once
// What the document asks of the change-history page its window shows:
// whether closing it would lose the user's work (an open timeline edit, or a
// conflict waiting for resolution), and the frame an open timeline edit
// works on (the menus act on it while its page shows). The document body hands the page to the
// document while it shows it (Document::setChangeHistoryPage); the document
// holds it weakly, so a page that goes away simply stops counting.
//
// Main thread only.

#include <QObject>

#include <memory>

namespace vorn {

class DataFrame;

class ChangeHistoryPage : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] virtual bool hasUnsavedEdits() const = 0;
    // The working frame of an open timeline edit; none while no edit is open.
    [[nodiscard]] virtual std::shared_ptr<DataFrame> timelineEditFrame() const { return nullptr; }
};

} // namespace vorn
