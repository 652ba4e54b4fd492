/*
 * Collects the ids of removed items between saves and, once a save succeeds, drops the stored
 * widths of those the document no longer holds.
 */
#include "RemovedFrameSettings.h"

#include "VornTrevani/Document/DistributionColumnWidths.h"
#include "VornTrevani/Document/Document.h"

#include <QSettings>

#include <memory>
#include <set>

namespace vorn {

void forgetSettingsOfRemovedFramesOnSave(Document& document)
{
    // Shared by both handlers, which outlive this call; they end with the document, their context
    // object.
    auto removed = std::make_shared<std::set<Uuid>>();
    QObject::connect(&document, &Document::itemChange, &document, [removed](const DocumentItemChange& change) {
        if (change.kind == DocumentItemChange::Kind::itemsRemoved)
            removed->insert(change.ids.begin(), change.ids.end());
        else if (change.kind == DocumentItemChange::Kind::itemsAdded)
            for (const Uuid& id : change.ids)
                removed->erase(id);
    });
    QObject::connect(&document, &Document::saved, &document, [removed, &document] {
        QSettings settings;
        // Hidden items are removed from view, not from the project.
        for (const Uuid& id : *removed)
            if (!document.item(id))
                distributioncolumnwidths::remove(settings, id);
        // The next save starts from an empty list.
        removed->clear();
    });
}

} // namespace vorn
