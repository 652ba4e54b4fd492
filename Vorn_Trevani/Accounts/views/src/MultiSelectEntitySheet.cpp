/*
 * Shows a window-modal checklist of entities and reports the ticked ones when the user saves. The
 * ticks live in the model: a click on a row writes its check state there through the delegate, and
 * Save reads them back with savedSelection. Cancel closes without a signal, and the optional
 * Refetch emits its own signal and closes without reporting the ticks.
 */
#include "VornTrevani/AccountsViews/MultiSelectEntitySheet.h"

#include "VornTrevani/AccountsViews/AccountStatusLook.h"
#include "VornTrevani/AccountsViews/FixedRowHeightDelegate.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// A click anywhere on a row toggles its box (not only on the box).
class CheckRowDelegate final : public FixedRowHeightDelegate {
public:
    using FixedRowHeightDelegate::FixedRowHeightDelegate;

    // The result tells the view whether the event was used up. The box changes on release and not
    // on press, so one click makes one change.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return option.rect.contains(static_cast<QMouseEvent*>(event)->position().toPoint());
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A release with another button, or after the pointer has left the row, changes
            // nothing.
            if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
                return false;
            // Whatever is not Checked becomes Checked, so a partly checked state would turn into a
            // full tick.
            const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        }
        default:
            return FixedRowHeightDelegate::editorEvent(event, model, option, index);
        }
    }
};

} // namespace

MultiSelectEntitySheet::MultiSelectEntitySheet(const QString& title, const QString& subtitle,
    std::vector<SelectableEntity> entities, QSet<QString> selectedIds, bool allowsRefetch, QWidget* parent)
    : QDialog(parent)
    , m_model(new MultiSelectEntityModel(std::move(entities), std::move(selectedIds), this))
    , m_list(new QListView(this))
    , m_save(new QPushButton(tr("Save"), this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
{
    setObjectName(QStringLiteral("multiSelectEntitySheet"));
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setFixedWidth(460);

    auto* titleLabel = new QLabel(title, this);
    QFont titleFont = titleLabel->font();
    // Scaled from the font in use: at 13 points the title gets 15.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 15.0 / 13.0);
    titleFont.setWeight(QFont::DemiBold);
    titleLabel->setFont(titleFont);
    auto* subtitleLabel = new QLabel(subtitle, this);
    subtitleLabel->setWordWrap(true);
    useSmallFont(*subtitleLabel);
    useSecondaryText(*subtitleLabel);

    m_list->setModel(m_model);
    m_list->setItemDelegate(new CheckRowDelegate(m_list));
    // The ticks are the selection here, so the list keeps no highlighted rows that could be taken
    // for chosen ones.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setAccessibleName(title);
    m_list->setFixedHeight(260);
    // Lets the view measure one row for all, which holds while the delegate gives every row the
    // same height.
    m_list->setUniformItemSizes(true);

    m_save->setObjectName(QStringLiteral("save"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_save->setDefault(true);
    // Without this, Cancel would take the default from Save as soon as it had the focus.
    m_cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // m_refetch is created in this branch alone, so code that uses the button has to allow for
    // null.
    if (allowsRefetch) {
        m_refetch = new QPushButton(tr("Refetch"), this);
        m_refetch->setObjectName(QStringLiteral("refetch"));
        m_refetch->setAutoDefault(false);
        buttons->addWidget(m_refetch);
        connect(m_refetch, &QPushButton::clicked, this, [this] {
            emit refetchRequested();
            accept();
        });
    }
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    column->addWidget(titleLabel);
    column->addSpacing(4);
    column->addWidget(subtitleLabel);
    column->addSpacing(12);
    column->addWidget(m_list);
    column->addSpacing(14);
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] {
        // Emitted before accept, so receivers get the selection while the sheet is still open.
        emit selectionSaved(m_model->savedSelection());
        accept();
    });
}

} // namespace vorn
