#pragma once
// The card over the chart that says why it shows no data and offers the
// repair ("Load All Points", "Choose Dataset…"), rounded and shadowed.
// Hidden while there is no notice; clicks outside the card and its shadow
// reach the chart. The compact style, for the small charts of a canvas and
// of the export stage, has the same parts at smaller sizes.
//
// Main thread only.

#include "VornTrevani/Exploration/DatasetRelink.h"
#include "VornTrevani/Exploration/ExplorationDataNotice.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;

namespace vorn {

// The frames a chart can be relinked to, as a menu under `anchor` (the
// notice's "Choose Dataset…"), each named as written (never as markup or a
// shortcut); `chosen` gets the frame picked. The menu now open: `shown`, a
// menu still open from before, when there is nothing to choose, else the
// new one, with `shown` closed.
[[nodiscard]] QMenu* popUpDatasetMenu(const std::vector<DatasetChoice>& choices, QWidget* anchor, QMenu* shown,
    std::function<void(const Uuid& frameId)> chosen);

class ExplorationDataNoticeOverlay final : public QWidget {
    Q_OBJECT

public:
    enum class Style { standard, compact };

    explicit ExplorationDataNoticeOverlay(Style style = Style::standard, QWidget* parent = nullptr);

    [[nodiscard]] Style style() const noexcept { return m_style; }

    void showNotice(const std::optional<ExplorationDataNotice>& notice);
    [[nodiscard]] const std::optional<ExplorationDataNotice>& notice() const noexcept { return m_notice; }
    [[nodiscard]] QPushButton* actionButton() const noexcept { return m_action; }

signals:
    void loadAllPointsRequested();
    // "Choose Dataset…": the host shows its frames under `button`.
    void datasetChoiceRequested(QPushButton* button);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyCardColours();

    const Style m_style;
    std::optional<ExplorationDataNotice> m_notice;
    QWidget* m_card = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_action = nullptr;
};

} // namespace vorn
