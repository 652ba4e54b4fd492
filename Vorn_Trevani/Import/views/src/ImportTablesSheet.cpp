/*
 * Shows a modal-style dialog that lists groups of importable tables in a tree, with a detail pane
 * beside it and the import buttons below. An ImportTablesSheetModel owned by the dialog holds the
 * state: the picker and viewer pass user actions to it, and its signals drive what the widgets
 * show. The constructor builds the header, body and footer first and only then connects them,
 * because wireModel and updateButtons use widgets made by those steps. Loading starts with the
 * first show, and the dialog accepts itself once the model reports that the import has finished.
 */
#include "VornTrevani/ImportViews/ImportTablesSheet.h"

#include "VornTrevani/ImportViews/ImportTablesViewer.h"
#include "VornTrevani/ControlsViews/ServiceLogos.h"
#include "VornTrevani/ControlsViews/StatusSpinner.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The image field is the logo name handed to serviceLogo, so it stays untranslated, unlike the two
// texts shown to the user.
struct HeaderTexts {
    QString image;
    QString title;
    QString subtitle;
};

// The texts go through ImportTablesSheet::tr because a free function has no translation context of
// its own.
HeaderTexts headerTexts(ImportTablesItemSource source)
{
    switch (source) {
    case ImportTablesItemSource::Athena:
        return {QStringLiteral("Athena"), ImportTablesSheet::tr("Import from Amazon Athena"),
            ImportTablesSheet::tr("Select an Athena table to open from the list below")};
    case ImportTablesItemSource::BigQuery:
        return {QStringLiteral("BigQuery"), ImportTablesSheet::tr("Import from Google BigQuery"),
            ImportTablesSheet::tr("Select a BigQuery table to open from the list below")};
    // Excel shares its case with default, so a source without a case of its own gets the Excel
    // texts instead of an empty header.
    case ImportTablesItemSource::Excel:
    default:
        return {QStringLiteral("Excel"), ImportTablesSheet::tr("Import from Excel"),
            ImportTablesSheet::tr("Select one or more sheets to open")};
    }
}

// The values are indexes into m_detail and must follow the order in which buildBody adds the
// pages: the placeholder is 0, the viewer 1, the group page 2.
enum Page { nonePage, viewerPage, groupPage };

// A workbook's row names its sheets' group: its title semibold, in the
// secondary text colour; a sheet's row is plain.
class PickerRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class fills the option from the index first; font and colour changes made before
    // that call could be overwritten by it.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!index.data(ImportTablesTreeModel::isGroupRole).toBool())
            return;
        option->font.setWeight(QFont::DemiBold);
        // The option carries its metrics apart from its font, so they are rebuilt here; otherwise
        // the text would be measured at the normal weight but drawn semibold.
        option->fontMetrics = QFontMetrics(option->font);
        // A selected row is left alone so that it keeps the contrast of the selection colours.
        if (!(option->state & QStyle::State_Selected))
            option->palette.setColor(QPalette::Text, option->palette.color(QPalette::PlaceholderText));
    }
};

} // namespace

ImportTablesPicker::ImportTablesPicker(ImportTablesSheetModel& sheet, QWidget* parent)
    : QTreeView(parent)
    , m_sheet(sheet)
{
    setObjectName(QStringLiteral("ImportTablesPicker"));
    setAccessibleName(tr("Workbooks and sheets"));
    setHeaderHidden(true);
    // The tree works directly on the sheet model's tree. Setting it also creates the selection
    // model that wireModel connects to later, so it has to happen in this constructor.
    setModel(sheet.treeModel());
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets Qt measure one row and reuse its height for the others, which holds only as long as the
    // delegate gives group rows and sheet rows the same height.
    setUniformRowHeights(true);
    setItemDelegate(new PickerRowDelegate(this));
}

// A plain Space is handed to the sheet model, which acts on its own selection instead of on an
// index from the tree. It returns before the base class sees the key; Space with a modifier, and
// other keys, keep the tree's usual behaviour.
void ImportTablesPicker::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        m_sheet.toggleSelectedRow();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

ImportTablesSheet::ImportTablesSheet(
    Document& document, const ImportTablesItem& item, ImportTablesSheetModel::OpenInTabs openInTabs, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportTablesSheet"));
    setWindowTitle(tr("Import Tables"));
    // The model comes before the widgets because buildBody passes it to the picker, and it is
    // parented to the dialog, which deletes it.
    m_model = new ImportTablesSheetModel(document, item, std::move(openInTabs), this);

    QHBoxLayout* header = buildHeader(item.source);
    buildBody(document);
    QHBoxLayout* buttons = buildFooter();

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addLayout(header);
    layout->addWidget(m_body, 1);
    layout->addWidget(m_error);
    layout->addLayout(buttons);
    resize(800, 600);

    // Needs m_cancel, m_import, m_picker, m_viewer and m_groupSelect to exist. The updateButtons
    // call after it gives the import button its first title and state, before a signal has
    // arrived.
    wireModel();
    updateButtons();
}

