#pragma once
// The two sheets of a profile tab: the list of every catalogue case with
// what happened to it in the frame's latest run (a snapshot; the status
// icon leads each row and tells the status, a failure's error or why a
// case is never run, in a popover; rows are read, never selected), and the
// choice of the default cases to run, every case ticked at first, with the
// count of those ticked. Both filter their rows by a search (name,
// category, scope, summary and, for the choice, cost) and say when none
// match; ticks and Select All act on every row, shown or not.
//
// Main thread.

#include "VornTrevani/Profile/ProfileTabModel.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <optional>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QTableWidget;
class QPushButton;
class QToolButton;

namespace vorn {

class ProfileCasesDialog final : public QDialog {
    Q_OBJECT

public:
    enum Column { StatusColumn, NameColumn, CategoryColumn, DataTypeColumn, DescriptionColumn };

    explicit ProfileCasesDialog(const std::vector<ProfileCaseRow>& rows, QWidget* parent = nullptr);
    // The status icon of a row (a 20 × 20 button in the first column).
    [[nodiscard]] QToolButton* statusButton(int row) const;
    [[nodiscard]] QTableWidget* table() const noexcept { return m_table; }
    [[nodiscard]] QLineEdit* searchField() const noexcept { return m_search; }
    [[nodiscard]] QLabel* noMatchesLabel() const noexcept { return m_noMatches; }
    // The status popover while one is shown.
    [[nodiscard]] QFrame* statusPopover() const noexcept { return m_popover; }

private:
    // The constructor's sections: the table and its columns; one row per
    // case with its status button; the search, the heading and the buttons.
    void buildTable();
    void addCaseRows(const std::vector<ProfileCaseRow>& rows);
    void buildLayout();
    void showStatusPopover(QWidget* anchor, const QString& status, const std::optional<QString>& detail);

    QTableWidget* m_table = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_noMatches = nullptr;
    QPointer<QFrame> m_popover;
    std::vector<QStringList> m_texts;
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
    [[nodiscard]] QLineEdit* searchField() const noexcept { return m_search; }
    [[nodiscard]] QLabel* noMatchesLabel() const noexcept { return m_noMatches; }
    [[nodiscard]] QLabel* countLabel() const noexcept { return m_count; }

private:
    // The constructor's sections: the table and its columns; one ticked row
    // per case; a click on a row ticks it; the search, the headings and the
    // buttons.
    void buildTable();
    void addCaseRows(const std::vector<ProfileCaseDescriptor>& rows);
    void wireTable();
    void buildLayout();
    void updateRunButton();

    QTableWidget* m_table = nullptr;
    QPushButton* m_run = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_noMatches = nullptr;
    QLabel* m_count = nullptr;
    std::vector<QStringList> m_texts;
    std::vector<ProfileCaseType> m_types;
};

} // namespace vorn
