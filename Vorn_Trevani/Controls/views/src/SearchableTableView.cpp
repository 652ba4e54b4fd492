/*
 * Shows a list of strings in a headerless table under a search field and narrows it as the user
 * types. setItems keeps the full list in m_items; a change of the field's text runs filterItems,
 * which picks from m_items, and both hand their result to showItems, which fills m_model. A search
 * leaves m_items whole, so clearing the field brings the full list back.
 */
#include "VornTrevani/ControlsViews/SearchableTableView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace vorn {

SearchableTableView::SearchableTableView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SearchableTableView"));
    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName(QStringLiteral("SearchField"));
    m_searchField->setPlaceholderText(tr("Search"));
    m_searchField->setAccessibleName(tr("Search"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setFixedHeight(25);
    connect(m_searchField, &QLineEdit::textChanged, this, &SearchableTableView::filterItems);
    // The field keeps the keyboard when an edit ends.
    connect(m_searchField, &QLineEdit::editingFinished, this, [this] { m_searchField->setFocus(); });

    m_tableView = new QTableView(this);
    m_tableView->setObjectName(QStringLiteral("Items"));
    m_tableView->setAccessibleName(tr("Items"));
    m_tableView->setModel(&m_model);
    m_tableView->horizontalHeader()->hide();
    m_tableView->verticalHeader()->hide();
    // Hidden or not, the header still sizes the column: stretched, it spans the table's width.
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    m_tableView->setShowGrid(false);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    layout->addWidget(m_searchField);
    // The field's height is fixed, so the table takes the height that is left.
    layout->addWidget(m_tableView, 1);
}

void SearchableTableView::setItems(QStringList items)
{
    m_items = std::move(items);
    showItems(m_items);
}

void SearchableTableView::filterItems()
{
    // Both sides are lowered, so case doesn't matter: "GRES" finds "Postgres". Matches keep the
    // order of m_items.
    const QString query = m_searchField->text().toLower();
    if (query.isEmpty()) {
        showItems(m_items);
        return;
    }
    QStringList matching;
    for (const QString& item : std::as_const(m_items))
        if (item.toLower().contains(query))
            matching.append(item);
    showItems(matching);
}

void SearchableTableView::showItems(QStringList items)
{
    // New strings reset the model, which drops the selection, so the first row is selected again;
    // an empty result leaves nothing selected.
    m_model.setStringList(std::move(items));
    if (m_model.rowCount() > 0)
        m_tableView->selectRow(0);
}

void SearchableTableView::keyPressEvent(QKeyEvent* event)
{
    // A key neither the field nor the table took goes to the field.
    m_searchField->setFocus();
    if (!m_searchField->hasFocus())
        QWidget::keyPressEvent(event);
}

void SearchableTableView::mousePressEvent(QMouseEvent* event)
{
    // The table's geometry is in this widget's coordinates, as is the event's position. A press on
    // the margins or the gap puts the keyboard in the field.
    if (m_tableView->geometry().contains(event->position().toPoint())) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_searchField->setFocus(Qt::MouseFocusReason);
}

} // namespace vorn
