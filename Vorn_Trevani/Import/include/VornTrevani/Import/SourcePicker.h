#pragma once
// What the source picker decides, without its window: the tiles it shows
// (SourcePickerModel, the filtered list), which tile is selected, whether
// that tile's kind may be chosen (a connected account of its service; for
// Amazon S3 also the mounted S3 folder), what the message bar under the grid
// says, whether Next is enabled, the last choice remembered per mode in the
// settings, and what "Connect Account..." asks of the settings window.
//
// The picker reads the accounts when it is made and again when its window
// becomes key (refresh()), never on its own: an account connected in the
// settings window counts once the user is back.
//
// Main thread only.

#include "VornTrevani/Accounts/AccountType.h"
#include "VornTrevani/Import/SourceCategory.h"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QSettings;

namespace vorn {

// One stored account as the picker sees it.
struct PickerAccount {
    QString id;
    QString rawAccountType; // an unknown or empty text counts as AWS
    AccountStatus status = AccountStatus::disconnected;
};

struct SourcePickerEnvironment {
    // The stored accounts; none when the store cannot be read (then there
    // are no accounts).
    std::function<std::optional<QList<PickerAccount>>()> fetchAccounts;
    // Whether the S3 buckets are mounted (the Amazon S3 tile opens there).
    std::function<bool()> isS3FolderMounted;
    // Where the last choice is remembered; the application's settings when null.
    QSettings* settings = nullptr;
};

// Whether a tile may be chosen, and what the bar under the grid says of it.
struct SourceAvailability {
    bool choosable = true;
    QString message;          // empty: the bar is hidden
    bool offersConnect = false; // the bar's "Connect Account..." button
};

// What "Connect Account..." asks the settings window: its External Accounts
// pane, then, with one account of the tile's kind, that account's detail;
// with none, a new account of the kind; otherwise nothing more.
struct ConnectAccountRequest {
    std::optional<QString> accountId;
    std::optional<AccountType> createKind;
    bool operator==(const ConnectAccountRequest&) const = default;
};

class SourcePicker;

// The tiles the grid shows: exactly the picker's filtered items, tile i
// showing item i. Display: the title; categoryRole: the SourceCategory as an
// int; availableRole: whether it may be chosen now.
class SourcePickerModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { categoryRole = Qt::UserRole + 1, availableRole };

    explicit SourcePickerModel(const SourcePicker& picker, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    friend class SourcePicker;
    void reset();
    void availabilityChanged();

    const SourcePicker& m_picker;
};

class SourcePicker final : public QObject {
    Q_OBJECT

public:
    // `exportSourceLocation`: none for import; else the export of a frame of
    // that location (its own list and remembered-choice key). Fetches the
    // accounts once.
    SourcePicker(std::optional<FlowSourceLocation> exportSourceLocation, SourcePickerEnvironment environment,
        QObject* parent = nullptr);

    [[nodiscard]] SourcePickerModel* model() const noexcept { return m_model; }
    [[nodiscard]] const std::vector<SourcePickerItem>& allItems() const noexcept { return m_allItems; }
    [[nodiscard]] const std::vector<SourcePickerItem>& filteredItems() const noexcept { return m_filteredItems; }
    [[nodiscard]] const QList<PickerAccount>& accounts() const noexcept { return m_accounts; }
    [[nodiscard]] std::optional<FlowSourceLocation> exportSourceLocation() const noexcept { return m_location; }
    [[nodiscard]] QString lastSelectionKey() const { return lastSelectedSourceKey(m_location); }

    // The accounts (and the S3 folder) read again, and the selection's state
    // with them: the window became key.
    void refresh();

    // Local, Google Cloud Storage and Snowflake always; the others when an
    // account of their kind is connected.
    [[nodiscard]] bool hasConnectedAccount(SourceCategory category) const;
    [[nodiscard]] SourceAvailability availability(SourceCategory category) const;

    // The selected tile (an index into filteredItems; one at most).
    [[nodiscard]] std::optional<int> selectedIndex() const noexcept { return m_selected; }
    [[nodiscard]] std::optional<SourcePickerItem> selectedItem() const;
    // The grid's selection changed (the user, or selectItem()): an index
    // outside the list counts as no selection.
    void setSelectedIndex(std::optional<int> index);

    // The message bar: shown while the selected tile may not be chosen, and
    // for MotherDuck, which this build cannot reach.
    [[nodiscard]] bool isMessageBarVisible() const;
    [[nodiscard]] SourceAvailability selectionAvailability() const;
    [[nodiscard]] bool isNextEnabled() const;

    // Narrows the tiles to those whose name contains `text`; the first is
    // then selected (none when nothing matches).
    void applyFilter(const QString& text);
    [[nodiscard]] const QString& filterText() const noexcept { return m_filter; }
    // The remembered category's tile, else the first.
    void selectInitialItem();
    [[nodiscard]] std::optional<SourceCategory> lastSelectedCategory() const;

    // Next (or Return while Next is enabled): remembers the selected tile's
    // kind and emits chosen. Nothing without a selection inside the list.
    void confirmSelection();
    // Return in the grid, or a double-click: the selected tile is chosen when
    // its kind may be, without remembering it.
    void chooseSelectedTile();

    // "Connect Account..." for the selected tile, given the ids of the stored
    // accounts of each kind (the accounts manager's list, reloaded).
    [[nodiscard]] ConnectAccountRequest connectAccountRequest(
        const std::function<QStringList(AccountType)>& accountsOfType) const;

signals:
    // The tiles, the selection, or what the selection may do changed.
    void stateChanged();
    // The filter changed the tiles: the grid reloads.
    void itemsChanged();
    void chosen(const vorn::SourcePickerItem& item);

private:
    void fetchAccounts();
    [[nodiscard]] QSettings& settings() const;

    std::optional<FlowSourceLocation> m_location;
    SourcePickerEnvironment m_environment;
    std::vector<SourcePickerItem> m_allItems;
    std::vector<SourcePickerItem> m_filteredItems;
    QList<PickerAccount> m_accounts;
    bool m_s3Mounted = false;
    std::optional<int> m_selected;
    QString m_filter;
    SourcePickerModel* m_model = nullptr;
};

} // namespace vorn
