/*
 * Keeps the state behind the source picker: the tiles offered, the filter, the selection and
 * whether each tile can be chosen. The picker owns the data, and the list model reads rows and
 * availability from it on demand. Accounts and the S3 mount state are snapshots taken by
 * fetchAccounts, so a change outside shows only after refresh. The constructor selects nothing;
 * selectInitialItem or applyFilter does that. A choice leaves through the chosen signal.
 */
#include "VornTrevani/Import/SourcePicker.h"

#include <QCoreApplication>
#include <QSettings>

#include <algorithm>

namespace vorn {

namespace {

// Gives the tr calls below the translation context vorn::SourcePicker; renaming it would detach
// the existing translations.
struct PickerTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::SourcePicker)
};

} // namespace

// Holds no rows of its own. It is created as a child of the picker it reads from, so it goes away
// with it.
SourcePickerModel::SourcePickerModel(const SourcePicker& picker, QObject* parent)
    : QAbstractListModel(parent)
    , m_picker(picker)
{
}

int SourcePickerModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_picker.filteredItems().size());
}

QVariant SourcePickerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SourceCategory category = m_picker.filteredItems()[size_t(index.row())].category;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return rawValue(category);
    case categoryRole: return int(category);
    case availableRole: return m_picker.availability(category).choosable;
    default: return {};
    }
}

QHash<int, QByteArray> SourcePickerModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(categoryRole, "category");
    names.insert(availableRole, "available");
    return names;
}

void SourcePickerModel::reset()
{
    beginResetModel();
    endResetModel();
}

// Announces only the availability role, since the rows themselves are unchanged. With no rows
// there is no valid index range to report, hence the guard.
void SourcePickerModel::availabilityChanged()
{
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {availableRole});
}

