/*
 * Previews one table to import, with a footer that shows its size and, for Excel sheets, the
 * reading options. An edit made in the footer's header box or in the options popover travels up as
 * optionsChanged, through the footer to the viewer, which adds the table's id. The viewer does not
 * apply it itself: the owner is expected to call setTable with the changed table, which restarts
 * the preview loader. Results come back through the loader's loadingChanged signal into
 * showPreview, the place where rows, size text and the floating notice are brought up to date.
 */
#include "VornTrevani/ImportViews/ImportTablesViewer.h"

#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/ControlsViews/StatusSpinner.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/TableGridViews/SimplePreviewTables.h"

#include <VornCore/Preview/MaterializedFrame.h>

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

const QColor warningYellow(230, 180, 0);

// Takes the font by value, so the caller's font keeps its size; the result is about 9.98 points.
QFont footnoteFont(QFont font)
{
    font.setPointSizeF(10 * 0.75 * 1.33);
    return font;
}

} // namespace

// --- The rows.

// --- The options popover.

ImportExcelTableOptions::ImportExcelTableOptions(QWidget* parent)
    : QFrame(parent, Qt::Popup)
{
    // The Popup window flag set above makes Qt close this frame on a click outside it, and
    // ImportTablesFooter watches for that.
    setObjectName(QStringLiteral("ImportExcelTableOptions"));
    setAccessibleName(tr("Sheet options"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(tr("Sheet options"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    // The position in this list is the box's identity: the click handler below and setOptions both
    // address m_boxes by index. Index 0 is the header option and index 5 the normalized names, so
    // reordering or adding a row means changing all three places.
    const std::vector<std::pair<QString, QString>> boxes{
        {tr("Header"), tr("Whether to treat the first row as containing the names of the resulting columns")},
        {tr("All Varchar"), tr("Whether to read all cells as containing `VARCHAR`s")},
        {tr("Ignore Errors"), tr("Whether to ignore errors and silently replace cells that can't be cast to the "
                                 "corresponding inferred column type with `NULL`'s")},
        {tr("Stop At Empty"), tr("Whether to stop reading the file when an empty row is encountered")},
        {tr("Empty As Varchar"), tr("Whether to treat empty cells as `VARCHAR` instead of `DOUBLE` when trying to "
                                    "automatically infer column types")},
        {tr("Normalize Names"), tr("Normalize column names")},
    };
    for (const auto& [label, help] : boxes) {
        auto* box = new QCheckBox(label, this);
        box->setToolTip(help);
        layout->addWidget(box);
        m_boxes.append(box);
        // Listens to clicked, which a call to setChecked does not emit. That is why setOptions can
        // fill the boxes without being taken for an edit by the user.
        connect(box, &QCheckBox::clicked, this, [this] {
            // Before the first setOptions there is nothing to edit, so a click sends nothing.
            if (!m_options)
                return;
            // Starts from a copy of the current options, so fields that have no box here keep
            // their values.
            ExcelSourceOption edited = *m_options;
            edited.header = m_boxes[0]->isChecked();
            edited.allVarchar = m_boxes[1]->isChecked();
            edited.ignoreErrors = m_boxes[2]->isChecked();
            edited.stopAtEmpty = m_boxes[3]->isChecked();
            edited.emptyAsVarchar = m_boxes[4]->isChecked();
            edited.normalizeNames = m_boxes[5]->isChecked();
            // Stored before the signal, so that a receiver reading options() already gets the
            // edited values.
            m_options = edited;
            emit optionsChanged(edited);
        });
    }
}

// Replaces the options without emitting optionsChanged, so callers can use it freely to mirror a
// change made elsewhere.
void ImportExcelTableOptions::setOptions(const ExcelSourceOption& options)
{
    m_options = options;
    // Same order as the boxes in the constructor. The loop reads one entry for each box, so a new
    // box needs an entry here as well.
    const bool values[] = {options.header, options.allVarchar, options.ignoreErrors, options.stopAtEmpty,
        options.emptyAsVarchar, options.normalizeNames};
    for (int i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setChecked(values[i]);
}

// --- The footer.

ImportTablesFooter::ImportTablesFooter(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ImportTablesFooter"));
    setFixedHeight(28);
    m_options = new QToolButton(this);
    m_options->setObjectName(QStringLiteral("SheetOptionsButton"));
    m_options->setAccessibleName(tr("Sheet options"));
    m_options->setToolTip(tr("Sheet options"));
    m_options->setAutoRaise(true);
    m_options->setCheckable(true);
    m_options->setIconSize(QSize(14, 14));
    m_header = new QCheckBox(tr("First row is the header"), this);
    m_header->setObjectName(QStringLiteral("SheetHeaderBox"));
    m_header->setToolTip(tr("Whether to treat the first row as containing the names of the resulting columns"));
    m_header->setFont(footnoteFont(m_header->font()));
    m_warning = new QLabel(this);
    m_warning->setPixmap(symbolPixmap(QStringLiteral("exclamationmark.triangle.fill"), QSize(12, 12), warningYellow,
        devicePixelRatioF()));
    m_warning->hide();
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("ImportTablesFooterText"));
    m_text->setFont(footnoteFont(m_text->font()));
    m_text->setForegroundRole(QPalette::PlaceholderText);
    m_popover = new ImportExcelTableOptions(this);
    // The footer has to see the popover's Hide event, since the popover can close without
    // setPopoverShown being called.
    m_popover->installEventFilter(this);
    m_popover->hide();

    auto* status = new QHBoxLayout;
    status->setSpacing(4);
    status->addWidget(m_warning);
    status->addWidget(m_text);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->addWidget(m_options);
    row->addWidget(m_header);
    row->addStretch(1);
    row->addLayout(status);
    row->addStretch(1);

    // A checkable button flips its state before it emits clicked, so checked is already the wanted
    // visibility.
    connect(m_options, &QToolButton::clicked, this, [this](bool checked) { setPopoverShown(checked); });
    connect(m_popover, &ImportExcelTableOptions::optionsChanged, this,
        [this](const ExcelSourceOption& options) { emit optionsChanged(AnySourceOption(options)); });
    // This box is a shortcut to the popover's header option. It edits the popover's copy, so the
    // other options go along unchanged in the signal.
    connect(m_header, &QCheckBox::clicked, this, [this](bool checked) {
        const std::optional<ExcelSourceOption>& current = m_popover->options();
        // Nothing is sent without Excel options or when the value is already the current one,
        // which saves a needless reload of the preview.
        if (!current || current->header == checked)
            return;
        ExcelSourceOption edited = *current;
        edited.header = checked;
        // The popover stays silent here, so the edit is announced once, by the emit below.
        m_popover->setOptions(edited);
        emit optionsChanged(AnySourceOption(edited));
    });
    updateButtonTint();
}

// The options controls belong to Excel sheets. For a table without source options, or with options
// of another kind, the pointer is null, both controls are hidden, and an open popover is closed
// because the button it hangs from is gone.
void ImportTablesFooter::setTable(const TableToImport& table)
{
    const ExcelSourceOption* excel = table.sourceOptions ? table.sourceOptions->excelOption() : nullptr;
    m_options->setVisible(excel != nullptr);
    m_header->setVisible(excel != nullptr);
    if (excel) {
        m_popover->setOptions(*excel);
        m_header->setChecked(excel->header);
    } else {
        setPopoverShown(false);
    }
}

void ImportTablesFooter::setText(const QString& text, bool noResults)
{
    m_text->setText(text);
    m_warning->setVisible(noResults);
}

bool ImportTablesFooter::isPopoverShown() const
{
    return m_popover->isVisible();
}

// Keeps popover, button state and icon colour in step, whether it is called from the button or
// from setTable.
void ImportTablesFooter::setPopoverShown(bool shown)
{
    if (shown) {
        // Sized before it is placed, as the position depends on the height.
        m_popover->adjustSize();
        // The popover opens above the button. With a height of 200 its top lies 204 pixels above
        // the button's top edge, which leaves a gap of 4.
        const QPoint below = m_options->mapToGlobal(QPoint(0, -m_popover->sizeHint().height() - 4));
        m_popover->move(below);
        m_popover->show();
    } else {
        m_popover->hide();
    }
    m_options->setChecked(shown);
    updateButtonTint();
}

// The icon is a pixmap in a fixed colour, so it has to be made again whenever the checked state
// changes.
void ImportTablesFooter::updateButtonTint()
{
    const QColor tint = m_options->isChecked() ? palette().color(QPalette::Highlight) : palette().color(QPalette::PlaceholderText);
    m_options->setIcon(symbolIcon(QStringLiteral("switch.2"), tint, QSize(14, 14)));
}

bool ImportTablesFooter::eventFilter(QObject* watched, QEvent* event)
{
    // The popover closed by a click elsewhere: the button follows.
    if (watched == m_popover && event->type() == QEvent::Hide) {
        m_options->setChecked(false);
        updateButtonTint();
    }
    // The event is only observed; passing it on lets the popover handle its own hiding.
    return QWidget::eventFilter(watched, event);
}

void ImportTablesFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
}

// --- The viewer.

ImportTablesViewer::ImportTablesViewer(Document& document, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ImportTablesViewer"));
    m_loader = new ImportTablePreviewLoader(document, this);
    m_model = new MaterializedFrameModel(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("ImportTablesPreview"));
    m_view->setAccessibleName(tr("Sheet preview"));
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    // The preview is read, not walked cell by cell: Tab goes on to the buttons.
    m_view->setTabKeyNavigation(false);
    m_view->verticalHeader()->setDefaultSectionSize(22);
    m_view->horizontalHeader()->setDefaultSectionSize(120);
    m_footer = new ImportTablesFooter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);

    // The notice is in no layout: it is a child that floats over the table and is positioned by
    // placeOverlay.
    m_overlay = new QWidget(this);
    m_overlay->setObjectName(QStringLiteral("ImportTablesNotice"));
    // Also kept out of the notice's layout, because it has to fill the whole notice behind the
    // spinner, icon and text.
    m_overlayMaterial = new BlurView(m_overlay);
    auto* spinner = new StatusSpinner(16, m_overlay);
    spinner->setObjectName(QStringLiteral("ImportTablesSpinner"));
    m_overlayIcon = new QLabel(m_overlay);
    m_overlayIcon->setPixmap(symbolPixmap(QStringLiteral("exclamationmark.triangle.fill"), QSize(14, 14), warningYellow,
        devicePixelRatioF()));
    m_overlayText = new QLabel(m_overlay);
    m_overlayText->setForegroundRole(QPalette::PlaceholderText);
    auto* notice = new QHBoxLayout(m_overlay);
    notice->setContentsMargins(10, 10, 10, 10);
    notice->addWidget(spinner);
    notice->addWidget(m_overlayIcon);
    notice->addWidget(m_overlayText);

    connect(m_loader, &ImportTablePreviewLoader::loadingChanged, this, &ImportTablesViewer::showPreview);
    connect(m_footer, &ImportTablesFooter::optionsChanged, this, [this](const std::optional<AnySourceOption>& options) {
        // Until a table has been set there is no id to report an edit for.
        if (m_table)
            emit optionsChanged(m_table->id, options);
    });
    // Gives the footer and the notice a defined state before the first table arrives.
    showPreview();
}

// An equal table returns early, so repeated calls neither empty the rows nor read the source
// again. A table that differs in what its comparison covers is loaded anew.
void ImportTablesViewer::setTable(const TableToImport& table)
{
    if (m_table == table)
        return;
    m_table = table;
    m_footer->setTable(table);
    // The rows shown go at once: they are the previous table's.
    m_model->setFrame(nullptr);
    m_loader->load(table);
    // Called directly as well, so the view is right even if load does not change the loading
    // state.
    showPreview();
}

// Derives everything shown from the loader's state, so it can be called at any time and more than
// once. While loading, the row model is not touched, and setTable has already emptied it.
void ImportTablesViewer::showPreview()
{
    const bool loading = m_loader->isLoading();
    const TablePreview& preview = m_loader->preview();
    // The row count is the smaller of the frame's rows and the preview limit: 1000 rows with a
    // limit of 200 show 200. Without a frame the count is 0. The minimum is taken in 64 bits
    // before narrowing to int.
    if (!loading)
        m_model->setFrame(preview.preview,
            int(std::min<int64_t>(preview.preview ? preview.preview->nRows() : 0, importPreviewRowsShown(preview))));
    // The rows and the bar stay while the sheet is read (the rows emptied,
    // the header box keeping its focus); the size text waits for the read.
    m_footer->setText(loading ? QString() : importPreviewFooterText(preview), !loading && !preview.preview);
    const std::optional<QString> notice = importPreviewOverlayText(preview, loading);
    m_overlay->setVisible(notice.has_value());
    if (notice) {
        // Found by the object name given in the constructor; the two strings must match, since the
        // result is used without a null check. Spinner and warning icon take turns: one while
        // loading, the other afterwards.
        m_overlay->findChild<StatusSpinner*>(QStringLiteral("ImportTablesSpinner"))->setVisible(loading);
        m_overlayIcon->setVisible(!loading);
        m_overlayText->setText(*notice);
        // Comes after the text and the icons are set, because the notice's size follows from them.
        placeOverlay();
        m_overlay->raise();
    }
}

void ImportTablesViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeOverlay();
}

// Centres the notice at its preferred size: in a viewer 600 wide, a notice of 200 starts at x 200.
// It runs on each resize and each time a notice is shown.
void ImportTablesViewer::placeOverlay()
{
    m_overlay->adjustSize();
    const QSize size = m_overlay->sizeHint();
    m_overlay->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    // The material is placed in the notice's own coordinates and then lowered beneath its
    // siblings, so it does not cover the text.
    m_overlayMaterial->setGeometry(m_overlay->rect());
    m_overlayMaterial->lower();
    // The material's rounded corners (7).
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(m_overlay->rect()), 7, 7);
    // A mask does not scale with its widget, so it is built again for each new size.
    m_overlay->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
}

} // namespace vorn
