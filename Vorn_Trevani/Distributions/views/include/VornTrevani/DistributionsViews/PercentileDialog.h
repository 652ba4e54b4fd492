#pragma once
// "Add Percentile": a whole percentile from 1 to 99 (99 at first), Cancel
// (Escape) and Add (Return). Add answers the chosen percentile through
// `onConfirm` and closes the dialog. Window-modal over its parent; deletes
// itself when closed. Main thread only.

#include <QDialog>

#include <functional>

class QComboBox;

namespace vorn {

class PercentileDialog final : public QDialog {
    Q_OBJECT

public:
    PercentileDialog(std::function<void(double percentile)> onConfirm, QWidget* parent = nullptr);

    [[nodiscard]] QComboBox* picker() const noexcept { return m_picker; }
    [[nodiscard]] double selectedPercentile() const;

private:
    std::function<void(double)> m_onConfirm;
    QComboBox* m_picker = nullptr;
};

} // namespace vorn
