/*
 * Runs one dialog through searching, success and failure, with an ImportDiscoveryController
 * holding the state. The first show starts the controller; its stepApplied signal refreshes only
 * the progress texts, while stateChanged redraws the sheet, moves the window to the new size and,
 * on success, bounces the icon. The sheet keeps no copy of the state: drawing, sizing and the
 * primary button each ask the controller again, so they agree about which face is shown. On
 * success the settings found go to a table whose cells are wrapping labels, so the row heights are
 * worked out here from the column widths.
 */
#include "VornTrevani/ImportViews/ImportDiscoverySheet.h"

#include "VornTrevani/ControlsViews/DisclosureDetailView.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Document/Document.h"

#include <VornCore/Errors/LocalizedString.h>

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QApplication>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace vorn {

namespace {

// The two factors nearly cancel (0.75 × 1.33 = 0.9975), so 18 gives a font of about 17.96 points.
// The colour is taken from the palette through the role, so a caller recolours a label by changing
// that role in the label's own palette.
QLabel* wrappingLabel(double points, QFont::Weight weight, QPalette::ColorRole role, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(points * 0.75 * 1.33);
    font.setWeight(weight);
    label->setFont(font);
    label->setForegroundRole(role);
    return label;
}

// The widgets become children of the new box, which then owns them, so showing or hiding the box
// does the same to its whole group. The list's order is the layout's order, and callers may
// address an item by that index.
QWidget* stackOf(std::initializer_list<QWidget*> widgets, int spacing, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* widget : widgets) {
        widget->setParent(box);
        layout->addWidget(widget);
    }
    return box;
}

const QColor successGreen(52, 168, 83);
const QColor bannerOrange(230, 126, 0);
constexpr int iconSide = 22;

// The success mark: a white check on a filled green circle, drawn at
// `scale` of its size (the bounce) in the middle of the icon's square.
QPixmap successIcon(qreal scale, qreal dpr)
{
    // The pixmap is measured in device pixels and the drawing in logical points: at a ratio of 2
    // it holds 44 × 44 pixels, while the painter still works in a 22-point square.
    QPixmap icon(QSize(iconSide, iconSide) * dpr);
    icon.setDevicePixelRatio(dpr);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(iconSide / 2.0, iconSide / 2.0);
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(successGreen);
    // The radius leaves room for the bounce: at the peak scale of 1.2 it is 10.8, just inside the
    // 11 points from the middle to the edge.
    painter.drawEllipse(QPointF(0, 0), 9.0, 9.0);
    QPainterPath check;
    check.moveTo(-4.2, 0.3);
    check.lineTo(-1.2, 3.3);
    check.lineTo(4.4, -2.9);
    painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(check);
    return icon;
}

// The cells' texts are labels over the rows: the rows draw only their
// alternating backgrounds and the hairline under each row.
class OptionRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        // initStyleOption has just filled in the model's text; left there, it would be painted
        // underneath the label that shows the same text.
        background.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
        // The pen is changed only between save and restore, so the line's colour doesn't carry
        // over into whatever the view paints next with the same painter.
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};

QLabel* optionCell(const QString& setting, const QString& text, int column, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Setting names and values are shown literally; with automatic detection, a text that looks
    // like markup would be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    // Selectable to copy a value; the keyboard walks past the cells.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // (which would let the table hand it the keyboard as its cell turns current)
    label->setFocusPolicy(Qt::NoFocus);
    // Named with its row's setting, so "3" is read as "Columns found: 3".
    label->setAccessibleName(column == ImportDiscoveredOptionsModel::settingColumn ? text : setting + QStringLiteral(": ") + text);
    // These margins count in the label's heightForWidth, so the row heights include them: a column
    // 140 wide leaves 124 for the text.
    label->setContentsMargins(8, 6, 8, 6);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = column == ImportDiscoveredOptionsModel::valueColumn
        ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
        : label->font();
    font.setPixelSize(12);
    if (column == ImportDiscoveredOptionsModel::settingColumn)
        font.setWeight(QFont::DemiBold);
    label->setFont(font);
    if (column == ImportDiscoveredOptionsModel::detailColumn)
        label->setForegroundRole(QPalette::PlaceholderText);
    // Lets the alternating row colour painted by the delegate show through the label.
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

} // namespace

