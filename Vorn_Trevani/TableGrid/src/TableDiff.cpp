/*
 * Compares two column lists by name and records what became of each column, plus the places where
 * deleted columns used to stand. A rename is known only from the transform, because by name alone
 * it would look like one deletion and one addition. It is therefore recorded first, and the later
 * passes skip names that already have an entry.
 */
#include "VornTrevani/TableGrid/TableDiff.h"

#include <VornCore/Transforms/RenameColumnTransform.h>

#include <set>
#include <unordered_map>

namespace vorn {

TableDiff::TableDiff(const std::vector<SchemaItem>& before, const std::vector<SchemaItem>& after,
    std::optional<uint64_t> rowCountBefore, std::optional<uint64_t> rowCountAfter,
    std::optional<AnyTransform> transform)
    : rowCountBefore(rowCountBefore)
    , rowCountAfter(rowCountAfter)
    , transform(std::move(transform))
{
    std::set<std::string> beforeNames;
    std::unordered_map<std::string, const SchemaItem*> beforeByName;
    for (const SchemaItem& item : before) {
        beforeNames.insert(item.name);
        beforeByName.try_emplace(item.name, &item);
    }
    std::set<std::string> afterNames;
    for (const SchemaItem& item : after)
        afterNames.insert(item.name);

    std::optional<std::string> renamedColumn;
    // The parameter of the same name has been moved from, so the member must be read through
    // `this`.
    if (this->transform) {
        if (const auto* rename = this->transform->as<RenameColumnTransform>()) {
            // The entry is keyed by the new name; the old one is kept aside so that the deletion
            // pass and the markers leave it out.
            columnChanges[rename->newName] = ColumnChange::renamed(rename->oldName);
            renamedColumn = rename->oldName;
        }
    }

    for (const SchemaItem& item : after) {
        if (beforeNames.contains(item.name) || columnChanges.contains(item.name))
            continue;
        columnChanges[item.name] = ColumnChange::added();
    }
    for (const SchemaItem& item : before) {
        if (afterNames.contains(item.name) || item.name == renamedColumn)
            continue;
        columnChanges[item.name] = ColumnChange::deleted();
    }
    for (const SchemaItem& item : after) {
        const auto input = beforeByName.find(item.name);
        if (input == beforeByName.end() || input->second->type == item.type || columnChanges.contains(item.name))
            continue;
        columnChanges[item.name] = ColumnChange::typeChanged(input->second->type, item.type);
    }

    // Neighbouring deletions share one marker, placed by the number of surviving columns before
    // them. From a, b, c, d to a, d gives one marker at 1 holding b and c.
    int64_t survivors = 0;
    std::vector<std::string> pending;
    for (const SchemaItem& item : before) {
        if (afterNames.contains(item.name)) {
            if (!pending.empty()) {
                deletedColumnMarkers.push_back({survivors, std::move(pending)});
                pending.clear();
            }
            ++survivors;
        } else if (item.name != renamedColumn) {
            pending.push_back(item.name);
        }
    }
    // Columns deleted at the end have no survivor after them to close their group.
    if (!pending.empty())
        deletedColumnMarkers.push_back({survivors, std::move(pending)});
}

} // namespace vorn
