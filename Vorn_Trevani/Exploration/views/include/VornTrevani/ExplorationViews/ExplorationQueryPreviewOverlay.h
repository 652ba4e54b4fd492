#pragma once
// A query's preview laid over the chart while it waits to be applied: the
// result's first rows in a table, framed by an animated dashed border;
// every cell reads as it does in a frame's grid.
//
// Main thread only (the preview's batches are read here).

#include "VornTrevani/Exploration/DynamicFrameContent.h"

#include <QWidget>

#include <memory>

namespace vorn {

class ArrowPreviewTableView;
class DashedBorder;

class ExplorationQueryPreviewOverlay final : public QWidget {
    Q_OBJECT

public:
    explicit ExplorationQueryPreviewOverlay(QWidget* parent = nullptr);

    void showContent(std::shared_ptr<const DynamicFrameContent> content);
    [[nodiscard]] ArrowPreviewTableView* table() const noexcept { return m_table; }
    [[nodiscard]] const std::shared_ptr<const DynamicFrameContent>& content() const noexcept { return m_content; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ArrowPreviewTableView* m_table = nullptr;
    DashedBorder* m_border = nullptr;
    std::shared_ptr<const DynamicFrameContent> m_content;
};

} // namespace vorn
