#pragma once
// The "Frame composition" tab of the inspector for one frame:
//
//   Columns (12)                       [sort]
//   ┌ the column list (or "No Filter Results") ┐   scrolled together
//   └──────────────────────────────────────────┘
//                              [Revert] [Apply]     while sorted or filtered
//   [filter field: Type tokens, typed names]
//
// The sort order and the filter are a pending edit the inspector keeps per
// frame (InspectorBodyState); nothing changes in the frame until Apply turns
// the displayed columns into one keep-columns step (nothing is added, with
// the alert sound, while no column is displayed), or Revert drops the edit.
// The count is the frame's columns whatever the filter shows. The tab
// follows its frame's schema (its controller's announcements) and the
// pending edit.
//
// Main thread only. Made by the inspector body; the state and the frame's
// document outlive it.

#include "VornTrevani/DocumentViews/FrameWidgets.h"

#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Preview/Schema.h>

#include <vector>

class QLabel;
class QScrollArea;
class QWidget;

namespace vorn {

class AccessoryBarTextButton;
class ColumnInfoSectionList;
class FilterButtonView;
class FilterField;
class InspectorBodyState;

class ColumnInfoSection : public DataFrameWidget {
    Q_OBJECT

public:
    ColumnInfoSection(DataFrame& frame, InspectorBodyState& state, QWidget* parent = nullptr);

    [[nodiscard]] ColumnInfoSectionList* list() const noexcept { return m_list; }
    [[nodiscard]] FilterField* filterField() const noexcept { return m_filterField; }
    [[nodiscard]] FilterButtonView* sortButton() const noexcept { return m_sortButton; }
    [[nodiscard]] QLabel* countLabel() const noexcept { return m_count; }
    [[nodiscard]] QLabel* noResultsLabel() const noexcept { return m_noResults; }
    [[nodiscard]] QWidget* applyBar() const noexcept { return m_bar; }
    [[nodiscard]] AccessoryBarTextButton* applyButton() const noexcept { return m_apply; }
    [[nodiscard]] AccessoryBarTextButton* revertButton() const noexcept { return m_revert; }
    [[nodiscard]] QScrollArea* scrollArea() const noexcept { return m_scroll; }

    // The schema columns, and those displayed now.
    [[nodiscard]] std::vector<SchemaItem> schemaColumns() const;
    [[nodiscard]] std::vector<SchemaItem> displayedColumns() const;

    void revert();
    void applyChanges();

private:
    QWidget* makeHeader(QWidget* content);
    QWidget* makeApplyBar();
    void connectControls(const Uuid& frameId);
    void refresh();

    InspectorBodyState& m_state;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_count = nullptr;
    FilterButtonView* m_sortButton = nullptr;
    ColumnInfoSectionList* m_list = nullptr;
    QLabel* m_noResults = nullptr;
    QWidget* m_bar = nullptr;
    AccessoryBarTextButton* m_revert = nullptr;
    AccessoryBarTextButton* m_apply = nullptr;
    FilterField* m_filterField = nullptr;
};

} // namespace vorn
