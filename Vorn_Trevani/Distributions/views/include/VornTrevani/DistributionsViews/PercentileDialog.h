#pragma once
// "Add Percentile": a whole percentile from 1 to 99 (99 at first), chosen
// from the picker's list or typed into it, Cancel (Escape) and Add
// (Return, only for a number from 1 to 99). Add answers the chosen
// percentile through `onConfirm` and closes the dialog; the picker's list
// closes with it. Window-modal over its parent; deletes itself when
// closed. Main thread only.

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;

namespace vorn {

class PercentileDialog final : public QDialog {
    Q_OBJECT

public:
    PercentileDialog(std::function<void(double percentile)> onConfirm, QWidget* parent = nullptr);

    [[nodiscard]] QComboBox* picker() const noexcept { return m_picker; }
    [[nodiscard]] double selectedPercentile() const;

    void done(int result) override;

private:
    [[nodiscard]] std::optional<int> typedPercentile() const;

    std::function<void(double)> m_onConfirm;
    QComboBox* m_picker = nullptr;
};

} // namespace vorn
