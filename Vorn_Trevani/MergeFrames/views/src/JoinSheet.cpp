/*
 * Builds the dialog and keeps it in step with its model. A user's choice goes to the model, whose
 * changed signal runs refresh(), and refresh() rewrites the table, the buttons, the type menu and
 * the diagram from the model's state. Adding and removing a key wrap the model call in an
 * animation, and they count on refresh() having run by the time that call returns.
 */
#include "VornTrevani/MergeFramesViews/JoinSheet.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/MergeFrames/JoinKeys.h"
#include "VornTrevani/MergeFramesViews/CellMenuButton.h"
#include "VornTrevani/MergeFramesViews/JoinTypePicker.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

JoinSheet::JoinSheet(Document& document, const JoinItem& request, QWidget* parent)
    : QDialog(parent)
    , m_model(new JoinSheetModel(document, request, this))
{
    setObjectName(QStringLiteral("JoinSheet"));
    build(tr("Configure Join"));
    // Comes after build(), because loading fills the table and the controls that build() creates.
    load();
}

JoinSheet::JoinSheet(Document& document, const InsertColumnsItem& request, QWidget* parent)
    : QDialog(parent)
    , m_model(new JoinSheetModel(document, request, this))
{
    setObjectName(QStringLiteral("InsertColumnsSheet"));
    build(tr("Configure Incoming Columns"));
    load();
}

void JoinSheet::build(const QString& title)
{
    setWindowTitle(title);
    // 450 for the content plus a margin of 12 on both sides, so 474 by 474.
    setFixedSize(450 + 2 * 12, 450 + 2 * 12);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(20);

    auto* heading = new QLabel(title, this);
    QFont font = heading->font();
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    layout->addWidget(heading);

    auto* keys = new QVBoxLayout;
    keys->setSpacing(2);
    keys->addWidget(new QLabel(tr("On"), this));
    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName(QStringLiteral("JoinKeyTable"));
    m_table->setAccessibleName(tr("Join Keys"));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // The two column names share equally what the fixed 40-pixel comparator column leaves over.
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_table->setColumnWidth(1, 40);
    m_table->setMaximumHeight(120);
    keys->addWidget(m_table);
    auto* buttons = new QHBoxLayout;
    m_add = new QToolButton(this);
    m_add->setIcon(symbolIcon(QStringLiteral("plus"), palette().color(QPalette::ButtonText)));
    m_add->setAutoRaise(true);
    m_add->setAccessibleName(tr("Add Key"));
    m_add->setToolTip(tr("Add Key"));
    m_remove = new QToolButton(this);
    m_remove->setIcon(symbolIcon(QStringLiteral("minus"), palette().color(QPalette::ButtonText)));
    m_remove->setAutoRaise(true);
    m_remove->setAccessibleName(tr("Remove Key"));
    m_remove->setToolTip(tr("Remove Key"));
    buttons->addSpacing(10);
    buttons->addWidget(m_add);
    buttons->addSpacing(5);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    keys->addLayout(buttons);
    layout->addLayout(keys);

    auto* kind = new QVBoxLayout;
    kind->setSpacing(20);
    auto* typeRow = new QHBoxLayout;
    auto* typeLabel = new QLabel(tr("Type"), this);
    m_type = new QComboBox(this);
    m_type->setAccessibleName(tr("Type"));
    typeLabel->setBuddy(m_type);
    // Each entry carries its type as data, so the menu's order need not follow the enum's values:
    // the choice is read back with itemData() and found again with findData().
    for (const FrameJoinType type : joinKeys::pickerOrder)
        m_type->addItem(joinKeys::joinTypeTitle(type), int(type));
    typeRow->addStretch();
    typeRow->addWidget(typeLabel);
    typeRow->addWidget(m_type);
    typeRow->addStretch();
    kind->addLayout(typeRow);
    m_diagram = new JoinTypePicker(this);
    kind->addWidget(m_diagram, 0, Qt::AlignHCenter);
    layout->addLayout(kind);
    layout->addStretch();

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* cancel = new QPushButton(tr("Cancel"), this);
    m_join = new QPushButton(tr("Join"), this);
    m_join->setObjectName(QStringLiteral("JoinButton"));
    m_join->setDefault(true);
    actions->addWidget(cancel);
    actions->addWidget(m_join);
    layout->addLayout(actions);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_join, &QPushButton::clicked, this, [this] {
        // The button's enabled state dates from the last refresh(), so the model is asked again at
        // the moment of the click.
        if (!m_model->canConfirm())
            return;
        // Confirming comes first, so whatever reacts to the dialog being accepted runs after the
        // model has done its part.
        m_model->confirm();
        accept();
    });
    connect(m_add, &QToolButton::clicked, this, &JoinSheet::addKey);
    connect(m_remove, &QToolButton::clicked, this, &JoinSheet::removeSelectedKey);
    // Remembers the selected key by id rather than by row, because row numbers shift when an
    // earlier key goes. An empty selection leaves the remembered id alone.
    connect(m_table, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetItem*> items = m_table->selectedItems();
        if (!items.isEmpty()) {
            const int row = items.front()->row();
            // The model changes first and the table is resized afterwards, so for a moment a table
            // row may have no key behind it.
            if (row >= 0 && size_t(row) < m_model->keys().size())
                m_selected = m_model->keys()[size_t(row)].id();
        }
        m_remove->setEnabled(m_selected.has_value());
    });
    // activated is emitted for a user's choice and not for setCurrentIndex(), so refresh() can set
    // the menu without calling back into the model.
    connect(m_type, &QComboBox::activated, this,
        [this](int index) { m_model->setJoinType(FrameJoinType(m_type->itemData(index).toInt())); });
    // The diagram reports straight to the model; the type menu then catches up through refresh().
    connect(m_diagram, &JoinTypePicker::joinTypeChosen, m_model, &JoinSheetModel::setJoinType);
    connect(m_model, &JoinSheetModel::changed, this, &JoinSheet::refresh);
}

