#pragma once
// What a frame's data-dictionary page edits: the frame's own description and
// one per column, with the page's own undo history (a hundred steps; typing
// in the description editor is that editor's own).
//
// - The columns are the frame's schema, in order, each with its type, its
//   description and author, and a state: new (no description), up to date
//   (described here or by a writer of this application), stale (a
//   description that came with a rename, a computation or an aggregation).
//   They are rebuilt whenever the frame's preview is (a new schema) and
//   whenever another writer changes the dictionary.
// - A column description is stored with its author, its origin made the
//   frame's own, as one undo step of the page ("Edit Column Description");
//   undo puts the former text and author back (never the former origin).
// - The frame's description is stored as it is typed, trimmed (an empty one
//   is no description); the dictionary's change is announced each time.
//
// Generating descriptions with the language model comes with the assistant;
// until then the page offers it disabled.
//
// Main thread only. Made by the page's view for its frame; the frame must
// outlive it.

#include "VornTrevani/Dictionary/FrameDictionary.h"

#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Types/CastableType.h>

#include <QAbstractTableModel>
#include <QObject>
#include <QPointer>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DataFrame;
class ObservableUndoManager;

enum class DictionaryColumnStatus { upToDate, fresh, stale };

struct DictionaryColumnRow {
    std::string columnName;
    CastableType columnType = CastableType::String();
    std::optional<std::string> description;
    std::optional<DescriptionSource> source;
    DictionaryColumnStatus status = DictionaryColumnStatus::fresh;
};

// The state of a column's description by the entry found for it.
[[nodiscard]] DictionaryColumnStatus dictionaryColumnStatus(const DescriptionEntry* entry);

class DictionaryPage : public QObject {
    Q_OBJECT

public:
    static constexpr size_t undoLevels = 100;

    explicit DictionaryPage(DataFrame& frame, QObject* parent = nullptr);
    ~DictionaryPage() override;

    [[nodiscard]] DataFrame* frame() const;
    [[nodiscard]] ObservableUndoManager* undoManager() const noexcept { return m_undo; }
    // The page of the frame's dictionary tab while its view lives (the
    // window's Edit menu works on its undo history while the tab is shown).
    [[nodiscard]] static DictionaryPage* openPage(const Uuid& frameId);

    [[nodiscard]] QString datasetDescription() const;
    void commitDatasetDescription(const QString& typed);

    [[nodiscard]] const std::vector<DictionaryColumnRow>& rows() const noexcept { return m_rows; }
    void reloadColumns();
    void setColumnDescription(std::optional<std::string> text, const std::string& column, DescriptionSource source);

    // Description generation (with the assistant): not in this build.
    [[nodiscard]] static bool canGenerateDescriptions() { return false; }

signals:
    void rowsChanged();
    // Another writer changed the frame's description: the editor shows it.
    void datasetDescriptionChanged();

private:
    QPointer<DataFrame> m_frame;
    Uuid m_frameId;
    ObservableUndoManager* m_undo = nullptr;
    std::vector<DictionaryColumnRow> m_rows;
    bool m_writing = false;
};

// The page's columns as a table: "Column", "Type", "Description" (edited in
// place: trimmed, stored with the user as author each time an edit ends),
// "State" ("✓", "NEW", "STALE").
class DictionaryColumnModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { NameColumn, TypeColumn, DescriptionColumn, StatusColumn, ColumnCount };
    enum Role {
        StatusRole = Qt::UserRole + 1, // DictionaryColumnStatus as an int
        SourceRole,                    // DescriptionSource as an int, or nothing
    };

    explicit DictionaryColumnModel(DictionaryPage& page, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The first row of that column (exact name), or -1.
    [[nodiscard]] int rowOfColumn(const std::string& name) const;
    [[nodiscard]] static QString statusText(DictionaryColumnStatus status);

private:
    QPointer<DictionaryPage> m_page;
};

} // namespace vorn
