#pragma once
// One column's distribution in a window of its own: the column's card
// (chart, values, menus) made large, following its frame's snapshots like
// the grid's cards. The title names the frame and the column; a column that
// leaves the schema leaves the window saying so.
//
// Main thread only. The frame is held for the window's life.

#include "VornTrevani/DocumentViews/FrameWidgets.h"

#include <VornCore/Types/CastableType.h>

#include <string>

class QLabel;

namespace vorn {

class DistributionColumnItem;

class ColumnDistributionWindow final : public DataFrameWidget {
    Q_OBJECT

public:
    ColumnDistributionWindow(DataFrame& frame, std::string column, CastableType type, QWidget* parent = nullptr);

    [[nodiscard]] DistributionColumnItem* item() const noexcept { return m_item; }
    [[nodiscard]] QLabel* goneLabel() const noexcept { return m_gone; }

private:
    void reload();

    std::string m_column;
    DistributionColumnItem* m_item = nullptr;
    QLabel* m_gone = nullptr;
};

} // namespace vorn