namespace {

// How long a key row takes to come or go.
constexpr int rowAnimationMs = 200;

// A picture drawn at an opacity, taking no clicks: painted by itself, so a
// grab of the sheet still works while it is up.
class FadingPicture final : public QWidget {
public:
    FadingPicture(QPixmap picture, QWidget* parent)
        : QWidget(parent)
        , m_picture(std::move(picture))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setOpacity(double opacity)
    {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        // Drawn at full size from the top left corner, so a shrinking widget cuts the picture off
        // from below instead of squeezing it.
        painter.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
    double m_opacity = 1;
};

} // namespace

// Compares the row count around the model call and animates only if a row really appeared. The
// last row is the one that grows, which relies on a new key being put at the end.
void JoinSheet::addKey()
{
    const int before = m_table->rowCount();
    m_model->addKey();
    if (m_table->rowCount() > before)
        growRow(m_table->rowCount() - 1);
}

// Finds the remembered key, takes a picture of its row, removes the key and then fades the
// picture. The picture has to come first, since the removal refills the table's cells. An id that
// is no longer among the keys ends the call without a change.
void JoinSheet::removeSelectedKey()
{
    if (!m_selected)
        return;
    const auto& keys = m_model->keys();
    const auto found = std::find_if(keys.begin(), keys.end(), [&](const FrameJoinComparison& key) { return key.id() == *m_selected; });
    if (found == keys.end())
        return;
    const int row = int(found - keys.begin());
    // In viewport coordinates: with rows 30 high and no scrolling, the third row starts at 60.
    const QRect shown(0, m_table->rowViewportPosition(row), m_table->viewport()->width(), m_table->rowHeight(row));
    // Through the table: its viewport paints only as part of the view. A row
    // still growing in, or scrolled away, has no picture to fade.
    const bool visible = !shown.isEmpty() && m_table->viewport()->rect().intersects(shown);
    // grab() expects the table's own coordinates, so the rectangle is shifted by the header and
    // frame that lie outside the viewport.
    const QPixmap picture = visible
        ? m_table->grab(QRect(m_table->viewport()->mapTo(m_table, shown.topLeft()), shown.size()))
        : QPixmap();
    m_model->removeKey(*m_selected);
    fadeOutRow(picture, shown.top());
}

// Runs the row's height from 0 to the header's default; the easing passes the middle at half time,
// so a 30-pixel row is 15 high after 100 ms.
void JoinSheet::growRow(int row)
{
    const int height = m_table->verticalHeader()->defaultSectionSize();
    auto* grow = new QVariantAnimation(m_table);
    grow->setDuration(rowAnimationMs);
    grow->setEasingCurve(QEasingCurve::InOutQuad);
    grow->setStartValue(0);
    grow->setEndValue(height);
    connect(grow, &QVariantAnimation::valueChanged, m_table, [this, row](const QVariant& value) {
        // Keys can be removed while the animation runs, and the row may be gone by then.
        if (row < m_table->rowCount())
            m_table->setRowHeight(row, value.toInt());
    });
    // Collapses the row at once, without waiting for the animation's first valueChanged.
    m_table->setRowHeight(row, 0);
    grow->start(QAbstractAnimation::DeleteWhenStopped);
}

void JoinSheet::fadeOutRow(const QPixmap& picture, int top)
{
    if (picture.isNull())
        return;
    // A child of the viewport, so `top` needs no conversion and the picture is clipped to the
    // table's visible area.
    auto* ghost = new FadingPicture(picture, m_table->viewport());
    ghost->setObjectName(QStringLiteral("RemovedKeyRow"));
    // On a display with a scale of 2 the picture holds twice the pixels each way: 900 by 60
    // becomes a widget of 450 by 30.
    const QSize size = picture.deviceIndependentSize().toSize();
    ghost->setGeometry(0, top, size.width(), size.height());
    ghost->show();
    auto* fade = new QVariantAnimation(ghost);
    fade->setDuration(rowAnimationMs);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    // It fades as it folds up to nothing.
    connect(fade, &QVariantAnimation::valueChanged, ghost, [ghost, size](const QVariant& value) {
        ghost->setOpacity(value.toDouble());
        // At 0.5 a 30-pixel picture is half opaque and 15 high, while its width stays.
        ghost->resize(size.width(), int(size.height() * value.toDouble()));
    });
    // The animation is the picture's child and goes with it. Deletion is deferred because the
    // animation is still emitting its signal at this point.
    connect(fade, &QAbstractAnimation::finished, ghost, &QObject::deleteLater);
    fade->start();
}

void JoinSheet::load()
{
    // Runs within the constructor, before the dialog can be shown, which is why a failed load is
    // answered through a zero timer and not by rejecting directly.
    m_loadResult = m_model->load();
    if (m_loadResult != JoinSheetModel::LoadResult::loaded) {
        // Nothing to show: the sheet closes as soon as it is up.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    m_table->setHorizontalHeaderLabels({QString::fromStdString(m_model->name1()), tr("Op."),
        QString::fromStdString(m_model->name2())});
    refresh();
}

