#pragma once
// A sheet that offers a fixed list of named entities as checkboxes and lets
// the user choose any of them: the searchable regions of an AWS account
// (with "Refetch", which asks for the regions to be discovered again), the
// searchable projects of a Google account. Clicking a row or its box
// toggles it; rows never become selected. "Save" reports the chosen entities
// in list order (ids the presenter preselected that name no entity are
// dropped), "Refetch" asks for a refetch, "Cancel" reports nothing; each
// closes the sheet. Return saves, Escape cancels.
//
// Main thread only. A window-modal dialog over the sheet that shows it.

#include "VornTrevani/Accounts/MultiSelectEntityModel.h"

#include <QDialog>

class QListView;
class QPushButton;

namespace vorn {

class MultiSelectEntitySheet final : public QDialog {
    Q_OBJECT

public:
    MultiSelectEntitySheet(const QString& title, const QString& subtitle, std::vector<SelectableEntity> entities,
        QSet<QString> selectedIds, bool allowsRefetch, QWidget* parent = nullptr);

    [[nodiscard]] MultiSelectEntityModel& model() const noexcept { return *m_model; }
    [[nodiscard]] QListView* list() const noexcept { return m_list; }
    [[nodiscard]] QPushButton* saveButton() const noexcept { return m_save; }
    [[nodiscard]] QPushButton* cancelButton() const noexcept { return m_cancel; }
    // Null when no refetch is offered.
    [[nodiscard]] QPushButton* refetchButton() const noexcept { return m_refetch; }

signals:
    void selectionSaved(const std::vector<vorn::SelectableEntity>& entities);
    void refetchRequested();

private:
    MultiSelectEntityModel* m_model;
    QListView* m_list;
    QPushButton* m_save;
    QPushButton* m_cancel;
    QPushButton* m_refetch = nullptr;
};

} // namespace vorn
