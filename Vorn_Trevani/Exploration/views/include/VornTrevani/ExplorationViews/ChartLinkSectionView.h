#pragma once
// The inspector's list of where the chart is placed: one row per link of the
// chart (its "type" as stored), each with its kind's icon and title, a
// button that shows the chart there ("Show in Canvas") and one that takes
// it off ("Remove from Canvas"). Every link reads as a canvas link, one of a
// type this version does not know as well: a canvas is the only place a
// chart is shown.
//
// It only shows and forwards: the owner keeps the list current and carries
// out the requests. Rows are made anew on every setLinks; a request whose
// row is no longer in the list does nothing.
//
// Main thread only.

#include <QWidget>

#include <string>
#include <vector>

class QAbstractButton;
class QVBoxLayout;

namespace vorn {

class ChartLinkSectionView final : public QWidget {
    Q_OBJECT

public:
    explicit ChartLinkSectionView(QWidget* parent = nullptr);

    [[nodiscard]] const std::vector<std::string>& links() const noexcept { return m_links; }
    void setLinks(std::vector<std::string> linkTypes);

    // A row's buttons, found by their object names "chart-link-jump-<row>"
    // and "chart-link-remove-<row>"; null past the rows.
    [[nodiscard]] QAbstractButton* showButton(int row) const;
    [[nodiscard]] QAbstractButton* removeButton(int row) const;

    // What a row's buttons ask for (row in 0 … the number of links − 1).
    void requestShow(int row);
    void requestRemove(int row);

signals:
    void showRequested(int row);
    void removeRequested(int row);

private:
    QWidget* makeRow(int row);

    std::vector<std::string> m_links;
    QVBoxLayout* m_rows = nullptr;
};

} // namespace vorn