std::optional<Uuid> JoinSheet::selectedKey() const
{
    return m_selected;
}

// Null when the cell does not exist or holds no tool button.
QToolButton* JoinSheet::cellButton(int row, int column) const
{
    return qobject_cast<QToolButton*>(m_table->cellWidget(row, column));
}

// Fills the button for one part of a key: column 0 offers frame 1's columns, column 1 the
// comparators and column 2 frame 2's columns. The button's text shows the current choice.
void JoinSheet::fillCellMenu(QToolButton& button, const FrameJoinComparison& key, int column)
{
    delete button.menu();
    auto* menu = new QMenu(&button);
    // The actions keep the id, since `key` refers into the model's list and that list may change
    // before an entry is chosen.
    const Uuid id = key.id();
    if (column == 1) {
        menu->addSection(tr("Operators"));
        for (const JoinComparator comparator : allJoinComparators) {
            QAction* action = menu->addAction(
                joinKeys::markedEntry(joinKeys::comparatorTitle(comparator), comparator == key.comparator()));
            connect(action, &QAction::triggered, m_model, [this, id, comparator] { m_model->setComparator(id, comparator); });
        }
        button.setText(joinKeys::comparatorSymbol(key.comparator()));
        button.setAccessibleName(tr("Comparator"));
    } else {
        const int side = column == 0 ? 1 : 2;
        const std::string& current = side == 1 ? key.column1() : key.column2();
        const std::string& frameName = side == 1 ? m_model->name1() : m_model->name2();
        menu->addSection(tr("%1 Columns").arg(QString::fromStdString(frameName)));
        for (const MergeFramesColumn& offered : side == 1 ? m_model->columns1() : m_model->columns2()) {
            QAction* action = menu->addAction(
                joinKeys::markedEntry(QString::fromStdString(offered.name), offered.name == current));
            // The name is captured by value, because `offered` ends with its turn of the loop.
            connect(action, &QAction::triggered, m_model,
                [this, id, side, name = offered.name] { m_model->setColumn(id, side, name); });
        }
        button.setText(QString::fromStdString(current));
        button.setAccessibleName(tr("%1 Column").arg(QString::fromStdString(frameName)));
    }
    button.setMenu(menu);
}

void JoinSheet::refresh()
{
    const auto& keys = m_model->keys();
    // Shrinking drops rows from the end, whichever key was removed, and the loop refills the rest
    // by position: when B leaves A, B, C, the third row goes and the second now shows C.
    m_table->setRowCount(int(keys.size()));
    for (size_t row = 0; row < keys.size(); ++row)
        for (int column = 0; column < 3; ++column) {
            if (!m_table->item(int(row), column))
                m_table->setItem(int(row), column, new QTableWidgetItem);
            QToolButton& button = *reusedCellButton(*m_table, int(row), column);
            button.setStyleSheet(QStringLiteral("QToolButton:focus { border: 1px solid palette(highlight); border-radius: 3px; }"));
            fillCellMenu(button, keys[row], column);
        }
    // The table (arrows choose the key "−" removes), then its keys' buttons
    // row by row, then "+".
    chainCellButtons(*m_table, m_table, m_add);
    // A removed key leaves the selection as it was: "−" stays enabled.
    m_remove->setEnabled(m_selected.has_value());
    m_join->setEnabled(m_model->canConfirm());
    const int index = m_type->findData(int(m_model->joinType()));
    // findData() gives -1 for a type the menu does not list, and the menu then keeps its entry.
    if (index >= 0)
        m_type->setCurrentIndex(index);
    m_diagram->setJoinType(m_model->joinType());
}

} // namespace vorn
