#pragma once
// Two read-only tables that list a whole frame preview, one column per frame
// column headed "name (Type)" (the name semibold, the type small and dimmed),
// columns between 100 and 500 px wide that cannot be reordered:
//
// MaterializedFrameTableView over an engine result (MaterializedFrame):
// a cell the engine cannot give reads a red "Error", a null a dimmed "NULL".
// ArrowPreviewTableView over a streamed preview (ArrowPreviewData): record
// batches are read as rows come into view; a null, and a row that cannot be
// read, show a dimmed "NULL".
//
// Shown by the export's destination sheets as the frame's record preview.
// MaterializedFrameModel also serves the export's short record preview and
// the import's sheet preview, which draw their own headers.
// The table keeps the preview it was given until it is given another.
// Main thread only (the streamed preview is read, and so changed, here).

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>

#include <memory>
#include <optional>

namespace vorn {

class AnyMaterializedFrame;
class ArrowPreviewData;

// Header data in this role: the column's type, drawn under or after its
// name (which type is the model's choice: see MaterializedFrameModel).
inline constexpr int previewHeaderTypeRole = Qt::UserRole + 11;
// Cell data in this role: true for an SQL null (shown "NULL", dimmed), false
// for a value, even a text that reads "NULL".
inline constexpr int previewIsNullRole = Qt::UserRole + 12;

// The cells of an engine result, read-only. Every table of a materialized
// frame uses it; they differ only in what the constructor chooses.
class MaterializedFrameModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    // What a cell the engine cannot give shows.
    enum class UnreadableCell {
        marked, // a red "Error"
        blank, // nothing: a preview that may ask past the rows it has
    };
    // The type the header names.
    enum class HeaderType {
        description, // the type as people read it ("Integer")
        engine, // the engine's own spelling ("BIGINT", "DECIMAL(10, 2)")
    };

    explicit MaterializedFrameModel(QObject* parent = nullptr)
        : MaterializedFrameModel(UnreadableCell::marked, HeaderType::description, parent)
    {
    }
    MaterializedFrameModel(UnreadableCell unreadable, HeaderType headerType, QObject* parent = nullptr);

    // Replaces the frame and resets the model. Without `rowCount` the table
    // has the frame's rows; with it exactly that many (negative counts as
    // 0), rows the frame has no value for showing unreadable cells. No frame
    // gives no columns.
    void setFrame(std::shared_ptr<const AnyMaterializedFrame> frame, std::optional<int> rowCount = std::nullopt);
    [[nodiscard]] const std::shared_ptr<const AnyMaterializedFrame>& frame() const noexcept { return m_frame; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    UnreadableCell m_unreadable;
    HeaderType m_headerType;
    std::shared_ptr<const AnyMaterializedFrame> m_frame;
    QStringList m_names;
    QStringList m_types;
    int m_rows = 0;
};

class ArrowPreviewModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ArrowPreviewModel(QObject* parent = nullptr);

    void setPreview(std::shared_ptr<ArrowPreviewData> preview);
    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<ArrowPreviewData> m_preview;
    QStringList m_names;
    QStringList m_types;
};

// The "name (Type)" header of both tables.
class PreviewHeaderView final : public QHeaderView {
    Q_OBJECT

public:
    explicit PreviewHeaderView(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

class MaterializedFrameTableView final : public QTableView {
    Q_OBJECT

public:
    explicit MaterializedFrameTableView(std::shared_ptr<const AnyMaterializedFrame> frame, QWidget* parent = nullptr);
    void setFrame(std::shared_ptr<const AnyMaterializedFrame> frame);
    [[nodiscard]] MaterializedFrameModel* frameModel() const noexcept { return m_model; }

protected:
    // The columns share the width (within their bounds) as the view resizes.
    void resizeEvent(QResizeEvent* event) override;
    // With no row to show it on, the keyboard is drawn as a ring.
    void paintEvent(QPaintEvent* event) override;

private:
    MaterializedFrameModel* m_model = nullptr;
};

class ArrowPreviewTableView final : public QTableView {
    Q_OBJECT

public:
    explicit ArrowPreviewTableView(std::shared_ptr<ArrowPreviewData> preview, QWidget* parent = nullptr);
    void setPreview(std::shared_ptr<ArrowPreviewData> preview);
    [[nodiscard]] ArrowPreviewModel* previewModel() const noexcept { return m_model; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ArrowPreviewModel* m_model = nullptr;
};

} // namespace vorn
