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
// The table keeps the preview it was given until it is given another.
// Main thread only (the streamed preview is read, and so changed, here).

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>

#include <memory>

namespace vorn {

class AnyMaterializedFrame;
class ArrowPreviewData;

// Header data in this role: the type's display name, drawn after the name.
inline constexpr int previewHeaderTypeRole = Qt::UserRole + 11;

class MaterializedFrameModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit MaterializedFrameModel(QObject* parent = nullptr);

    void setFrame(std::shared_ptr<const AnyMaterializedFrame> frame);
    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const AnyMaterializedFrame> m_frame;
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

private:
    ArrowPreviewModel* m_model = nullptr;
};

} // namespace vorn
