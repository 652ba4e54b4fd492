#include "VornTrevani/ProfileViews/ProfileCaseSheets.h"
#include "VornTrevani/ProfileViews/ProfilePill.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Profile/ProfileText.h"

#include <array>
#include <QApplication>

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

QString statusText(ProfileCaseRow::Status status)
{
    switch (status) {
    case ProfileCaseRow::Status::completed: return QDialog::tr("Completed");
    case ProfileCaseRow::Status::failed: return QDialog::tr("Failed");
    case ProfileCaseRow::Status::cancelled: return QDialog::tr("Cancelled");
    case ProfileCaseRow::Status::pending: return QDialog::tr("Pending");
    case ProfileCaseRow::Status::notIncluded: break;
    }
    return QDialog::tr("Not Included");
}

// The status's tint: green, red and orange for what happened; the secondary
// and tertiary label colours (the text colour at 50 % and 26 %) for a case
// still to run and one the profile does not run.
QColor statusColor(ProfileCaseRow::Status status, const QPalette& palette)
{
    switch (status) {
    case ProfileCaseRow::Status::completed: return QColor(52, 199, 89);
    case ProfileCaseRow::Status::failed: return QColor(255, 59, 48);
    case ProfileCaseRow::Status::cancelled: return QColor(255, 149, 0);
    case ProfileCaseRow::Status::pending:
    case ProfileCaseRow::Status::notIncluded: break;
    }
    QColor label = palette.color(QPalette::WindowText);
    label.setAlphaF(status == ProfileCaseRow::Status::pending ? 0.5f : 0.26f);
    return label;
}

QTableWidgetItem* item(const QString& text)
{
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return cell;
}

QTableWidget* makeTable(QWidget* parent, const QStringList& headers, const QString& accessibleName)
{
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setAlternatingRowColors(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on from the table (and from a cell's control) to the next
    // control instead of from cell to cell.
    table->setTabKeyNavigation(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setAccessibleName(accessibleName);
    return table;
}

QString statusSymbol(ProfileCaseRow::Status status)
{
    switch (status) {
    case ProfileCaseRow::Status::completed: return QStringLiteral("checkmark.circle.fill");
    case ProfileCaseRow::Status::failed: return QStringLiteral("xmark.circle.fill");
    case ProfileCaseRow::Status::cancelled: return QStringLiteral("slash.circle");
    case ProfileCaseRow::Status::pending: return QStringLiteral("circle");
    case ProfileCaseRow::Status::notIncluded: break;
    }
    return QStringLiteral("minus.circle");
}

// A case's category as a pill: the category's colour at 15 % under its
// title, a hairline of it at 50 % around, the title in the colour itself.
class CategoryPill final : public QWidget {
public:
    static constexpr QSize pillSize{84, 20};

    CategoryPill(const QString& title, const QColor& color, QWidget* parent)
        : QWidget(parent)
        , m_title(title)
        , m_color(color)
    {
        setObjectName(QStringLiteral("ProfileCaseCategoryPill"));
        setFixedSize(pillSize);
        setAccessibleName(title);
        setToolTip(title);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintProfilePill(painter, QRectF(rect()), m_title, m_color, font(), 8);
    }

private:
    QString m_title;
    QColor m_color;
};

// A cell widget holding one control in its middle.
QWidget* centred(QWidget* control, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(control, 0, Qt::AlignCenter);
    return cell;
}

// A text cell of the cases list: 13 points, its own text as tool tip.
QTableWidgetItem* caseText(const QString& text, QFont::Weight weight, const QColor& color)
{
    QTableWidgetItem* cell = item(text);
    cell->setFlags(Qt::ItemIsEnabled);
    cell->setToolTip(text);
    QFont font = QApplication::font();
    font.setPixelSize(13);
    font.setWeight(weight);
    cell->setFont(font);
    cell->setForeground(color);
    return cell;
}

// The title over a sheet: 18 semibold.
QFont sheetTitleFont(QFont font)
{
    font.setPixelSize(18);
    font.setWeight(QFont::DemiBold);
    return font;
}

// What a case costs: the bars symbol 18 wide, then its title in 11 medium,
// both in the cost's colour (green, yellow, orange, red).
QWidget* intensityCell(ProfileCaseIntensity intensity, QWidget* parent)
{
    QColor color(255, 59, 48);
    switch (intensity) {
    case ProfileCaseIntensity::light: color = QColor(52, 199, 89); break;
    case ProfileCaseIntensity::moderate: color = QColor(255, 204, 0); break;
    case ProfileCaseIntensity::heavy: color = QColor(255, 149, 0); break;
    case ProfileCaseIntensity::intensive: break;
    }
    auto* cell = new QWidget(parent);
    cell->setObjectName(QStringLiteral("ProfileCaseCost"));
    cell->setToolTip(title(intensity));
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* icon = new QLabel(cell);
    icon->setFixedWidth(18);
    icon->setPixmap(symbolIcon(QStringLiteral("chart.bar.fill"), color, QSize(13, 13)).pixmap(QSize(13, 13)));
    icon->setAccessibleName(title(intensity));
    auto* text = new QLabel(title(intensity), cell);
    QFont font = text->font();
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    text->setFont(font);
    // The sheet's table styles its cells: the tint is the label's own.
    text->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(color.name()));
    layout->addWidget(icon);
    layout->addWidget(text, 1);
    return cell;
}

// Scrolls the table to a cell's control as it takes the keyboard, so that
// the control Tab reached (and its ring) shows.
class ScrollsToCell final : public QObject {
public:
    ScrollsToCell(QTableWidget& table, int row, int column, QObject* parent)
        : QObject(parent)
        , m_table(table)
        , m_row(row)
        , m_column(column)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_table.scrollTo(m_table.model()->index(m_row, m_column));
        return QObject::eventFilter(watched, event);
    }

private:
    QTableWidget& m_table;
    int m_row;
    int m_column;
};

// The search of both sheets: a row stays when the trimmed, lower-cased
// query is in any of its texts. Hidden rows keep their place and ticks.
QLineEdit* makeSearchField(QWidget* parent)
{
    auto* search = new QLineEdit(parent);
    search->setObjectName(QStringLiteral("ProfileCaseSearch"));
    search->setPlaceholderText(QDialog::tr("Filter cases"));
    search->setAccessibleName(QDialog::tr("Filter cases"));
    search->setClearButtonEnabled(true);
    return search;
}

QLabel* makeNoMatchesLabel(QWidget* parent)
{
    auto* label = new QLabel(QDialog::tr("No cases match the filter"), parent);
    label->setObjectName(QStringLiteral("ProfileCaseNoMatches"));
    label->setAlignment(Qt::AlignCenter);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->hide();
    return label;
}

// Shows the rows whose texts hold the query; answers how many show.
int filterRows(QTableWidget& table, const QString& text, const std::vector<QStringList>& texts)
{
    const QString query = text.trimmed().toLower();
    int shown = 0;
    for (int row = 0; row < table.rowCount(); ++row) {
        bool matches = query.isEmpty();
        for (const QString& candidate : texts[static_cast<size_t>(row)])
            matches = matches || candidate.toLower().contains(query);
        table.setRowHidden(row, !matches);
        shown += matches ? 1 : 0;
    }
    return shown;
}

} // namespace

