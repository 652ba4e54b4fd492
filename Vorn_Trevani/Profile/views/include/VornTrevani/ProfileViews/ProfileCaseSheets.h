#pragma once
// The two sheets of a profile tab: the list of every catalogue case with
// what happened to it in the frame's latest run (a snapshot), and the choice
// of the default cases to run, every case ticked at first.
//
// Main thread.

#include "VornTrevani/Profile/ProfileTabModel.h"

#include <QDialog>

#include <vector>

class QTableWidget;
class QPushButton;

namespace vorn {

class ProfileCasesDialog final : public QDialog {
    Q_OBJECT

public:
    explicit ProfileCasesDialog(const std::vector<ProfileCaseRow>& rows, QWidget* parent = nullptr);
    [[nodiscard]] QTableWidget* table() const noexcept { return m_table; }

private:
    QTableWidget* m_table = nullptr;
};

class ProfileCaseSelectionDialog final : public QDialog {
    Q_OBJECT

public:
    explicit ProfileCaseSelectionDialog(QWidget* parent = nullptr);
    // The ticked cases, in the default order.
    [[nodiscard]] std::vector<ProfileCaseType> selectedTypes() const;
    void setAllChecked(bool checked);
    [[nodiscard]] QTableWidget* table() const noexcept { return m_table; }
    [[nodiscard]] QPushButton* runButton() const noexcept { return m_run; }

private:
    void updateRunButton();

    QTableWidget* m_table = nullptr;
    QPushButton* m_run = nullptr;
    std::vector<ProfileCaseType> m_types;
};

} // namespace vorn
