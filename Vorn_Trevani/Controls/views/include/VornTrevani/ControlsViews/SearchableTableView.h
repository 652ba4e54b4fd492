#pragma once
// A list of strings in a one-column table under a search field: typing
// narrows the list to the strings that contain the typed text (ignoring
// case); the first row is selected after every change. The search field
// keeps the keyboard: a key press the table does not take, a click beside
// the table and the end of an edit all give it back to the field. It only
// displays: it reports neither the text nor the selection. Nothing places
// one yet.
//
// Main thread only.

#include <QLineEdit>
#include <QStringList>
#include <QStringListModel>
#include <QTableView>
#include <QWidget>

namespace vorn {

class SearchableTableView : public QWidget {
    Q_OBJECT

public:
    explicit SearchableTableView(QWidget* parent = nullptr);

    // Shows every string (whatever the search field holds) and selects the first.
    void setItems(QStringList items);
    [[nodiscard]] const QStringList& items() const noexcept { return m_items; }
    [[nodiscard]] QStringList filteredItems() const { return m_model.stringList(); }

    [[nodiscard]] QLineEdit* searchField() const noexcept { return m_searchField; }
    [[nodiscard]] QTableView* tableView() const noexcept { return m_tableView; }
    [[nodiscard]] QStringListModel* model() noexcept { return &m_model; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void filterItems();
    void showItems(QStringList items);

    QLineEdit* m_searchField = nullptr;
    QTableView* m_tableView = nullptr;
    QStringListModel m_model;
    QStringList m_items;
};

} // namespace vorn