QHBoxLayout* ImportTablesSheet::buildHeader(ImportTablesItemSource source)
{
    // Header: the source's image, title and subtitle.
    const HeaderTexts texts = headerTexts(source);
    auto* image = new QLabel(this);
    image->setPixmap(serviceLogo(texts.image, 40, 5, devicePixelRatioF()));
    image->setFixedSize(40, 40);
    auto* title = new QLabel(texts.title, this);
    QFont titleFont = title->font();
    // Works out at about 14.96 points.
    titleFont.setPointSizeF(15 * 0.75 * 1.33);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    auto* subtitle = new QLabel(texts.subtitle, this);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(title);
    titles->addWidget(subtitle);
    auto* header = new QHBoxLayout;
    header->addWidget(image);
    header->addLayout(titles);
    header->addStretch(1);
    return header;
}

// Page 0 of m_body is the spinner and page 1 the splitter; the loadingChanged handler switches
// between them by these numbers, so the order of the addWidget calls matters. The spinner page
// shows first, since a stacked widget makes its first page current.
void ImportTablesSheet::buildBody(Document& document)
{
    // Body: a progress indicator while loading, else the tree and the detail pane.
    m_body = new QStackedWidget(this);
    auto* loading = new QWidget(m_body);
    auto* loadingLayout = new QVBoxLayout(loading);
    auto* spinner = new StatusSpinner(32, loading);
    spinner->setObjectName(QStringLiteral("ImportTablesLoadingSpinner"));
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    loadingLayout->addStretch(1);
    m_body->addWidget(loading);

    auto* split = new QSplitter(Qt::Horizontal, m_body);
    split->setChildrenCollapsible(false);
    m_picker = new ImportTablesPicker(*m_model, split);
    m_picker->setMinimumWidth(200);
    m_detail = new QStackedWidget(split);
    auto* none = new QLabel(tr("Select a table"), m_detail);
    none->setAlignment(Qt::AlignCenter);
    none->setForegroundRole(QPalette::PlaceholderText);
    m_detail->addWidget(none);
    m_viewer = new ImportTablesViewer(document, m_detail);
    m_detail->addWidget(m_viewer);
    auto* group = new QWidget(m_detail);
    m_groupLabel = new QLabel(group);
    m_groupLabel->setObjectName(QStringLiteral("ImportTablesGroupLabel"));
    m_groupLabel->setForegroundRole(QPalette::PlaceholderText);
    // Rich text is needed for the bold title that updateDetail puts in, and is the reason that the
    // title is escaped there.
    m_groupLabel->setTextFormat(Qt::RichText);
    m_groupSelect = new QPushButton(group);
    m_groupSelect->setObjectName(QStringLiteral("ImportTablesGroupSelect"));
    m_groupSelect->setFlat(true);
    // Push buttons in a dialog are auto-default unless told otherwise, and would take over Enter
    // while they have the focus. This one and Cancel opt out so that Enter stays with the import
    // button.
    m_groupSelect->setAutoDefault(false);
    QPalette link = m_groupSelect->palette();
    link.setColor(QPalette::ButtonText, link.color(QPalette::Link));
    m_groupSelect->setPalette(link);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addStretch(1);
    groupLayout->addWidget(m_groupLabel, 0, Qt::AlignCenter);
    groupLayout->addWidget(m_groupSelect, 0, Qt::AlignCenter);
    groupLayout->addStretch(1);
    m_detail->addWidget(group);
    split->addWidget(m_picker);
    split->addWidget(m_detail);
    // Index 1 is the detail pane: it takes the extra width when the dialog grows, while the picker
    // keeps its size.
    split->setStretchFactor(1, 1);
    split->setSizes({220, 560});
    m_body->addWidget(split);
}

// The error line (hidden until an import fails) and the buttons under it.
QHBoxLayout* ImportTablesSheet::buildFooter()
{
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("ImportTablesError"));
    m_error->setWordWrap(true);
    QPalette red = m_error->palette();
    red.setColor(QPalette::WindowText, QColor(200, 30, 30));
    m_error->setPalette(red);
    m_error->hide();

    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setAutoDefault(false);
    m_import = new QPushButton(this);
    m_import->setObjectName(QStringLiteral("ImportTablesImport"));
    m_import->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_import);
    return buttons;
}