ImportDiscoveredOptionsTableView::ImportDiscoveredOptionsTableView(QWidget* parent)
    : QWidget(parent)
{
    // The style sheet below selects by this name, which keeps the border off the child widgets;
    // the two strings must stay the same.
    setObjectName(QStringLiteral("ImportDiscoveredOptionsTable"));
    m_model = new ImportDiscoveredOptionsModel(this);
    m_table = new QTableView(this);
    m_table->setAccessibleName(tr("Import settings found"));
    m_table->setModel(m_model);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One stop: Tab from cell to cell would hand the keyboard to each
    // cell's label, which shows no focus, and never reach the buttons.
    m_table->setTabKeyNavigation(false);
    m_table->setAlternatingRowColors(true);
    m_table->setShowGrid(false);
    m_table->setItemDelegate(new OptionRowDelegate(m_table));
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setWordWrap(true);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->verticalHeader()->hide();
    QHeaderView* header = m_table->horizontalHeader();
    header->setMinimumSectionSize(60);
    header->resizeSection(ImportDiscoveredOptionsModel::settingColumn, 140);
    header->resizeSection(ImportDiscoveredOptionsModel::valueColumn, 150);
    header->setStretchLastSection(true);
    // Fixed stops the user from dragging row heights but still allows setRowHeight, which
    // fitRowHeights depends on.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A new column width wraps the texts differently, so the heights are measured again. Connected
    // after the initial widths are set, since there are no rows to measure before that.
    connect(header, &QHeaderView::sectionResized, this, &ImportDiscoveredOptionsTableView::fitRowHeights);
    // A rounded hairline border around the table.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#ImportDiscoveredOptionsTable { border: 1px solid palette(mid); border-radius: 6px; }"));
    auto* layout = new QVBoxLayout(this);
    // One pixel on each side keeps the table from covering the border.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_table);
}

// Null when the cell has no widget or the widget is not a label; fitRowHeights skips such cells.
QLabel* ImportDiscoveredOptionsTableView::cellLabel(int row, int column) const
{
    return qobject_cast<QLabel*>(m_table->indexWidget(m_model->index(row, column)));
}

// The model has to be filled first, because the labels are attached to its indexes. The labels
// hold copies of the text, so a later change in the model would not reach them without passing
// through here again.
void ImportDiscoveredOptionsTableView::setRows(std::vector<ImportOptionRow> rows)
{
    m_model->setRows(std::move(rows));
    for (int row = 0; row < m_model->rowCount(); ++row)
        for (int column = 0; column < m_model->columnCount(); ++column) {
            const QModelIndex cell = m_model->index(row, column);
            const QString setting = m_model->index(row, ImportDiscoveredOptionsModel::settingColumn).data().toString();
            // The table takes ownership of the label, and setting another widget on the same index
            // replaces the earlier one.
            m_table->setIndexWidget(cell, optionCell(setting, cell.data().toString(), column, m_table->viewport()));
        }
    // Called directly because new rows need not change any column width, and then sectionResized
    // would not fire.
    fitRowHeights();
}

// A row gets the height of its tallest label at the present column widths: labels needing 27, 42
// and 57 make the row 57 high.
void ImportDiscoveredOptionsTableView::fitRowHeights()
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        int height = 0;
        for (int column = 0; column < m_model->columnCount(); ++column)
            if (QLabel* label = cellLabel(row, column))
                height = std::max(height, label->heightForWidth(m_table->columnWidth(column)));
        m_table->setRowHeight(row, height);
    }
}