// The filtered list starts as a copy of the full list, so m_allItems has to be initialized first;
// the declaration order in the class decides that.
SourcePicker::SourcePicker(
    std::optional<FlowSourceLocation> exportSourceLocation, SourcePickerEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_location(exportSourceLocation)
    , m_environment(std::move(environment))
    , m_allItems(sourcePickerItems(exportSourceLocation))
    , m_filteredItems(m_allItems)
{
    m_model = new SourcePickerModel(*this, this);
    fetchAccounts();
}

// The environment's store wins; otherwise all pickers share one application-wide QSettings, made
// on the first call.
QSettings& SourcePicker::settings() const
{
    static QSettings application;
    return m_environment.settings ? *m_environment.settings : application;
}

void SourcePicker::fetchAccounts()
{
    // A store that cannot be read counts as no accounts.
    std::optional<QList<PickerAccount>> fetched
        = m_environment.fetchAccounts ? m_environment.fetchAccounts() : std::nullopt;
    m_accounts = fetched.value_or(QList<PickerAccount>());
    // Without a probe the folder counts as not mounted.
    m_s3Mounted = m_environment.isS3FolderMounted && m_environment.isS3FolderMounted();
}

// The new snapshot must be in place before the two signals, because listeners answer them by
// asking for availability again. The filter and the selection stay as they are.
void SourcePicker::refresh()
{
    fetchAccounts();
    m_model->availabilityChanged();
    emit stateChanged();
}

bool SourcePicker::hasConnectedAccount(SourceCategory category) const
{
    const std::optional<AccountType> needed = requiredAccountType(category);
    if (!needed)
        return true;
    for (const PickerAccount& account : m_accounts)
        if (accountTypeOrAws(account.rawAccountType) == *needed && account.status == AccountStatus::connected)
            return true;
    return false;
}

// The first failing check decides the message. With no connected AWS account, the S3 tile reports
// the missing account even when its folder is unmounted too.
SourceAvailability SourcePicker::availability(SourceCategory category) const
{
    // This build's engine has no MotherDuck: no account of it ever connects,
    // so the tile leads nowhere, also with an account another build stored
    // (its import and export sheets could only fail). It says why.
    if (category == SourceCategory::motherduck)
        return {false, PickerTexts::tr("MotherDuck is not supported in this version"), false};
    if (!hasConnectedAccount(category))
        return {false, PickerTexts::tr("No external account is configured for this service"), true};
    // The Amazon S3 tile opens the file panel in the mounted S3 folder,
    // which the S3 file system makes once an AWS account can list buckets.
    if (category == SourceCategory::awsS3 && !m_s3Mounted)
        return {false, PickerTexts::tr("The S3 folder is not mounted yet: it appears once an AWS account can list your buckets"),
            true};
    return {};
}

// The index is checked on each read because the filtered list can shrink beneath it: index 5 is
// stale once a filter leaves one tile.
std::optional<SourcePickerItem> SourcePicker::selectedItem() const
{
    if (!m_selected || *m_selected < 0 || size_t(*m_selected) >= m_filteredItems.size())
        return std::nullopt;
    return m_filteredItems[size_t(*m_selected)];
}

// An index outside the filtered list becomes no selection. The signal is sent even when the index
// stays the same.
void SourcePicker::setSelectedIndex(std::optional<int> index)
{
    if (index && (*index < 0 || size_t(*index) >= m_filteredItems.size()))
        index.reset();
    m_selected = index;
    emit stateChanged();
}

SourceAvailability SourcePicker::selectionAvailability() const
{
    const std::optional<SourcePickerItem> item = selectedItem();
    if (!item)
        return {false, {}, false};
    return availability(item->category);
}

bool SourcePicker::isMessageBarVisible() const
{
    return selectedItem() && !selectionAvailability().message.isEmpty();
}

bool SourcePicker::isNextEnabled() const
{
    return selectedItem() && selectionAvailability().choosable;
}

// Filters from the full list each time, so deleting typed characters brings tiles back. The model
// is reset before the signals, so their receivers already find the new rows.
void SourcePicker::applyFilter(const QString& text)
{
    m_filter = text;
    m_filteredItems = filterSourceItems(m_allItems, text);
    m_model->reset();
    emit itemsChanged();
    // The first match is the selection after typing; nothing when none matches.
    setSelectedIndex(m_filteredItems.empty() ? std::nullopt : std::optional<int>(0));
}

std::optional<SourceCategory> SourcePicker::lastSelectedCategory() const
{
    const QVariant stored = settings().value(lastSelectionKey());
    // A missing key or a value of another type counts as nothing remembered.
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return sourceCategoryFromRawValue(stored.toString());
}

// Falls back to the first tile when nothing is remembered or the remembered source is not in this
// list. For an import, "Postgres" selects index 6. Availability plays no part, so the selected
// tile may be one that cannot be chosen.
void SourcePicker::selectInitialItem()
{
    int index = 0;
    if (const std::optional<SourceCategory> remembered = lastSelectedCategory())
        for (size_t i = 0; i < m_filteredItems.size(); ++i)
            if (m_filteredItems[i].category == *remembered) {
                index = int(i);
                break;
            }
    setSelectedIndex(m_filteredItems.empty() ? std::nullopt : std::optional<int>(index));
}

void SourcePicker::confirmSelection()
{
    // Every road here runs only while Next is enabled; a selection left
    // from before a filter change is outside the list and chooses nothing.
    const std::optional<SourcePickerItem> item = selectedItem();
    if (!item)
        return;
    // Stored before the signal, so a receiver of chosen already finds the new value.
    settings().setValue(lastSelectionKey(), rawValue(item->category));
    emit chosen(*item);
}

// Unlike confirmSelection, checks availability itself and does not store the choice.
void SourcePicker::chooseSelectedTile()
{
    const std::optional<SourcePickerItem> item = selectedItem();
    if (item && availability(item->category).choosable)
        emit chosen(*item);
}

// Exactly one account of the kind is returned itself; none returns the kind alone. Two or more
// give an empty request, as do a missing selection and a source without an account type. A missing
// lookup function counts as no accounts.
ConnectAccountRequest SourcePicker::connectAccountRequest(const std::function<QStringList(AccountType)>& accountsOfType) const
{
    const std::optional<SourcePickerItem> item = selectedItem();
    if (!item)
        return {};
    const std::optional<AccountType> kind = connectAccountType(item->category);
    if (!kind)
        return {};
    const QStringList accounts = accountsOfType ? accountsOfType(*kind) : QStringList();
    if (accounts.size() == 1)
        return {accounts.front(), std::nullopt};
    if (accounts.isEmpty())
        return {std::nullopt, *kind};
    return {};
}

} // namespace vorn
