#pragma once
// What the inspector's body holds while its window lives: which frames it is
// about, the pending sort order and filter of each frame's "Frame
// composition" tab (kept while the user moves between frames and tabs), and
// the text of the last selected table cell. Nothing of it is saved.
//
// The selected frames are computed from the tabs and the selection when the
// body comes into view (refresh) and then follow "selectedFramesChanged";
// the cell text follows "selectedCellChanged" and "selectedCellDeselected".
// These are the application centre's notifications; only those whose object
// is this body's document are heard, and payloads missing or of the wrong
// type change nothing (a missing cell value is a NULL cell).
//
// Main thread only. Made by the inspector body; the document outlives it.

#include "VornTrevani/Controls/FilterState.h"
#include "VornTrevani/Document/DocumentFwd.h"
#include "VornTrevani/Inspector/ColumnComposition.h"
#include "VornTrevani/Inspector/InspectorSelection.h"

#include <VornCore/Foundation/Uuid.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace vorn {

class NotificationCenter;
struct Notification;

class InspectorBodyState : public QObject {
    Q_OBJECT

public:
    // `center`: the application's shared one when null (not owned).
    // `itemOfTab`: what a selected tab shows (none: the item of its own id).
    explicit InspectorBodyState(Document& document, NotificationCenter* center = nullptr, QObject* parent = nullptr,
        TabItemLookup itemOfTab = {});
    ~InspectorBodyState() override;

    [[nodiscard]] Document* document() const;

    // Recomputed from the selected tab and the selection.
    void refresh();
    // The frames still in the document, in order.
    [[nodiscard]] std::vector<DataFramePtr> selectedFrames() const;
    [[nodiscard]] const std::vector<Uuid>& selectedFrameIds() const noexcept { return m_selectedFrameIds; }
    void setSelectedFrameIds(std::vector<Uuid> ids);
    // The one frame shown, when exactly one is selected.
    [[nodiscard]] DataFramePtr shownFrame() const;

    [[nodiscard]] ColumnSortOrder sortOrder(const Uuid& frameId) const;
    void setSortOrder(const Uuid& frameId, ColumnSortOrder order);
    [[nodiscard]] FilterState filterState(const Uuid& frameId) const;
    void setFilterState(const Uuid& frameId, FilterState state);

    [[nodiscard]] const std::optional<QString>& selectedCellText() const noexcept { return m_selectedCellText; }

    // The notification handlers (public for the tests' tables).
    void handleSelectedFramesChanged(const Notification& notification);
    void handleSelectedCellChanged(const Notification& notification);
    void handleSelectedCellDeselected(const Notification& notification);

signals:
    void selectedFramesChanged();
    void selectedCellTextChanged();
    // The pending sort order or filter of that frame changed.
    void compositionChanged(const vorn::Uuid& frameId);

private:
    [[nodiscard]] bool isFromDocument(const Notification& notification) const;
    void setSelectedCellText(std::optional<QString> text);

    QPointer<Document> m_document;
    NotificationCenter* m_center = nullptr;
    TabItemLookup m_itemOfTab;
    std::vector<Uuid> m_selectedFrameIds;
    std::map<Uuid, ColumnSortOrder> m_sortOrders;
    std::map<Uuid, FilterState> m_filterStates;
    std::optional<QString> m_selectedCellText;
};

} // namespace vorn
