#pragma once
// The snapshot of a frame's computed preview that its table shows: the
// frame's id, its step list when taken, and the preview objects themselves,
// held by reference (nothing of a preview is copied). The streamed (Arrow)
// preview wins over the materialized one when a frame has both. The table
// reads it through PreviewTableModel.
//
// Main thread only: the Arrow preview reads its batches lazily as cells are
// asked for.

#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Preview/MaterializedFrame.h>
#include <VornCore/Transforms/AnyTransform.h>

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace vorn {

class DataFrame;

class PreviewTableSnapshot {
public:
    // None when the frame has no preview yet.
    static std::optional<PreviewTableSnapshot> make(const DataFrame& frame);

    [[nodiscard]] const Uuid& id() const noexcept { return m_id; }
    [[nodiscard]] const std::vector<AnyTransform>& transforms() const noexcept { return m_transforms; }
    [[nodiscard]] const std::shared_ptr<ArrowPreviewData>& arrowData() const noexcept { return m_arrowData; }
    [[nodiscard]] const std::shared_ptr<MaterializedFrame>& materializedPreview() const noexcept { return m_materialized; }

    [[nodiscard]] std::vector<std::string> columnNames() const;
    [[nodiscard]] std::vector<CastableType> columnTypes() const;
    [[nodiscard]] int64_t columnCount() const;
    [[nodiscard]] int64_t rowCount() const;
    // The cell's display text; none for NULL. A materialized cell that cannot
    // be read is the empty text, which differs from NULL.
    [[nodiscard]] std::optional<QString> text(int64_t column, int64_t row) const;

    // Whether both hold the same preview objects (identity, not contents).
    [[nodiscard]] bool showsSameData(const PreviewTableSnapshot& other) const;

private:
    Uuid m_id;
    std::vector<AnyTransform> m_transforms;
    std::shared_ptr<ArrowPreviewData> m_arrowData;
    std::shared_ptr<MaterializedFrame> m_materialized;
};

} // namespace vorn
