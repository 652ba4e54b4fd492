/*
 * Shows the column mapping of a union of two frames as a table and lets the user change it before
 * creating the union. The constructor builds the widgets, connects them and starts the model;
 * afterwards refresh() redraws everything from the model on each reported change and each toggle
 * of the checkbox. Picking a menu entry only calls chooseColumn() on the model, and the table
 * follows through the changed signal. The model is a child of the dialog and lives as long as it
 * does.
 */
#include "VornTrevani/MergeFramesViews/UnionSheet.h"

#include "VornTrevani/MergeFrames/JoinKeys.h"
#include "VornTrevani/MergeFramesViews/CellMenuButton.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

UnionSheet::UnionSheet(Document& document, const UnionItem& request, QWidget* parent)
    : QDialog(parent)
    , m_model(new UnionSheetModel(document, request, this))
{
    setObjectName(QStringLiteral("UnionSheet"));
    setWindowTitle(tr("Configure Union"));
    // 450 by 450 of content plus a margin of 12 on each side makes 474 by 474; the margins set
    // below must match.
    setFixedSize(450 + 2 * 12, 450 + 2 * 12);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);

    auto* title = new QLabel(tr("Configure Union"), this);
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    auto* subtitle = new QLabel(tr("Confirm mapping of columns, and final type"), this);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    auto* header = new QVBoxLayout;
    header->setSpacing(5);
    header->addWidget(title);
    header->addWidget(subtitle);
    layout->addLayout(header);

    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName(QStringLiteral("UnionMappingTable"));
    m_table->setAccessibleName(tr("Column Mapping"));
    // Nothing of the table itself is chosen: its cells' buttons take the keyboard.
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The type column keeps its 75 pixels while the two stretched name columns share what is left.
    m_table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    m_table->setColumnWidth(2, 75);
    m_table->setMinimumHeight(200);
    layout->addWidget(m_table, 1);

    m_removeUnmatched = new QCheckBox(tr("Remove unmatched columns"), this);
    layout->addWidget(m_removeUnmatched);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("UnionSheetMessage"));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_message);

    auto* actions = new QHBoxLayout;
    m_spinner = new QProgressBar(this);
    m_spinner->setRange(0, 0); // indeterminate
    m_spinner->setTextVisible(false);
    m_spinner->setMaximumWidth(80);
    m_spinner->setAccessibleName(tr("Computing the Mapping"));
    actions->addWidget(m_spinner);
    actions->addStretch();
    auto* cancel = new QPushButton(tr("Cancel"), this);
    m_union = new QPushButton(tr("Union"), this);
    m_union->setDefault(true);
    actions->addWidget(cancel);
    actions->addWidget(m_union);
    layout->addLayout(actions);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_union, &QPushButton::clicked, this, [this] {
        // The button shows the state of the last refresh(), so the model is asked again at the
        // moment of the click.
        if (!m_model->canCreate())
            return;
        m_model->create();
        accept();
    });
    connect(m_removeUnmatched, &QCheckBox::toggled, this, &UnionSheet::refresh);
    // Connected before start(), so a change reported from that call onwards reaches refresh().
    connect(m_model, &UnionSheetModel::changed, this, &UnionSheet::refresh);

    m_loadResult = m_model->start();
    if (m_loadResult != UnionSheetModel::LoadResult::loading) {
        // Rejecting here would come before the caller's open(), which would then show the dialog
        // anyway. The zero timer defers it to the event loop, after the caller has opened the
        // sheet. The table stays without labels and rows on this path.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    m_table->setHorizontalHeaderLabels({QString::fromStdString(m_model->name1()),
        QString::fromStdString(m_model->name2()), tr("Final Type")});
    refresh();
}

// Returns null for a cell that holds no tool button, such as those of the type column, which are
// plain items.
QToolButton* UnionSheet::cellButton(int row, int column) const
{
    return qobject_cast<QToolButton*>(m_table->cellWidget(row, column));
}