ProfileCasesDialog::ProfileCasesDialog(const std::vector<ProfileCaseRow>& rows, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ProfileCasesSheet"));
    setWindowTitle(tr("Profile Cases"));
    resize(900, 550);
    setMinimumSize(700, 400);
    // Made first, as it shows above the table: the keyboard goes from the
    // search to the rows' controls, then to the buttons.
    m_search = makeSearchField(this);
    buildTable();
    addCaseRows(rows);
    buildLayout();
}

void ProfileCasesDialog::buildTable()
{
    // The status icon first, then what the case is: its name, category,
    // the kind of column it reads and what it does.
    m_table = makeTable(this,
        {QString(), profileText("profile.cases.column.name", "Name"), profileText("profile.cases.column.category", "Category"),
            profileText("profile.cases.column.dataType", "Data Type"),
            profileText("profile.cases.column.description", "Description")},
        tr("Profile cases"));
    // A row is read, never chosen: its status icon is its one control (the
    // keyboard goes from the search to the icons).
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->verticalHeader()->setDefaultSectionSize(44);
    QHeaderView& header = *m_table->horizontalHeader();
    header.setSectionsMovable(false);
    header.setMinimumSectionSize(32);
    header.setSectionResizeMode(StatusColumn, QHeaderView::Fixed);
    header.resizeSection(StatusColumn, 32);
    header.resizeSection(NameColumn, 180);
    header.resizeSection(CategoryColumn, 100);
    header.resizeSection(DataTypeColumn, 100);
    header.resizeSection(DescriptionColumn, 350);
    // A column dragged narrower stops at its own minimum: room for the name,
    // the category pill and the scope, and for a line of the description.
    connect(&header, &QHeaderView::sectionResized, this, [&header](int section, int, int width) {
        static constexpr std::array<int, 5> minimum {32, 100, 70, 70, 150};
        if (section >= 0 && section < int(minimum.size()) && width < minimum[size_t(section)])
            header.resizeSection(section, minimum[size_t(section)]);
    });
}

