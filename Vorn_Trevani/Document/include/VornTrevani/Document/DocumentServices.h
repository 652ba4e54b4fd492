#pragma once
// The outside services a document calls but does not own: asking the user,
// the crash-reporting client, analytics, the alert sound, the file manager,
// the update check, the source-usage store, the remembered column
// descriptions, the maker of frame controllers, and two commands of features
// above the document that menus of lower ones offer (a frame's chart, the
// items' clipboard payload). The document's owner (the
// document controller) passes them to every document it makes; tests pass
// recorders. The document hands them to its managers and items, which reach
// them through it (Document::services()).
//
// Every member may be empty, in which case the call does nothing (an alert
// then counts as dismissed, answer -1; a frame gets a controller that does
// nothing).
//
// Notifications are not part of it: the model posts them on the application's
// notification centre (NotificationCenter::shared()).
//
// Main thread only.

#include "VornTrevani/Document/DocumentFwd.h"
#include "VornTrevani/Platform/AlertPresenter.h"
#include "VornTrevani/Platform/CrashReporting.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <VornCore/Foundation/Uuid.h>

#include <functional>
#include <optional>
#include <set>

namespace vorn {

class AnyFlowSource;
class DataFrame;
class Document;

struct DocumentServices {
    // Asks the user modally (not owned; it must outlive the documents).
    AlertPresenter* alertPresenter = nullptr;
    // One diagnostic message for the crash-reporting client (a message event).
    ReportMessage captureMessage;
    // One analytics event with its properties.
    std::function<void(const QString& event, const QVariantMap& properties)> trackEvent;
    // The user's alert sound.
    std::function<void()> beep;
    // Shows one local file selected in the file manager.
    std::function<void(const QString& path)> revealFile;
    // Asks the software-update controller, when there is one, to check for updates.
    std::function<void()> checkForUpdates;
    // The source-usage store: a source's usage identity (none for kinds not
    // recorded), and one use of each key with a weight (run on the store's own
    // queue by the hook). Empty when the store is unavailable.
    std::function<std::optional<QString>(const AnyFlowSource& source)> sourceUsageIdentityKey;
    std::function<void(const QStringList& keys, double weight)> recordSourceUse;
    // The remembered column descriptions: merges the missing ones into a frame.
    std::function<void(DataFrame& frame)> applyDictionaryDefaults;
    // Makes the controller of a frame of the document (the frame pipeline's).
    std::function<FrameControllerPtr(DataFrame& frame, Document& document)> makeFrameController;
    // Opens the frame's chart in a tab, making one when the frame has none
    // (the charts' openExploration): "New Chart" of the frame, tab and
    // column menus. Empty: those entries are disabled.
    std::function<void(Document& document, const DataFrame& frame)> openExploration;
    // Puts the items on the clipboard as the canvas copies them (their
    // payload, and their names as text): "Copy" of the tab and frame menus.
    std::function<void(const Document& document, const std::set<Uuid>& itemIds)> copyItems;

    // Sends the message, scrubbed (scrubbedForCrashReport), when there is a client.
    void capture(const QString& message) const;
    void track(const QString& event, const QVariantMap& properties = {}) const;
    // The index of the chosen button, -1 when dismissed or when there is no
    // presenter.
    [[nodiscard]] int alert(const Alert& alert) const;
};

} // namespace vorn