// Brings the whole view in line with the model and can be called at any time after the constructor
// has built the widgets. Rows are matched to the table by position only, so texts, fonts and menus
// are set anew for each row.
void UnionSheet::refresh()
{
    const unionMapping::Rows& rows = m_model->rows();
    m_table->setRowCount(int(rows.size()));
    const bool strike = m_removeUnmatched->isChecked();
    for (size_t i = 0; i < rows.size(); ++i) {
        const UnionColumnMatchSuggestion& row = rows[i];
        const bool marked = strike && row.containsNulls();
        for (int side = 1; side <= 2; ++side) {
            const std::optional<std::string>& current = side == 1 ? row.column1 : row.column2;
            const std::string& frameName = side == 1 ? m_model->name1() : m_model->name2();
            // Sides count from 1 and table columns from 0: side 2 sits in column 1.
            QToolButton* button = reusedCellButton(*m_table, int(i), side - 1);
            // setMenu() does not take ownership, so the menu of an earlier refresh would stay
            // alive as a child of the button. On a button without a menu this deletes null, which
            // does nothing.
            delete button->menu();
            button->setText(unionMapping::cellText(current));
            button->setAccessibleName(tr("%1 Column").arg(QString::fromStdString(frameName)));
            QFont font = button->font();
            font.setStrikeOut(marked);
            button->setFont(font);
            // Setting a style sheet replaces the previous one whole, so the focus rule is repeated
            // whether or not the row is red.
            button->setStyleSheet((marked ? QStringLiteral("QToolButton { color: red; }") : QString())
                + QStringLiteral(" QToolButton:focus { border: 1px solid palette(highlight); border-radius: 3px; }"));
            auto* menu = new QMenu(button);
            menu->addSection(tr("%1 Columns").arg(QString::fromStdString(frameName)));
            // The menu's handlers run after this loop is over, when a reference or index into the
            // rows may no longer fit; they carry the id by value instead.
            const Uuid id = row.id();
            for (const MergeFramesColumn& column : side == 1 ? m_model->columns1() : m_model->columns2()) {
                // An empty optional equals no name, so an unmatched side ticks none of these
                // entries and ticks NULL below instead.
                QAction* action = menu->addAction(
                    joinKeys::markedEntry(QString::fromStdString(column.name), current == column.name));
                connect(action, &QAction::triggered, m_model,
                    [this, id, side, name = column.name] { m_model->chooseColumn(id, side, name); });
            }
            menu->addSeparator();
            QAction* none = menu->addAction(joinKeys::markedEntry(QStringLiteral("NULL"), !current));
            connect(none, &QAction::triggered, m_model, [this, id, side] { m_model->chooseColumn(id, side, std::nullopt); });
            button->setMenu(menu);
        }
        const QString typeText = QString::fromStdString(row.finalType.description());
        auto* type = new QTableWidgetItem(typeText);
        // The subheadline font: a size below the column names.
        QFont font = m_table->font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        font.setStrikeOut(marked);
        type->setToolTip(typeText);
        type->setFont(font);
        type->setForeground(marked ? QBrush(Qt::red) : palette().brush(QPalette::PlaceholderText));
        // The table takes ownership of the new item and deletes the one it replaces.
        m_table->setItem(int(i), 2, type);
    }
    // The mapping's buttons are the table's stops, read row by row.
    chainCellButtons(*m_table, nullptr, m_removeUnmatched);
    m_spinner->setVisible(m_model->isBusy());
    m_union->setEnabled(m_model->canCreate());
    // An engine error wins over the pairing hint, and the hint waits until loading is over, since
    // before that there is nothing to pair.
    if (!m_model->error().isEmpty())
        m_message->setText(tr("The engine could not compute the mapping: %1").arg(m_model->error()));
    else if (m_model->isLoaded() && !m_model->canCreate())
        m_message->setText(tr("Pair at least one column of each frame to make a union."));
    else
        m_message->clear();
    // A hidden label takes no room in the layout, which leaves the space to the table.
    m_message->setVisible(!m_message->text().isEmpty());
}

} // namespace vorn