void ProfileCasesDialog::addCaseRows(const std::vector<ProfileCaseRow>& rows)
{
    const QColor label = palette().color(QPalette::WindowText);
    QColor secondary = label;
    secondary.setAlphaF(0.5f);
    m_table->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const ProfileCaseRow& row = rows[static_cast<size_t>(r)];
        // The status's icon tells it in a popover, with a failure's error
        // (or why a case the profile never runs is left out).
        auto* icon = new QToolButton(m_table);
        icon->setObjectName(QStringLiteral("ProfileCaseStatusButton"));
        icon->setAutoRaise(true);
        icon->setFixedSize(20, 20);
        icon->setIconSize(QSize(16, 16));
        // Tab reaches it; a ring shows while it has the keyboard.
        icon->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"
                                           " QToolButton:focus { border: 1px solid palette(highlight); border-radius: 4px; }"));
        icon->installEventFilter(new ScrollsToCell(*m_table, r, StatusColumn, icon));
        icon->setIcon(symbolIcon(statusSymbol(row.status), statusColor(row.status, palette()), QSize(16, 16)));
        icon->setProperty("symbolName", statusSymbol(row.status));
        icon->setAccessibleName(statusText(row.status));
        icon->setToolTip(statusText(row.status));
        std::optional<QString> detail = row.detail;
        if (row.status == ProfileCaseRow::Status::failed && !detail)
            detail = tr("The case failed without an error message.");
        if (row.status == ProfileCaseRow::Status::notIncluded && !detail)
            detail = row.descriptor.exclusionReason;
        connect(icon, &QToolButton::clicked, this,
            [this, icon, status = row.status, detail] { showStatusPopover(icon, statusText(status), detail); });
        m_table->setCellWidget(r, StatusColumn, centred(icon, m_table));
        m_table->setItem(r, NameColumn, caseText(row.descriptor.name, QFont::Medium, label));
        m_table->setCellWidget(r, CategoryColumn,
            centred(new CategoryPill(title(row.descriptor.category), QColor(colorName(row.descriptor.category)), m_table), m_table));
        m_table->setItem(r, DataTypeColumn, caseText(title(row.descriptor.dataScope), QFont::Normal, secondary));
        m_table->setItem(r, DescriptionColumn, caseText(row.descriptor.summary, QFont::Normal, secondary));
        m_texts.push_back({row.descriptor.name, title(row.descriptor.category), title(row.descriptor.dataScope),
            row.descriptor.summary});
    }
}

void ProfileCasesDialog::buildLayout()
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("Done"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    m_noMatches = makeNoMatchesLabel(this);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_noMatches->setVisible(filterRows(*m_table, text, m_texts) == 0);
    });
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(tr("Profile Cases"), this);
    heading->setFont(sheetTitleFont(heading->font()));
    layout->addWidget(heading);
    layout->addWidget(m_search);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_noMatches);
    layout->addWidget(buttons);
}

QToolButton* ProfileCasesDialog::statusButton(int row) const
{
    QWidget* cell = m_table->cellWidget(row, StatusColumn);
    return cell ? cell->findChild<QToolButton*>(QStringLiteral("ProfileCaseStatusButton")) : nullptr;
}

void ProfileCasesDialog::showStatusPopover(QWidget* anchor, const QString& status, const std::optional<QString>& detail)
{
    // One at a time: another icon's click closes the one shown.
    if (m_popover)
        m_popover->close();
    auto* popover = new QFrame(this, Qt::Popup);
    popover->setObjectName(QStringLiteral("ProfileCaseStatusPopover"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popover);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(4);
    auto* title = new QLabel(status, popover);
    QFont bold = title->font();
    bold.setPixelSize(13);
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    layout->addWidget(title);
    if (detail) {
        auto* text = new QLabel(*detail, popover);
        text->setObjectName(QStringLiteral("ProfileCaseStatusDetail"));
        text->setWordWrap(true);
        text->setTextFormat(Qt::PlainText);
        text->setForegroundRole(QPalette::PlaceholderText);
        QFont small = text->font();
        small.setPixelSize(12);
        text->setFont(small);
        layout->addWidget(text);
    }
    popover->setFixedWidth(detail ? 260 : 180);
    popover->adjustSize();
    popover->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    popover->show();
    m_popover = popover;
}

ProfileCaseSelectionDialog::ProfileCaseSelectionDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ProfileCaseSelectionSheet"));
    setWindowTitle(tr("Choose Profile Cases"));
    resize(960, 580);
    setMinimumSize(760, 420);
    // Made first, as it shows above the table: the keyboard goes from the
    // search to the table, then to the buttons.
    m_search = makeSearchField(this);
    for (const ProfileCase& profileCase : defaultProfileCases())
        m_types.push_back(profileCase.type);
    const auto rows = ProfileCaseDescriptor::rows(m_types);
    buildTable();
    addCaseRows(rows);
    wireTable();
    buildLayout();
    updateRunButton();
}

