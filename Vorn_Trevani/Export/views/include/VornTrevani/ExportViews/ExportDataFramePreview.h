#pragma once
// The record preview: a small read-only table of the first rows of an engine
// result, shown before a frame is sent somewhere (the Athena and BigQuery
// export sheets, the split-column sheet, the import viewer). One table column
// per result column, each 100 px wide with horizontal scrolling, a two-line
// header (the column's name in bold over its engine type), "NULL" in the
// secondary text colour for an SQL null, long texts cut with an ellipsis.
// It shows what the caller hands it and computes nothing itself.
//
// The cells are a MaterializedFrameModel with exactly the caller's row count
// (rows the result has no value for show empty cells) and engine types.
// MultiLineHeaderView: the header that draws the two lines.
//
// Main thread only; the result is shared with its other holders and only read.

#include <VornCore/Preview/MaterializedFrame.h>

#include "VornTrevani/TableGridViews/SimplePreviewTables.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QWidget>

#include <memory>

class QTableView;

namespace vorn {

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
    [[nodiscard]] MaterializedFrameModel* model() const noexcept { return m_model; }

private:
    MaterializedFrameModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    int m_maxRowPreview = 10;
};

} // namespace vorn
