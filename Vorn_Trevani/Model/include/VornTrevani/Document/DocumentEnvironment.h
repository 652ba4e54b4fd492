#pragma once
// The application services the document model calls but does not own: the
// notification centre, the crash-reporting client, analytics, modal alerts,
// the alert sound and the file manager. The application installs them once at
// start-up; tests install recorders. Every member may be empty, in which case
// the call does nothing (an alert then counts as dismissed, button -1).
//
// Main thread only.

#include <VornCore/Foundation/Uuid.h>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace vorn {

class AnyFlowSource;
class DataFrame;

struct DocumentAlert {
    enum class Style { warning, informational, critical };
    Style style = Style::warning;
    QString message;
    QString informativeText;
    QStringList buttons; // first button first; the first one confirms
};

struct DocumentEnvironment {
    // A named notification on the application's default centre, delivered on
    // the main thread. `object` may be null.
    std::function<void(const QString& name, QObject* object, const QVariantMap& userInfo)> postNotification;
    // One diagnostic message for the crash-reporting client (a message event).
    std::function<void(const QString& message)> captureMessage;
    // One analytics event with its properties.
    std::function<void(const QString& event, const QVariantMap& properties)> trackEvent;
    // Runs a modal alert and answers the index of the chosen button.
    std::function<int(const DocumentAlert& alert)> runModalAlert;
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

    void post(const QString& name, QObject* object, const QVariantMap& userInfo = {}) const;
    void capture(const QString& message) const;
    void track(const QString& event, const QVariantMap& properties = {}) const;
    [[nodiscard]] int alert(const DocumentAlert& alert) const;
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
