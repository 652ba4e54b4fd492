#pragma once
// What the tab bar manager needs of the document that owns it, beyond the
// document object itself (the object of its selection notifications). The
// document implements this interface next to QObject and declares it with
// Q_INTERFACES(vorn::TabBarDocument); the manager holds the document weakly
// and reaches the interface through qobject_cast.
//
// Main thread only.

#include <QObject>

namespace vorn {

class TabBarDocument {
public:
    virtual ~TabBarDocument() = default;

    // Whether a tab page of the document's window holds edits it has not
    // applied (an open edit, a conflict waiting for resolution).
    [[nodiscard]] virtual bool pageHasUnsavedEdits() const = 0;

    // Asks the user, modally, whether to discard those changes (the
    // "Unsaved Changes" alert); true to discard.
    virtual bool confirmDiscardUnsavedChanges() = 0;
};

} // namespace vorn

#define VornTrevani_TabBarDocument_iid "com.vorntrevani.TabBarDocument"
Q_DECLARE_INTERFACE(vorn::TabBarDocument, VornTrevani_TabBarDocument_iid)
