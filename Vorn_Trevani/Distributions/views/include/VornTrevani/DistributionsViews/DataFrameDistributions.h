#pragma once
// The distributions of one frame: one row per column of the frame's value
// counts, in arrival order, with the column's name and a summary ("3
// distinct values" and the most frequent values with their counts). Follows
// the distribution changes its frame's controller announces; without value
// counts yet it says they are being computed.
//
// While it exists it answers the frame's visibleDistributionColumns (the
// pipeline computes the listed columns first).
//
// Main thread only. The frame (owned by the document) must outlive the view.

#include "VornTrevani/DocumentViews/FrameWidgets.h"

class QLabel;
class QTreeWidget;

namespace vorn {

class DataFrameDistributions : public DataFrameWidget {
    Q_OBJECT

public:
    // How many of the most frequent values a summary names.
    static constexpr int64_t summaryValueCount = 3;

    explicit DataFrameDistributions(DataFrame& frame, QWidget* parent = nullptr);
    ~DataFrameDistributions() override;

    // Reads the frame's value counts again.
    void reload();
    [[nodiscard]] QTreeWidget* list() const noexcept { return m_list; }
    [[nodiscard]] QLabel* placeholder() const noexcept { return m_placeholder; }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    QTreeWidget* m_list = nullptr;
    QLabel* m_placeholder = nullptr;
};

} // namespace vorn
