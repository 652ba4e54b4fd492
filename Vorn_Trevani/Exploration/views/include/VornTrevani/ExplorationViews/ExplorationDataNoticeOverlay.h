#pragma once
// The card over the chart that says why it shows no data and offers the
// repair ("Load All Points", "Choose Dataset…"), rounded and shadowed.
// Hidden while there is no notice; clicks outside the card and its shadow
// reach the chart. The compact style, for the small charts of a canvas and
// of the export stage, has the same parts at smaller sizes.
//
// Main thread only.

#include "VornTrevani/Exploration/ExplorationDataNotice.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace vorn {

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
