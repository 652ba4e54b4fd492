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
// - What a run of the language model writes (DictionaryDiscovery) arrives
//   reply by reply and shows at once (writeGeneratedDescription()). Each
//   generated column description is an undo step of its own, as a typed
//   one is ("Edit Column Description"); the generated frame description is
//   written as the model's, with no undo step (the editor's own history
//   takes it from there).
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
    // The page of the frame's dictionary tab while its view lives.
    [[nodiscard]] static DictionaryPage* openPage(const Uuid& frameId);
    // Shows `column` in the frame's dictionary tab, selected and scrolled to:
    // the page of an open tab is told at once (columnRevealRequested); the
    // page of a tab about to be built takes it then (takeColumnToReveal).
    // An empty name forgets what was waiting for that frame.
    static void revealColumn(const Uuid& frameId, const std::string& column);
    // The column a reveal asked for before this page was built (once).
    [[nodiscard]] std::optional<std::string> takeColumnToReveal();

    [[nodiscard]] QString datasetDescription() const;
    void commitDatasetDescription(const QString& typed);

    [[nodiscard]] const std::vector<DictionaryColumnRow>& rows() const noexcept { return m_rows; }
    void reloadColumns();
    void setColumnDescription(std::optional<std::string> text, const std::string& column, DescriptionSource source);

    // A reply of the model (source "llm"), shown at once: a column's
    // (an undo step), or the frame's own (none: no column).
    void writeGeneratedDescription(const std::optional<std::string>& column, const std::string& text);

    // Asks the page's generation controller for a run of every missing
    // description (the missing-descriptions sheet, when the tab is open).
    void requestGeneration() { emit generationRequested(); }

    // What changed in one row whose column stayed where it was.
    enum RowChange { typeChanged = 1, descriptionChanged = 2, statusChanged = 4 };

signals:
    // The columns changed (others, or in another order): every row is new.
    void rowsReplaced();
    // The same columns read again, and row `row` changed (RowChange bits):
    // a table changes those cells alone, so a description being typed in
    // another cell stays open with its text.
    void rowChanged(int row, unsigned changes);
    // Another writer changed the frame's description: the editor shows it.
    void datasetDescriptionChanged();
    void generationRequested();
    // The view selects the column's row and scrolls to it.
    void columnRevealRequested(const std::string& column);

private:
    // Writes the frame's own description, its change not read back here.
    void writeFrameDescription(std::optional<std::string> text, DescriptionSource source);

    QPointer<DataFrame> m_frame;
    Uuid m_frameId;
    ObservableUndoManager* m_undo = nullptr;
    std::vector<DictionaryColumnRow> m_rows;
    std::optional<std::string> m_columnToReveal;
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
    // Only the cells that changed are told: a description being typed
    // elsewhere keeps its editor and its text (a reset would close it; a
    // wider change would write the stored text over what was typed).
    void changeRow(int row, unsigned changes);

    QPointer<DictionaryPage> m_page;
};

} // namespace vorn
