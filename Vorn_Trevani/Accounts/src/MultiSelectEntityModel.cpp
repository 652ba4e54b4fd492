/*
 * Offers a fixed list of entities as rows with checkboxes and gives back the checked ones.
 * m_entities sets the rows and their order, while m_selected holds the checked ids. Views read
 * both through data() and change only m_selected, through setData(); savedSelection() then joins
 * the two. The AWS region list at the end has the element type the model takes.
 */
#include "VornTrevani/Accounts/MultiSelectEntityModel.h"

namespace vorn {

// Ids should be unique, because the check state is kept by id and not by row. Selected ids that
// match no entity stay in the set but never show up in a row or in savedSelection().
MultiSelectEntityModel::MultiSelectEntityModel(
    std::vector<SelectableEntity> entities, QSet<QString> selectedIds, QObject* parent)
    : QAbstractListModel(parent)
    , m_entities(std::move(entities))
    , m_selected(std::move(selectedIds))
{
}

// A flat list: rows exist only under the invalid root index, and an item reports no children.
int MultiSelectEntityModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entities.size());
}

QVariant MultiSelectEntityModel::data(const QModelIndex& index, int role) const
{
    // A valid index has no negative row, so only the upper bound needs a test: with 3 entities,
    // row 3 gives an empty value.
    if (!index.isValid() || index.parent().isValid() || index.row() >= rowCount())
        return {};
    const SelectableEntity& entity = m_entities[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return entity.name;
    case Qt::CheckStateRole:
        return m_selected.contains(entity.id) ? Qt::Checked : Qt::Unchecked;
    // Lets a caller get from a row to its entity's id, as the display text is only the name.
    case Qt::UserRole:
        return entity.id;
    default:
        return {};
    }
}

Qt::ItemFlags MultiSelectEntityModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.parent().isValid() || index.row() >= rowCount())
        return Qt::NoItemFlags;
    // Rows never become selected: only the checkboxes react.
    return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
}

// Accepts only the check state; names and ids cannot be edited through the model.
bool MultiSelectEntityModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.parent().isValid() || index.row() >= rowCount())
        return false;
    const QString& id = m_entities[size_t(index.row())].id;
    // Expects a Qt::CheckState. Only Qt::Checked, which is 2, selects; any other value clears,
    // including a bool true, which converts to 1.
    if (value.toInt() == Qt::Checked)
        m_selected.insert(id);
    else
        m_selected.remove(id);
    // Sent even when the state did not change. Views rely on this signal to repaint the checkbox.
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

// Walks the entities rather than the set, whose order is unspecified, so the result has the order
// of the rows: with rows a, b, c, checking c and then a gives a, c. Returns copies, so later
// changes to the model do not reach them.
std::vector<SelectableEntity> MultiSelectEntityModel::savedSelection() const
{
    std::vector<SelectableEntity> chosen;
    for (const SelectableEntity& entity : m_entities)
        if (m_selected.contains(entity.id))
            chosen.push_back(entity);
    return chosen;
}

const std::vector<SelectableEntity>& awsRegions()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The four US regions come first and the rest follow by display name, not by code:
    // Jakarta (ap-southeast-3) stands before Mumbai (ap-south-1). A model built from this list
    // shows its rows in the same order, so a new region belongs at its name's place.
    static const std::vector<SelectableEntity> regions = {
        {QStringLiteral("us-east-1"), QStringLiteral("US East (N. Virginia)")},
        {QStringLiteral("us-east-2"), QStringLiteral("US East (Ohio)")},
        {QStringLiteral("us-west-1"), QStringLiteral("US West (N. California)")},
        {QStringLiteral("us-west-2"), QStringLiteral("US West (Oregon)")},
        {QStringLiteral("af-south-1"), QStringLiteral("Africa (Cape Town)")},
        {QStringLiteral("ap-east-1"), QStringLiteral("Asia Pacific (Hong Kong)")},
        {QStringLiteral("ap-south-2"), QStringLiteral("Asia Pacific (Hyderabad)")},
        {QStringLiteral("ap-southeast-3"), QStringLiteral("Asia Pacific (Jakarta)")},
        {QStringLiteral("ap-southeast-5"), QStringLiteral("Asia Pacific (Malaysia)")},
        {QStringLiteral("ap-southeast-4"), QStringLiteral("Asia Pacific (Melbourne)")},
        {QStringLiteral("ap-south-1"), QStringLiteral("Asia Pacific (Mumbai)")},
        {QStringLiteral("ap-northeast-3"), QStringLiteral("Asia Pacific (Osaka)")},
        {QStringLiteral("ap-northeast-2"), QStringLiteral("Asia Pacific (Seoul)")},
        {QStringLiteral("ap-southeast-1"), QStringLiteral("Asia Pacific (Singapore)")},
        {QStringLiteral("ap-southeast-2"), QStringLiteral("Asia Pacific (Sydney)")},
        {QStringLiteral("ap-northeast-1"), QStringLiteral("Asia Pacific (Tokyo)")},
        {QStringLiteral("ca-central-1"), QStringLiteral("Canada (Central)")},
        {QStringLiteral("ca-west-1"), QStringLiteral("Canada West (Calgary)")},
        {QStringLiteral("cn-north-1"), QStringLiteral("China (Beijing)")},
        {QStringLiteral("cn-northwest-1"), QStringLiteral("China (Ningxia)")},
        {QStringLiteral("eu-central-1"), QStringLiteral("Europe (Frankfurt)")},
        {QStringLiteral("eu-west-1"), QStringLiteral("Europe (Ireland)")},
        {QStringLiteral("eu-west-2"), QStringLiteral("Europe (London)")},
        {QStringLiteral("eu-south-1"), QStringLiteral("Europe (Milan)")},
        {QStringLiteral("eu-west-3"), QStringLiteral("Europe (Paris)")},
        {QStringLiteral("eu-south-2"), QStringLiteral("Europe (Spain)")},
        {QStringLiteral("eu-north-1"), QStringLiteral("Europe (Stockholm)")},
        {QStringLiteral("eu-central-2"), QStringLiteral("Europe (Zurich)")},
        {QStringLiteral("il-central-1"), QStringLiteral("Israel (Tel Aviv)")},
        {QStringLiteral("me-south-1"), QStringLiteral("Middle East (Bahrain)")},
        {QStringLiteral("me-central-1"), QStringLiteral("Middle East (UAE)")},
        {QStringLiteral("sa-east-1"), QStringLiteral("South America (São Paulo)")},
    };
    return regions;
}

} // namespace vorn
