#pragma once
// Open Quickly as the application composes it: the home folder's file index
// (LocalFileMonitor, written into the accounts store by the process that
// owns the single instance), the one source search over that index, the
// accounts' cached tables and the current project, the source-usage store
// that ranks it, and what a chosen hit opens: a project or data file as when
// dropped, a table as a new frame, a project item in its tab.
//
// Owned by the composed application; main thread only.

#include "VornTrevani/Search/OpenQuicklyResults.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace vorn {

class AccountsServices;
class AppController;
class Document;
class LocalFileMonitor;
class SourceSearchService;
class SourceUsageStore;

class QuickOpening final : public QObject {
    Q_OBJECT

public:
    struct Services {
        AppController* appController = nullptr;
        QString accountsStorePath;
        bool ownsInstance = false; // only the owner walks the disk and writes the index
        QString usageStorePath;    // SourceUsageStore::defaultPath() when empty
        // The mounted S3 folder, where a typed s3:// link is looked up;
        // BuildEnvironment::cloudStorageURL of the S3 domain when empty.
        std::function<std::optional<QString>()> s3Folder;
    };

    explicit QuickOpening(Services services, QObject* parent = nullptr);
    ~QuickOpening() override;

    // The file monitor's first walk and the search's indexing, off the main
    // thread; from now on the usage store's clock is checked each time the
    // application becomes active.
    void start();
    // The cached tables follow the accounts' listings: after each listing
    // run the search learns every account's count, none for an account whose
    // listing is still under way (the panel's spinner); once none is, it
    // rebuilds its index of the cached tables from the store.
    void followListings(AccountsServices& accounts);
    // One use of each source of a project just read (the document's hook).
    void recordSourceUse(const QStringList& keys, double weight);
    // A new panel over the window the user works in, for `document` (may be null).
    void show(Document* document);
    // What a chosen hit does (also the tests' road).
    void open(const OQSearchResultItem& chosen, Document* document);

    [[nodiscard]] SourceSearchService& search() const noexcept { return *m_search; }

private:
    Services m_services;
    std::unique_ptr<SourceSearchService> m_search;
    std::unique_ptr<SourceUsageStore> m_usage;
    std::unique_ptr<LocalFileMonitor> m_monitor;
    QMetaObject::Connection m_activationWatch;
};

} // namespace vorn