void ProfileCaseSelectionDialog::buildTable()
{
    // A tick first, then what the case is: its name, category, the kind of
    // column it reads, its cost and what it does.
    m_table = makeTable(this,
        {QString(), profileText("profile.cases.column.name", "Name"), profileText("profile.cases.column.category", "Category"),
            profileText("profile.cases.column.dataType", "Data Type"), profileText("profile.cases.column.cost", "Cost"),
            profileText("profile.cases.column.description", "Description")},
        tr("Cases to run"));
    // A click anywhere on a row ticks or clears it; rows are never chosen.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->verticalHeader()->setDefaultSectionSize(44);
    QHeaderView& header = *m_table->horizontalHeader();
    header.setSectionsMovable(false);
    header.setMinimumSectionSize(32);
    header.setSectionResizeMode(0, QHeaderView::Fixed);
    const int widths[] = {32, 180, 100, 100, 80, 340};
    for (int column = 0; column < 6; ++column)
        header.resizeSection(column, widths[column]);
}

void ProfileCaseSelectionDialog::addCaseRows(const std::vector<ProfileCaseDescriptor>& rows)
{
    const QColor label = palette().color(QPalette::WindowText);
    QColor secondary = label;
    secondary.setAlphaF(0.5f);
    m_table->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const ProfileCaseDescriptor& row = rows[static_cast<size_t>(r)];
        auto* tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        tick->setCheckState(Qt::Checked);
        tick->setData(Qt::AccessibleTextRole, row.name);
        m_table->setItem(r, 0, tick);
        m_table->setItem(r, 1, caseText(row.name, QFont::Medium, label));
        m_table->setCellWidget(
            r, 2, centred(new CategoryPill(title(row.category), QColor(colorName(row.category)), m_table), m_table));
        m_table->setItem(r, 3, caseText(title(row.dataScope), QFont::Normal, secondary));
        m_table->setCellWidget(r, 4, intensityCell(row.intensity, m_table));
        m_table->setItem(r, 5, caseText(row.summary, QFont::Normal, secondary));
        m_texts.push_back({row.name, title(row.category), title(row.dataScope), row.summary, title(row.intensity)});
    }
}

void ProfileCaseSelectionDialog::wireTable()
{
    connect(m_table, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // The tick's own column toggles itself.
        if (column == 0 || row < 0 || row >= m_table->rowCount())
            return;
        QTableWidgetItem* tick = m_table->item(row, 0);
        tick->setCheckState(tick->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    connect(m_table, &QTableWidget::itemChanged, this, [this] { updateRunButton(); });
}

void ProfileCaseSelectionDialog::buildLayout()
{
    m_noMatches = makeNoMatchesLabel(this);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_noMatches->setVisible(filterRows(*m_table, text, m_texts) == 0);
    });
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("ProfileCaseSelectionCount"));
    m_count->setForegroundRole(QPalette::PlaceholderText);

    auto* selectAll = new QPushButton(tr("Select All"), this);
    auto* selectNone = new QPushButton(tr("Deselect All"), this);
    connect(selectAll, &QPushButton::clicked, this, [this] { setAllChecked(true); });
    connect(selectNone, &QPushButton::clicked, this, [this] { setAllChecked(false); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_run = buttons->addButton(tr("Run Profile"), QDialogButtonBox::AcceptRole);
    m_run->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(selectAll);
    bottom->addWidget(selectNone);
    bottom->addSpacing(8);
    bottom->addWidget(m_count);
    bottom->addStretch(1);
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 12);
    layout->setSpacing(12);
    auto* heading = new QLabel(tr("Choose Profile Cases"), this);
    heading->setFont(sheetTitleFont(heading->font()));
    auto* subtitle = new QLabel(tr("Choose the cases to run on this frame."), this);
    subtitle->setWordWrap(true);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    QFont subtitleFont = subtitle->font();
    subtitleFont.setPixelSize(12);
    subtitle->setFont(subtitleFont);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(heading);
    titles->addWidget(subtitle);
    layout->addLayout(titles);
    layout->addWidget(m_search);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_noMatches);
    layout->addLayout(bottom);
}

std::vector<ProfileCaseType> ProfileCaseSelectionDialog::selectedTypes() const
{
    std::vector<ProfileCaseType> types;
    for (int r = 0; r < m_table->rowCount(); ++r)
        if (m_table->item(r, 0)->checkState() == Qt::Checked)
            types.push_back(m_types[static_cast<size_t>(r)]);
    return types;
}

void ProfileCaseSelectionDialog::setAllChecked(bool checked)
{
    for (int r = 0; r < m_table->rowCount(); ++r)
        m_table->item(r, 0)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void ProfileCaseSelectionDialog::updateRunButton()
{
    const size_t selected = selectedTypes().size();
    m_run->setEnabled(selected > 0);
    m_count->setText(selected == 1 ? tr("1 case selected") : tr("%1 cases selected").arg(selected));
}

} // namespace vorn