ImportDiscoverySheet::ImportDiscoverySheet(
    Document& document, DataFrame* frame, const QString& path, Reporter reporter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_document(&document)
    , m_path(path)
    , m_reporter(std::move(reporter))
{
    setObjectName(QStringLiteral("ImportDiscoverySheet"));
    setWindowTitle(tr("Import Settings"));
    setMinimumSize(460, 200);
    // Made before any widget is filled, since renderState and contentSizeForState read its state
    // at the end of this constructor.
    m_controller = new ImportDiscoveryController(path, frame, &document, this);

    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("ImportDiscoveryIcon"));
    m_icon->setFixedSize(iconSide, iconSide);
    m_icon->setAlignment(Qt::AlignCenter);
    m_resize = new QPropertyAnimation(this, "geometry", this);
    m_resize->setDuration(200);
    m_resize->setEasingCurve(QEasingCurve::OutCubic);
    m_bounce = new QVariantAnimation(this);
    m_bounce->setDuration(450);
    m_bounce->setStartValue(0.0);
    m_bounce->setEndValue(1.0);
    // The progress runs from 0 to 1 and the sine turns it into a rise and fall: scale 1.0 at the
    // start, 1.2 halfway, and 1.0 again at the end, so the last frame matches the resting icon.
    connect(m_bounce, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // Up by a fifth and back, once.
        m_icon->setPixmap(successIcon(1.0 + 0.2 * std::sin(std::numbers::pi * value.toDouble()), devicePixelRatioF()));
    });
    m_title = wrappingLabel(18, QFont::DemiBold, QPalette::WindowText, this);
    m_title->setObjectName(QStringLiteral("ImportDiscoveryTitle"));
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(m_icon, 0, Qt::AlignVCenter);
    header->addWidget(m_title, 1);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ImportDiscoveryProgress"));
    m_progress->setAccessibleName(tr("Discovery progress"));
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_phase = wrappingLabel(13, QFont::Medium, QPalette::WindowText, this);
    m_phase->setObjectName(QStringLiteral("ImportDiscoveryPhase"));
    m_detail = wrappingLabel(11, QFont::Normal, QPalette::PlaceholderText, this);
    m_detail->setObjectName(QStringLiteral("ImportDiscoveryDetail"));
    // The fixed-pitch font replaces the one wrappingLabel set, so the size has to be given again.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(11 * 0.75 * 1.33);
    m_detail->setFont(mono);
    m_progressBox = stackOf({m_progress, m_phase, m_detail}, 10, this);

    m_lenient = wrappingLabel(12, QFont::Medium, QPalette::WindowText, this);
    // Works because the label was made with the WindowText role; another role would leave the new
    // colour unused.
    QPalette orange = m_lenient->palette();
    orange.setColor(QPalette::WindowText, bannerOrange);
    m_lenient->setPalette(orange);
    m_lenient->setText(tr("Some rows couldn't be parsed and will be skipped during import."));
    m_summary = wrappingLabel(12, QFont::Normal, QPalette::PlaceholderText, this);
    m_summary->setText(tr("These settings let Vorn Trevani read your file. Review them, then import."));
    m_options = new ImportDiscoveredOptionsTableView(this);
    m_options->setMinimumHeight(200);
    m_successBox = stackOf({m_lenient, m_summary, m_options}, 10, this);
    // Index 2 is the options table in the list above, which takes the spare height. Changing that
    // list's order means changing this index; the cast holds because stackOf makes a QVBoxLayout.
    static_cast<QVBoxLayout*>(m_successBox->layout())->setStretch(2, 1);

    m_failureTitle = wrappingLabel(13, QFont::Medium, QPalette::WindowText, this);
    m_failureTitle->setText(tr("The automated discovery service could not find suitable settings to import this file."));
    m_failureBody = wrappingLabel(12, QFont::Normal, QPalette::PlaceholderText, this);
    m_failureBody->setText(tr("The file may be corrupt, empty, or in a format Vorn Trevani doesn't recognize. This is "
                              "rare, and should be reported."));
    m_failureDetails = new DisclosureDetailView(QString::fromStdString(localizedString("error_overlay.details.show")),
        QString::fromStdString(localizedString("error_overlay.details.hide")), 220, this);
    m_failureBox = stackOf({m_failureTitle, m_failureBody, m_failureDetails}, 8, this);
    // The callback is stored in the details view, so it checks that the sheet still exists before
    // using it.
    QPointer<ImportDiscoverySheet> self(this);
    m_failureDetails->onToggleExpanded = [self](bool) {
        if (self)
            self->resizeToState();
    };

    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("ImportDiscoveryCancel"));
    // Without this, Cancel would become the default button when focused, and Return would press it
    // instead of Import.
    m_cancel->setAutoDefault(false);
    m_primary = new QPushButton(tr("Import"), this);
    m_primary->setObjectName(QStringLiteral("ImportDiscoveryPrimary"));
    m_primary->hide();
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_primary);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(20, 20, 20, 16);
    root->setSpacing(14);
    root->addLayout(header);
    root->addWidget(m_progressBox);
    // The success box alone stretches, so extra window height goes to the settings table inside
    // it.
    root->addWidget(m_successBox, 1);
    root->addWidget(m_failureBox);
    root->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &ImportDiscoverySheet::cancelClicked);
    connect(m_primary, &QPushButton::clicked, this, &ImportDiscoverySheet::primaryClicked);
    connect(m_controller, &ImportDiscoveryController::stepApplied, this, &ImportDiscoverySheet::applyStep);
    connect(m_controller, &ImportDiscoveryController::stateChanged, this, [this] {
        renderState();
        resizeToState();
        if (std::holds_alternative<ImportDiscoverySuccess>(m_controller->state()))
            bounceSuccessIcon();
    });
    // The sheet is drawn and sized once by hand, as stateChanged reports only later changes; the
    // plain resize needs no animation before the first show.
    renderState();
    resize(contentSizeForState());
}

void ImportDiscoverySheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can receive several show events; the exchange returns the old flag, so only the
    // first starts the search.
    if (!std::exchange(m_started, true))
        m_controller->start();
}

void ImportDiscoverySheet::applyStep()
{
    // The bar's range is 0 to 1000, so a fraction of 0.3337 is cut to 333.
    m_progress->setValue(int(m_controller->fraction() * 1000));
    m_phase->setText(m_controller->phase());
    m_detail->setText(m_controller->detail());
}

