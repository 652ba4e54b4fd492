#pragma once
// The full view of one frame: its header (source image and name, renamed in
// place), its body (the frame's table, or the error card when the frame's
// computation failed) and its footer (counts, row limit, SQL editor switch).
//
// Main thread only. The frame (owned by the document) must outlive the view.

#include "VornTrevani/DocumentViews/FrameWidgets.h"
#include "VornTrevani/FrameView/PreviewTableFeature.h"


class QLabel;

namespace vorn {

class ActivityNotificationOverlay;
class DataFrame;
class DataFrameFooterView;
class DataFrameTable;
class EditableLabel;
class ErrorOverlayView;

// Where a frame view stands; part of the ids of its split areas.
enum class ContainerType { Canvas, Tab, ChangeHistoryDetail, TimelineEdit };
[[nodiscard]] QString containerTypeName(ContainerType type);

class DataFrameHeaderView : public DataFrameWidget {
    Q_OBJECT

public:
    explicit DataFrameHeaderView(DataFrame& frame, QWidget* parent = nullptr);
    [[nodiscard]] EditableLabel* nameLabel() const noexcept { return m_name; }

private:
    EditableLabel* m_name = nullptr;
};

class DataFrameBody : public DataFrameWidget {
    Q_OBJECT

public:
    DataFrameBody(DataFrame& frame, PreviewTableFeature features, QWidget* parent = nullptr);
    [[nodiscard]] DataFrameTable* table() const noexcept { return m_table; }
    [[nodiscard]] ErrorOverlayView* errorOverlay() const noexcept { return m_errorOverlay; }
    // "Optimizing Dataset" while the document's first task is a checkpoint.
    [[nodiscard]] ActivityNotificationOverlay* activityOverlay() const noexcept { return m_activityOverlay; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void retry();

    DataFrameTable* m_table = nullptr;
    ErrorOverlayView* m_errorOverlay = nullptr;
    ActivityNotificationOverlay* m_activityOverlay = nullptr;
};

class DataFrameView : public DataFrameWidget {
    Q_OBJECT

public:
    DataFrameView(DataFrame& frame, ContainerType containerType, PreviewTableFeature features, QWidget* parent = nullptr);

    [[nodiscard]] DataFrameHeaderView* header() const noexcept { return m_header; }
    [[nodiscard]] DataFrameBody* body() const noexcept { return m_body; }
    [[nodiscard]] DataFrameFooterView* footer() const noexcept { return m_footer; }

private:
    DataFrameHeaderView* m_header = nullptr;
    DataFrameBody* m_body = nullptr;
    DataFrameFooterView* m_footer = nullptr;
};

} // namespace vorn
