#pragma once
// The application services the document model calls but does not own, where
// the application layer has no service of its own: the crash-reporting
// client, analytics, the alert sound, the file manager, the update check,
// the chart page's asset scheme, the source-usage store and the remembered
// column descriptions; and the presenter through which the model asks the
// user (the application's AlertPresenter). The application installs them once
// at start-up; tests install recorders. Every member may be empty, in which
// case the call does nothing (an alert then counts as dismissed, answer -1).
//
// Notifications are not part of it: the model posts them on the application's
// notification centre (NotificationCenter::shared()).
//
// Main thread only.

#include "VornTrevani/Platform/AlertPresenter.h"

#include <VornCore/Foundation/Uuid.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace vorn {

class AnyFlowSource;
class DataFrame;

struct DocumentEnvironment {
    // Asks the user modally (not owned; it must outlive its installation).
    AlertPresenter* alertPresenter = nullptr;
    // One diagnostic message for the crash-reporting client (a message event).
    std::function<void(const QString& message)> captureMessage;
    // One analytics event with its properties.
    std::function<void(const QString& event, const QVariantMap& properties)> trackEvent;
    // The user's alert sound.
    std::function<void()> beep;
    // Shows one local file selected in the file manager.
    std::function<void(const QString& path)> revealFile;
    // Asks the software-update controller, when there is one, to check for updates.
    std::function<void()> checkForUpdates;
    // The chart page's asset scheme: offers an asset under an owner's claim,
    // and drops an owner's claims (payloads no owner claims go away).
    std::function<void(const QByteArray& data, const QString& mimeType, const QString& assetId, const Uuid& owner)>
        registerChartAsset;
    std::function<void(const Uuid& owner)> releaseChartAssetClaims;
    // The source-usage store: a source's usage identity (none for kinds not
    // recorded), and one use of each key with a weight (run on the store's own
    // queue by the hook). Empty when the store is unavailable.
    std::function<std::optional<QString>(const AnyFlowSource& source)> sourceUsageIdentityKey;
    std::function<void(const QStringList& keys, double weight)> recordSourceUse;
    // The remembered column descriptions: merges the missing ones into a frame.
    std::function<void(DataFrame& frame)> applyDictionaryDefaults;

    // The installed environment (empty members when nothing was installed).
    static DocumentEnvironment& current();

    void capture(const QString& message) const;
    void track(const QString& event, const QVariantMap& properties = {}) const;
    // The index of the chosen button, -1 when dismissed or when no presenter
    // is installed.
    [[nodiscard]] int alert(const Alert& alert) const;
};

// Installs an environment for its lifetime and puts the previous one back.
class ScopedDocumentEnvironment {
public:
    explicit ScopedDocumentEnvironment(DocumentEnvironment environment);
    ~ScopedDocumentEnvironment();
    ScopedDocumentEnvironment(const ScopedDocumentEnvironment&) = delete;
    ScopedDocumentEnvironment& operator=(const ScopedDocumentEnvironment&) = delete;

private:
    DocumentEnvironment m_previous;
};

} // namespace vorn