void ImportDiscoverySheet::renderState()
{
    const ImportDiscoveryState& state = m_controller->state();
    // The state is a variant, so at most one of these pointers is set; both null means the search
    // has not ended, which the last branch below draws.
    const auto* success = std::get_if<ImportDiscoverySuccess>(&state);
    const auto* failure = std::get_if<ImportDiscoveryFailure>(&state);
    m_icon->setPixmap(success ? successIcon(1.0, devicePixelRatioF())
                              : symbolPixmap(QStringLiteral("rectangle.and.text.magnifyingglass"), QSize(20, 20),
                                  palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
    m_progressBox->setVisible(!success && !failure);
    m_successBox->setVisible(success != nullptr);
    m_failureBox->setVisible(failure != nullptr);
    if (success) {
        m_title->setText(tr("Ready to import"));
        m_cancel->setText(tr("Cancel"));
        m_primary->setText(tr("Import"));
        m_primary->setDefault(true);
        m_primary->show();
        m_options->setRows(optionRows(success->option, success->columns, success->isLenient));
        // Set after the success box is shown; a hidden label takes no room in the layout, so the
        // summary moves up when no rows are skipped.
        m_lenient->setVisible(success->isLenient);
    } else if (failure) {
        m_title->setText(tr("Couldn't Import Dataset"));
        m_cancel->setText(tr("Close"));
        m_primary->setText(tr("Report to Vorn Trevani"));
        // Sending a report takes a deliberate press: neither Return by default nor mere focus
        // should make this the default button.
        m_primary->setDefault(false);
        m_primary->setAutoDefault(false);
        m_primary->show();
        // Starts folded, so the resize that follows a state change picks the small failure size.
        m_failureDetails->setExpanded(false, false);
        // A message of nothing but white space becomes empty here, and then the details view is
        // hidden altogether.
        const QString message = failure->message.trimmed();
        m_failureDetails->setText(message);
        m_failureDetails->setVisible(!message.isEmpty());
    } else {
        m_title->setText(tr("Finding import settings…"));
        m_cancel->setText(tr("Cancel"));
        m_primary->hide();
    }
}

// The failure size also depends on whether the details are open, which is why toggling them calls
// resizeToState.
QSize ImportDiscoverySheet::contentSizeForState() const
{
    const ImportDiscoveryState& state = m_controller->state();
    if (std::holds_alternative<ImportDiscoverySuccess>(state))
        return {580, 460};
    if (std::holds_alternative<ImportDiscoveryFailure>(state))
        return m_failureDetails->isExpanded() ? QSize(580, 480) : QSize(480, 224);
    return {460, 200};
}

void ImportDiscoverySheet::resizeToState()
{
    const QSize size = contentSizeForState();
    // From where a running resize has got to, towards the new size.
    const QRect old = geometry();
    // Keeps the top edge and the horizontal middle: a sheet at x = 100 and 460 wide has its centre
    // at 329, so growing to 580 puts the left edge at 329 − 290 = 39.
    const QRect target(old.center().x() - size.width() / 2, old.top(), size.width(), size.height());
    // Starting an animation that is still running does nothing, and one left running would
    // overwrite the geometry set directly below, so it is stopped in either case.
    m_resize->stop();
    if (!isVisible() || target == old) {
        setGeometry(target);
        return;
    }
    m_resize->setStartValue(old);
    m_resize->setEndValue(target);
    m_resize->start();
}

void ImportDiscoverySheet::bounceSuccessIcon()
{
    // Stopping first makes a repeated call begin the bounce again from the start.
    m_bounce->stop();
    m_bounce->start();
}

void ImportDiscoverySheet::cancelClicked()
{
    // The engine stops its step; the pool's loop finishes the session.
    m_controller->cancel();
    reject();
}

// The button has two jobs, and the state at the moment of the click decides: import after a
// success, offer a report after a failure, nothing otherwise.
void ImportDiscoverySheet::primaryClicked()
{
    const ImportDiscoveryState& state = m_controller->state();
    if (std::holds_alternative<ImportDiscoverySuccess>(state)) {
        // Handed over before accept, while the sheet and the controller it owns are certain to be
        // there.
        m_controller->importDiscoveredOption();
        accept();
        return;
    }
    const auto* failure = std::get_if<ImportDiscoveryFailure>(&state);
    if (!failure)
        return;
    // The sheet ends first; the report is offered over the window on the next turn.
    QPointer<Document> document = m_document;
    // Everything the report needs is copied before accept: the failure belongs to the controller,
    // a child of this sheet, and the sheet may be gone when the timer fires.
    const Reporter reporter = m_reporter;
    const QString path = m_path;
    const QString code = failure->errorCode;
    const QStringList attempts = failure->attemptSummaries;
    accept();
    // With the document as the timer's context, the call is dropped if the document is destroyed
    // first. Without a document or a reporter the sheet simply closes.
    if (document && reporter)
        QTimer::singleShot(0, document.data(), [document, reporter, path, code, attempts] {
            if (document)
                reporter(*document, path, code, attempts);
        });
}

} // namespace vorn