// Connects the widgets to the model in both directions. User actions go to the model, and the
// handlers of its signals read the new state back from it, so the widgets need no copy of their
// own.
void ImportTablesSheet::wireModel()
{
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_import, &QPushButton::clicked, this, [this] {
        // Clears the message of an earlier failed attempt before trying again.
        m_error->hide();
        m_model->importTables();
    });
    connect(m_model, &ImportTablesSheetModel::importStarted, this, &ImportTablesSheet::updateButtons);
    connect(m_model, &ImportTablesSheetModel::importFinished, this, [this] { accept(); });
    connect(m_model, &ImportTablesSheetModel::importFailed, this, [this](const QString& error) {
        m_error->setText(error);
        m_error->show();
        // The import button was refreshed when the import started, so it has to be refreshed again
        // for a retry.
        updateButtons();
    });
    connect(m_model, &ImportTablesSheetModel::loadingChanged, this, [this] {
        m_body->setCurrentIndex(m_model->isLoading() ? 0 : 1);
        // Loading may have brought new rows, which a tree view shows collapsed until it is told to
        // expand them.
        m_picker->expandAll();
        // The tree takes the keyboard once it is there, so Space works
        // without a click first.
        if (!m_model->isLoading())
            m_picker->setFocus(Qt::OtherFocusReason);
        updateButtons();
    });
    connect(m_model, &ImportTablesSheetModel::checksChanged, this, [this] {
        updateButtons();
        // Checks also change the text of the group button, so the detail pane is refreshed
        // together with the import button.
        updateDetail();
    });
    connect(m_model, &ImportTablesSheetModel::selectionChanged, this, [this] {
        // Setting the current index emits currentChanged before the call returns. Without this
        // flag the handler below would write the selection straight back into the model that is
        // just reporting it.
        m_syncingSelection = true;
        // With no selection, or one that the tree no longer has, the index is invalid and the
        // picker keeps its current row.
        const QModelIndex row = m_model->selection() ? m_model->treeModel()->indexOf(*m_model->selection()) : QModelIndex();
        if (row.isValid())
            m_picker->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
        m_syncingSelection = false;
        updateDetail();
    });
    // The tree's selection model stays the same across the model's resets.
    connect(m_picker->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // Only a move made in the tree itself, by mouse or keyboard, is passed on to the model.
        if (!m_syncingSelection)
            m_model->setSelection(m_model->treeModel()->idOf(current));
    });
    connect(m_viewer, &ImportTablesViewer::optionsChanged, this,
        [this](const Uuid& tableId, const std::optional<AnySourceOption>& options) {
            // The table is highlighted anew, its viewer hidden and shown in
            // one go: the option's box keeps the keyboard.
            const QPointer<QWidget> focused = focusWidget();
            m_model->applyTableOptions(tableId, options);
            if (focused && focused->isVisible())
                focused->setFocus(Qt::OtherFocusReason);
        });
    connect(m_groupSelect, &QPushButton::clicked, this, [this] {
        const GroupToImport* selected = m_model->selectedGroup();
        if (!selected)
            return;
        // The same test picks the button's text in updateDetail, so the two have to be changed
        // together.
        const bool allSelected = groupCheckboxState(*selected) == CheckboxState::on || selected->tables.empty();
        m_model->setAllSelected(*m_model->groupIndex(selected->id), allSelected);
    });
}

void ImportTablesSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The exchange returns the old value: false on the first show, so loading goes ahead, and true
    // on later ones, so hiding and showing the dialog again does not reload the groups.
    if (std::exchange(m_shownOnce, true))
        return;
    m_model->loadGroups();
    // Every workbook starts expanded, and the tree takes the keyboard, so
    // Space works without a click first.
    m_picker->expandAll();
    // Runs once control is back in the event loop, after the show event has been handled. With the
    // picker as context object, the call is dropped if the picker is gone by then.
    QTimer::singleShot(0, m_picker, [this] { m_picker->setFocus(Qt::OtherFocusReason); });
}

QString ImportTablesSheet::detailPage() const
{
    switch (m_detail->currentIndex()) {
    case viewerPage: return QStringLiteral("viewer");
    case groupPage: return QStringLiteral("group");
    default: return QStringLiteral("none");
    }
}

// A selected table wins over a selected group, and with neither the placeholder is shown. It runs
// on each check or selection change, often for the same table, and relies on
// ImportTablesViewer::setTable returning early for an equal one.
void ImportTablesSheet::updateDetail()
{
    if (const TableToImport* table = m_model->selectedTable()) {
        m_detail->setCurrentIndex(viewerPage);
        m_viewer->setTable(*table);
        return;
    }
    if (const GroupToImport* group = m_model->selectedGroup()) {
        m_detail->setCurrentIndex(groupPage);
        m_groupLabel->setText(
            tr("%1 tables inside <b>%2</b>").arg(group->tables.size()).arg(group->title.toHtmlEscaped()));
        // A group without tables counts as fully selected, so with 0 tables the button reads
        // "Deselect All".
        const bool allSelected = groupCheckboxState(*group) == CheckboxState::on || group->tables.empty();
        m_groupSelect->setText(allSelected ? tr("Deselect All") : tr("Select All"));
        return;
    }
    m_detail->setCurrentIndex(nonePage);
}

// Title and enabled state both come from the model, so this must be called after whatever may
// change them: checks, loading, and the start or failure of an import.
void ImportTablesSheet::updateButtons()
{
    m_import->setText(m_model->importButtonTitle());
    m_import->setEnabled(m_model->canImport());
}

} // namespace vorn
