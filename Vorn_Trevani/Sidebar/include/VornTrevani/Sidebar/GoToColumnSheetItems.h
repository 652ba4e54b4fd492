#pragma once
// What the Go to Column sheet lists and finds: every column of every frame
// of a document (hidden frames too), in the document's order and each
// frame's schema order — a frame whose schema is not known yet adds nothing
// — and, for a typed text, the columns whose names contain it in any letter
// case (frame names are not searched), in the same order.
//
// The sheet shows while its request (GoToColumnSheetItem: the document's
// "Go to Column" sheet flag) is open; no command of the application posts
// it (File › Go to Column… opens the floating panel).
//
// GoToColumnSheetModel is the sheet's state while it shows: the typed text,
// the rows it leaves (a list model) and the selected row, which moves to the
// first row after every change of the text (none when nothing is left).
//
// Main thread (the document's items and their states are read there).

#include "VornTrevani/Document/SheetRequests.h"

#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Types/CastableType.h>

#include <QAbstractListModel>
#include <QString>

#include <optional>
#include <vector>

namespace vorn {

class Document;

// One row of the sheet. Every list gives each row an id of its own, so no
// two rows of a list are equal, also for same-named columns.
struct ColumnListItem {
    Uuid id;
    Uuid frameId;
    QString frameName;
    QString name;
    CastableType type = CastableType::String();

    friend bool operator==(const ColumnListItem&, const ColumnListItem&) = default;
};

// The sheet's presented flag, as a request of the document's sheets.
struct GoToColumnSheetItem final : SheetRequest { };

[[nodiscard]] std::vector<ColumnListItem> columnListItems(const Document& document);
// All of `items` for an empty text.
[[nodiscard]] std::vector<ColumnListItem> filterColumnListItems(const std::vector<ColumnListItem>& items, const QString& text);

class GoToColumnSheetModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { FrameNameRole = Qt::UserRole + 1 };

    explicit GoToColumnSheetModel(std::vector<ColumnListItem> items, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const std::vector<ColumnListItem>& items() const noexcept { return m_items; }
    [[nodiscard]] const QString& searchText() const noexcept { return m_searchText; }
    [[nodiscard]] const std::vector<ColumnListItem>& filteredResults() const noexcept { return m_filtered; }
    // Filters again and selects the first row left (also for the same text).
    void setSearchText(const QString& text);

    [[nodiscard]] std::optional<int> selectedRow() const noexcept { return m_selected; }
    [[nodiscard]] std::optional<ColumnListItem> selectedValue() const;
    // A row outside the list selects nothing.
    void setSelectedRow(std::optional<int> row);

signals:
    void selectionChanged();

private:
    std::vector<ColumnListItem> m_items;
    std::vector<ColumnListItem> m_filtered;
    QString m_searchText;
    std::optional<int> m_selected;
};

} // namespace vorn
