#pragma once
// The five remote import sheets (Athena, BigQuery, ClickHouse, MotherDuck,
// PostgreSQL) without their windows: what each shows in its header, reading
// the cached listing of its service's accounts, the flow source a chosen
// row becomes, and adding the frame.
//
// The listing is read off the main thread through a read-only connection of
// its own to the accounts store (a listing holds tens of thousands of
// rows), never from a service: CachedTablesLoader, newest read wins.
// "Refresh" asks the accounts' table monitor for new listings; the sheet
// reads the store again when they are written.
//
// Main thread only, except where said.

#include "VornTrevani/Import/RemoteTableSelection.h"

#include <VornCore/Sources/AnyFlowSource.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace vorn {

class AccountsContext;
class DataFrame;
class Document;
class ProcessManager;

struct RemoteImportSheetTexts {
    QString logo;   // the name of the header's image
    QString title;  // "Open from Postgres"
    QString prompt; // "Select a Postgres table to open from the list below"
    QString screen; // the analytics screen recorded on appearing
};
// The header of a service's sheet (translated).
[[nodiscard]] RemoteImportSheetTexts remoteImportSheetTexts(SourceCategory sheet);

// The accounts of the store as the sheets read them (main thread: from the
// context's objects), by id.
[[nodiscard]] std::map<QString, RemoteAccountSnapshot> remoteAccountSnapshots(const AccountsContext& context);

// The source a chosen row becomes, with a new id; none when its account, the
// account's row of its kind or a value the source needs is missing. Values
// are taken as stored (names with quotes, dots or any script reach the
// source exactly). The properties of its "Source Imported" event go to
// `eventProperties`.
[[nodiscard]] std::optional<AnyFlowSource> remoteFlowSource(SourceCategory sheet, const ExternalTableResult& row,
    const RemoteAccountSnapshot* account, QVariantMap* eventProperties = nullptr);

// An Athena account id as stored: an optional sign and decimal digits, else 0.
[[nodiscard]] int64_t athenaAccountId(const QString& text);

// A new frame of the document over `source`, placed in the canvas's visible
// area, recorded as a used source and added with undo; `openInTabs` runs on
// a later turn (after the sheet closed). None when the document cannot make
// frames any more.
std::shared_ptr<DataFrame> addRemoteTableFrame(Document& document, const AnyFlowSource& source,
    std::function<void(Document&, const std::shared_ptr<DataFrame>&)> openInTabs);

// One read of a sheet's listing: its levels, and the PostgreSQL sheet's trace.
struct CachedListing {
    TablesData data;
    QStringList trace;
    QString problem; // the store could not be read (the listing is then empty)
};

class CachedTablesLoader final : public QObject {
    Q_OBJECT

public:
    // `storePath`: the accounts store the monitors write.
    CachedTablesLoader(SourceCategory sheet, QString storePath, QObject* parent = nullptr);
    ~CachedTablesLoader() override;

    // Reads the store on a pool thread and groups the rows for the sheet;
    // `accounts` were taken on the main thread. loaded() follows.
    void load(std::map<QString, RemoteAccountSnapshot> accounts);
    [[nodiscard]] bool isLoading() const noexcept { return m_isLoading; }

signals:
    void loaded(const vorn::CachedListing& listing);

private:
    SourceCategory m_sheet;
    QString m_storePath;
    std::shared_ptr<ProcessManager> m_processes;
    bool m_isLoading = false;
};

} // namespace vorn
