/*
 * Shows a column's values as a searchable list of check boxes and turns the ticks into a filter
 * rule. The ValueCheckboxListModel holds the state: the search text, the ticks, the custom values
 * and whether the selection is excluded. The search field and the exclude box write to it through
 * signals, ValueList turns clicks and keys into calls on it, and ValueRowDelegate paints its rows.
 * The model's changed signal goes on to the view's own, and a model reset brings the search field
 * back in line. Painting, tooltip and clicks share one function for the remove button's place, so
 * they agree on it.
 */
#include "VornTrevani/FiltersViews/ValueCheckboxListView.h"

#include "VornTrevani/ControlsViews/TextWidth.h"

#include <VornTrevani/Filters/ValueCheckboxListModel.h>

#include <VornTrevani/ControlsViews/SymbolIcons.h>

#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace vorn {

namespace {

using RowKind = ValueCheckboxListModel::RowKind;

constexpr int rowHeight = 22;
constexpr int removeSide = 16;

RowKind kindOf(const QModelIndex& index) { return RowKind(index.data(ValueCheckboxListModel::rowKindRole).toInt()); }

// The remove button of a custom row: 16 pixels square, 4 before the row's end.
QRect removeButtonRect(const QRect& row)
{
    // QRect::right() is the last pixel inside the rectangle, hence the + 1. A row ending at x 199
    // gives a button over 180 to 195, 4 short of the end. A 22 high row from y 0 has its centre at
    // 10, so the button covers 3 to 18, with 3 pixels free above and below.
    return QRect(row.right() - 4 - removeSide + 1, row.center().y() - removeSide / 2 + 1, removeSide, removeSide);
}

// The rows as they read: 22 high; a custom row's "Custom: " and the add row's
// quoted text in the accent colour, the custom row's remove button at its end.
class ValueRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), rowHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const RowKind kind = kindOf(index);
        if (kind != RowKind::custom && kind != RowKind::addCustom) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        // With the text gone the style draws the rest of the row; the two coloured parts are drawn
        // over it afterwards.
        item.text.clear();
        // Shortening the item also shortens the text rectangle worked out below, so a long value
        // is elided before it reaches the button.
        if (kind == RowKind::custom)
            item.rect.setRight(removeButtonRect(option.rect).left() - 2);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        // "Custom: " then the quoted text; "Add custom value: " then the quoted text.
        const int split = text.indexOf(QLatin1Char('"'));
        // A text of Custom: "Atlantis" splits at 8: the lead keeps its trailing space and the
        // quoted part starts with its quote mark. Without a quote mark the whole text is the lead.
        const QString lead = split < 0 ? text : text.left(split);
        const QString quoted = split < 0 ? QString() : text.mid(split);
        QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        QFont regular = item.font;
        QFont medium = item.font;
        medium.setWeight(QFont::Medium);
        const QColor accent = option.palette.color(QPalette::Highlight);
        const QColor label = option.palette.color(QPalette::Text);
        const QColor secondary = option.palette.color(QPalette::PlaceholderText);
        // Each call elides to the width left by the one before and moves textRect on, so the lead
        // must be drawn first.
        const auto draw = [&](const QString& part, const QFont& font, const QColor& color) {
            painter->setFont(font);
            painter->setPen(color);
            const QString shown = QFontMetrics(font).elidedText(part, Qt::ElideRight, textRect.width());
            painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
            // The next part starts past this one's last pixel, never over it.
            textRect.setLeft(textRect.left() + textWidth(font, shown));
        };
        painter->save();
        if (kind == RowKind::custom) {
            draw(lead, medium, accent);
            draw(quoted, regular, label);
            drawSymbol(*painter, QStringLiteral("xmark.circle"), removeButtonRect(option.rect), secondary);
        } else {
            draw(lead, regular, secondary);
            draw(quoted, medium, accent);
        }
        painter->restore();
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) override
    {
        if (kindOf(index) == RowKind::custom && removeButtonRect(option.rect).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), ValueCheckboxListView::tr("Remove custom value"), view);
            return true;
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
};

// Clicks anywhere on a row toggle its box (Shift extends the run); the
// add-custom row adds its value. Rows are never selected.
class ValueList final : public QListView {
public:
    ValueList(ValueCheckboxListModel& model, QWidget* parent) : QListView(parent), m_model(model)
    {
        // The view does not take ownership of the model, and m_model keeps a plain reference to
        // it: the model must live as long as the list handles events.
        setModel(&model);
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setUniformItemSizes(true);
        setSpacing(1); // 2 between rows
        setItemDelegate(new ValueRowDelegate(this));
        setAccessibleName(ValueCheckboxListView::tr("Values"));
    }

    [[nodiscard]] QRect removeButtonAt(int row) const { return removeButtonRect(visualRect(m_model.index(row))); }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (!index.isValid() || event->button() != Qt::LeftButton) {
            QListView::mousePressEvent(event);
            return;
        }
        // Makes the clicked row the one that Space, Delete and Backspace act on next.
        setCurrentIndex(index);
        // Tested before activate, or a click on the button would toggle the row's box instead of
        // removing the value.
        if (m_model.rowKind(index.row()) == RowKind::custom && removeButtonAt(index.row()).contains(event->position().toPoint())) {
            m_model.removeCustomValue(m_model.customPosition(index.row()));
            return;
        }
        activate(index.row(), bool(event->modifiers() & Qt::ShiftModifier));
    }
    // The press has done the work. QStyledItemDelegate toggles check boxes on release, so passing
    // the release on could toggle the row twice.
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    // Qt sends a double click in place of the second press; handled as a press, two quick clicks
    // toggle twice.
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
        // Whatever is not fully ticked becomes ticked, so a partially ticked row goes to ticked
        // and not to empty.
        const bool ticked = m_model.index(row).data(Qt::CheckStateRole).toInt() != Qt::Checked;
        m_model.toggleRow(row, ticked, extend);
    }

    ValueCheckboxListModel& m_model;
};

} // namespace

// Members are initialised in the order the class declares them, so m_model has to be declared
// before m_listView, which is built on *m_model.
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
        // setText moves the caret to the end, so a field that already agrees with the model is
        // left alone.
        if (m_searchField->text() != m_model->searchText()) {
            // Without the blocker textChanged would call setSearchText on the model while it is
            // still reporting its reset.
            const QSignalBlocker blocker(m_searchField);
            m_searchField->setText(m_model->searchText());
        }
    });
}

std::optional<FilterRule> ValueCheckboxListView::currentRule() const { return m_model->currentRule(); }

void ValueCheckboxListView::reset()
{
    // Keeps the box's toggled signal from calling setExcluding, so the model hears of this only
    // through its own reset. The search field follows through the modelReset connection.
    const QSignalBlocker blockExclude(m_excludeCheck);
    m_excludeCheck->setChecked(false);
    m_model->reset();
}

void ValueCheckboxListView::applyPanelStyle()
{
    // In a popover the list has neither frame nor background of its own, so what lies behind it
    // shows through.
    const bool popover = panelStyle() == FilterPanelStyle::popover;
    m_listView->setFrameShape(popover ? QFrame::NoFrame : QFrame::StyledPanel);
    m_listView->viewport()->setAutoFillBackground(!popover);
}

QWidget* ValueCheckboxListView::preferredFirstResponder() const { return m_searchField; }

// The cast holds because the constructor always makes m_listView a ValueList. The rectangle is in
// the list viewport's coordinates.
QRect ValueCheckboxListView::removeButtonRect(int row) const { return static_cast<ValueList*>(m_listView)->removeButtonAt(row); }

} // namespace vorn
