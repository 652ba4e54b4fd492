#include "VornTrevani/FiltersViews/ValueCheckboxListView.h"

#include <VornTrevani/Filters/ValueCheckboxListModel.h>

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace vorn {

namespace {

using RowKind = ValueCheckboxListModel::RowKind;

// Clicks anywhere on a row toggle its box (Shift extends the run); the
// add-custom row adds its value. Rows are never selected.
class ValueList final : public QListView {
public:
    ValueList(ValueCheckboxListModel& model, QWidget* parent) : QListView(parent), m_model(model)
    {
        setModel(&model);
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setUniformItemSizes(true);
        setAccessibleName(ValueCheckboxListView::tr("Values"));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (!index.isValid() || event->button() != Qt::LeftButton) {
            QListView::mousePressEvent(event);
            return;
        }
        setCurrentIndex(index);
        activate(index.row(), bool(event->modifiers() & Qt::ShiftModifier));
    }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
    void keyPressEvent(QKeyEvent* event) override
    {
        const QModelIndex current = currentIndex();
        if (current.isValid() && event->key() == Qt::Key_Space) {
            activate(current.row(), bool(event->modifiers() & Qt::ShiftModifier));
            return;
        }
        if (current.isValid() && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
            && m_model.rowKind(current.row()) == RowKind::custom) {
            m_model.removeCustomValue(m_model.customPosition(current.row()));
            return;
        }
        QListView::keyPressEvent(event);
    }

private:
    void activate(int row, bool extend)
    {
        if (m_model.rowKind(row) == RowKind::addCustom) {
            m_model.addCustomValue();
            return;
        }
        const bool ticked = m_model.index(row).data(Qt::CheckStateRole).toInt() != Qt::Checked;
        m_model.toggleRow(row, ticked, extend);
    }

    ValueCheckboxListModel& m_model;
};

} // namespace

ValueCheckboxListView::ValueCheckboxListView(
    std::shared_ptr<DistributionReader> reader, std::optional<FilterRule> existingRule, bool isDateColumn, QWidget* parent)
    : BaseFilterView(reader, existingRule, parent)
    , m_model(new ValueCheckboxListModel(reader, existingRule, isDateColumn, this))
    , m_searchField(new QLineEdit(this))
    , m_listView(new ValueList(*m_model, this))
    , m_excludeCheck(new QCheckBox(tr("Exclude selected"), this))
{
    m_searchField->setPlaceholderText(tr("Search values\u2026"));
    m_searchField->setAccessibleName(tr("Search values"));
    m_searchField->setClearButtonEnabled(true);
    m_listView->setMinimumHeight(140);
    QFont small = m_excludeCheck->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_excludeCheck->setFont(small);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_searchField);
    layout->addWidget(m_listView, 1);
    layout->addWidget(m_excludeCheck);

    connect(m_searchField, &QLineEdit::textChanged, m_model, &ValueCheckboxListModel::setSearchText);
    connect(m_excludeCheck, &QCheckBox::toggled, m_model, &ValueCheckboxListModel::setExcluding);
    connect(m_model, &ValueCheckboxListModel::changed, this, &BaseFilterView::changed);
    // Adding a custom value empties the search.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (m_searchField->text() != m_model->searchText()) {
            const QSignalBlocker blocker(m_searchField);
            m_searchField->setText(m_model->searchText());
        }
    });
}

std::optional<FilterRule> ValueCheckboxListView::currentRule() const { return m_model->currentRule(); }

void ValueCheckboxListView::reset()
{
    const QSignalBlocker blockExclude(m_excludeCheck);
    m_excludeCheck->setChecked(false);
    m_model->reset();
}

void ValueCheckboxListView::applyPanelStyle()
{
    const bool popover = panelStyle() == FilterPanelStyle::popover;
    m_listView->setFrameShape(popover ? QFrame::NoFrame : QFrame::StyledPanel);
    m_listView->viewport()->setAutoFillBackground(!popover);
}

QWidget* ValueCheckboxListView::preferredFirstResponder() const { return m_searchField; }

} // namespace vorn
