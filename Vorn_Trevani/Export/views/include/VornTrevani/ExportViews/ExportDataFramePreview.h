#pragma once
// The record preview: a small read-only table of the first rows of an engine
// result, shown before a frame is sent somewhere (the Athena and BigQuery
// export sheets, the split-column sheet, the import viewer). One table column
// per result column, each 100 px wide with horizontal scrolling, a two-line
// header (the column's name in bold over its engine type), "NULL" in the
// secondary text colour for an SQL null, long texts cut with an ellipsis.
// It shows what the caller hands it and computes nothing itself.
//
// ExportPreviewModel: the cells and headers. The row count is the caller's,
// not the result's: rows the result has no value for show empty cells.
// MultiLineHeaderView: the header that draws the two lines.
//
// Main thread only; the result is shared with its other holders and only read.

#include <VornCore/Preview/MaterializedFrame.h>

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QWidget>

#include <memory>

class QTableView;

namespace vorn {

class ExportPreviewModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    // Header data in this role: the column's engine type ("BIGINT",
    // "DECIMAL(10, 2)"), drawn under its name.
    static constexpr int TypeRole = Qt::UserRole + 1;
    // Cell data in this role: true for an SQL null (shown "NULL", dimmed).
    static constexpr int IsNullRole = Qt::UserRole + 2;

    explicit ExportPreviewModel(QObject* parent = nullptr);

    // Replaces the result and the row count and resets the model; no result
    // gives no columns but still `rowCount` rows (negative counts as 0).
    void setPreview(std::shared_ptr<const AnyMaterializedFrame> preview, int rowCount);
    [[nodiscard]] const std::shared_ptr<const AnyMaterializedFrame>& preview() const noexcept { return m_preview; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const AnyMaterializedFrame> m_preview;
    int m_rows = 0;
};

class MultiLineHeaderView final : public QHeaderView {
    Q_OBJECT

public:
    explicit MultiLineHeaderView(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

class ExportDataFramePreview final : public QWidget {
    Q_OBJECT

public:
    explicit ExportDataFramePreview(std::shared_ptr<const AnyMaterializedFrame> preview = nullptr,
        int maxRowPreview = 10, QWidget* parent = nullptr);

    // Rebuilds the columns and headers from `preview` and scrolls back to the
    // first row.
    void setPreview(std::shared_ptr<const AnyMaterializedFrame> preview, int maxRowPreview);
    [[nodiscard]] const std::shared_ptr<const AnyMaterializedFrame>& preview() const noexcept;
    [[nodiscard]] int maxRowPreview() const noexcept { return m_maxRowPreview; }

    [[nodiscard]] QTableView* tableView() const noexcept { return m_table; }
    [[nodiscard]] ExportPreviewModel* model() const noexcept { return m_model; }

private:
    ExportPreviewModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    int m_maxRowPreview = 10;
};

} // namespace vorn
