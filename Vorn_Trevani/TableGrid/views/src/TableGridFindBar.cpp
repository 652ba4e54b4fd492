/*
 * Runs a text search over the grid from a bar that slides open and shut. Typing, the buttons,
 * Return and the grid's textFinderActionRequested signal all lead to startSearch, which builds a
 * finder from the field text and the current selection; searchStep then advances it in slices from
 * the event loop until a cell is found or the search ends. The intended state is kept in
 * m_wantsVisible and set before the height animation starts, so the code that runs when the
 * animation ends can tell an opening from a closing.
 */
#include "VornTrevani/TableGridViews/TableGridFindBar.h"

#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QTimer>
#include <QToolButton>

namespace vorn {

TableGridFindBar::TableGridFindBar(TableGrid& grid, QWidget* parent)
    : QWidget(parent)
    , m_grid(grid)
    , m_field(new QLineEdit(this))
    , m_status(new QLabel(this))
    , m_stepTimer(new QTimer(this))
    , m_animation(new QPropertyAnimation(this, "maximumHeight", this))
{
    setObjectName(QStringLiteral("TableGridFindBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    m_field->setPlaceholderText(tr("Find"));
    m_field->setAccessibleName(tr("Find"));
    m_field->setClearButtonEnabled(true);
    auto* previous = new QToolButton(this);
    previous->setText(QStringLiteral("‹"));
    previous->setToolTip(tr("Find Previous"));
    previous->setAccessibleName(previous->toolTip());
    auto* next = new QToolButton(this);
    next->setText(QStringLiteral("›"));
    next->setToolTip(tr("Find Next"));
    next->setAccessibleName(next->toolTip());
    auto* done = new QToolButton(this);
    done->setText(tr("Done"));
    layout->addWidget(m_field, 1);
    layout->addWidget(m_status);
    layout->addWidget(previous);
    layout->addWidget(next);
    layout->addWidget(done);

    // An interval of 0 fires whenever the event loop has nothing else waiting, so a long search
    // goes on in slices while the window stays responsive.
    m_stepTimer->setInterval(0);
    connect(m_stepTimer, &QTimer::timeout, this, &TableGridFindBar::searchStep);
    m_animation->setDuration(200);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    // An opening ends here too, so the flag decides. Only a completed close hides the bar, gives
    // the keyboard back to the grid and emits dismissed.
    connect(m_animation, &QPropertyAnimation::finished, this, [this] {
        if (m_wantsVisible)
            return;
        hide();
        m_grid.setFocus(Qt::OtherFocusReason);
        emit dismissed();
    });

    // Each edit starts the search afresh with includeStart set, so the selected cell can go on
    // matching as the query grows; findNext and findPrevious pass false to move past it.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_grid.contentView()->setFindHighlight(text);
        startSearch(TableGridFinder::Direction::forward, true);
    });
    connect(m_field, &QLineEdit::returnPressed, this, &TableGridFindBar::findNext);
    connect(previous, &QToolButton::clicked, this, &TableGridFindBar::findPrevious);
    connect(next, &QToolButton::clicked, this, &TableGridFindBar::findNext);
    connect(done, &QToolButton::clicked, this, &TableGridFindBar::hideBar);
    connect(&grid, &TableGrid::textFinderActionRequested, this, [this](TableGridAction action) {
        if (action == TableGridAction::showFindInterface)
            showBar();
        else if (action == TableGridAction::findNext)
            findNext();
        else if (action == TableGridAction::findPrevious)
            findPrevious();
        else if (action == TableGridAction::useSelectionForFind)
            useSelectionForFind();
        else if (action == TableGridAction::hideFindInterface)
            hideBar();
    });
    // Zero height is where the first opening starts, since animateHeight begins from the current
    // maximumHeight.
    setMaximumHeight(0);
    hide();
}

QSize TableGridFindBar::sizeHint() const
{
    return QWidget::sizeHint();
}

QString TableGridFindBar::statusText() const
{
    return m_status->text();
}

void TableGridFindBar::animateHeight(int height)
{
    // Starting from the present height lets a reversal go on without a jump: a bar caught at 17 on
    // its way to 34 closes from 17 to 0. Stopping midway does not emit finished.
    m_animation->stop();
    m_animation->setStartValue(maximumHeight());
    m_animation->setEndValue(height);
    m_animation->start();
}

void TableGridFindBar::showBar()
{
    m_wantsVisible = true;
    m_grid.setFindInterfaceShown(true);
    show();
    // The target is the layout's own hint, which a maximumHeight of 0 on the bar does not reduce.
    animateHeight(layout()->sizeHint().height());
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
    m_grid.contentView()->setFindHighlight(m_field->text());
}

void TableGridFindBar::hideBar()
{
    // Without this guard a second close would run the animation from 0 to 0 and emit dismissed
    // again.
    if (!m_wantsVisible)
        return;
    m_wantsVisible = false;
    m_grid.setFindInterfaceShown(false);
    // Dropping the finder ends a search under way without a searchFinished signal.
    m_stepTimer->stop();
    m_finder.reset();
    m_grid.contentView()->setFindHighlight(QString());
    animateHeight(0);
}

void TableGridFindBar::useSelectionForFind()
{
    const IndexSet columns = m_grid.selectedColumnIndexes();
    const IndexSet rows = m_grid.selectedRowIndexes();
    if (columns.isEmpty() || rows.isEmpty())
        return;
    // With columns 2 to 4 and rows 5 to 9 selected, the text comes from column 2, row 5. A
    // selection of whole rows or whole columns names no cell and has returned above.
    const QString text = m_grid.objectValue(columns.ranges().front().location, rows.ranges().front().location).toString();
    // The bar shows what it looks for; the keys stay where they were, so
    // that Find Next goes on from the cell.
    QWidget* keys = QApplication::focusWidget();
    if (!m_wantsVisible)
        showBar();
    // The line edit emits textChanged only when the text differs, so taking over the same text
    // again starts no search.
    m_field->setText(text);
    if (keys && keys != m_field)
        keys->setFocus(Qt::OtherFocusReason);
}

void TableGridFindBar::findNext()
{
    if (!m_wantsVisible)
        showBar();
    startSearch(TableGridFinder::Direction::forward, false);
}

void TableGridFindBar::findPrevious()
{
    if (!m_wantsVisible)
        showBar();
    startSearch(TableGridFinder::Direction::backward, false);
}

void TableGridFindBar::startSearch(TableGridFinder::Direction direction, bool includeStart)
{
    // A new search replaces a running one. The older finder is discarded by emplace below and
    // never reports a result.
    m_stepTimer->stop();
    m_status->clear();
    std::optional<TableGridFinder::Cell> start;
    const IndexSet columns = m_grid.selectedColumnIndexes();
    const IndexSet rows = m_grid.selectedRowIndexes();
    // Only a selection on both axes names a cell to start from; otherwise start stays empty and
    // the finder is told so.
    if (!columns.isEmpty() && !rows.isEmpty())
        start = TableGridFinder::Cell{*gridIndexes::first(columns), *gridIndexes::first(rows)};
    m_finder.emplace(m_field->text(), direction, m_grid.liveColumnCount(), m_grid.liveRowCount(), start, includeStart);
    // The first slice runs at once, so a short search can emit searchFinished before this method
    // returns.
    searchStep();
}

void TableGridFindBar::searchStep()
{
    if (!m_finder) {
        m_stepTimer->stop();
        return;
    }
    // Cell texts are fetched through this callback as the finder asks for them, not gathered
    // beforehand.
    const TableGridFinder::Step step = m_finder->advance(
        [this](int64_t column, int64_t row) { return m_grid.objectValue(column, row).toString(); });
    if (step.state == TableGridFinder::Step::State::searching) {
        if (!m_stepTimer->isActive())
            m_stepTimer->start();
        return;
    }
    m_stepTimer->stop();
    // The query is read before the reset destroys the finder that holds it.
    const bool hadQuery = !m_finder->query().isEmpty();
    m_finder.reset();
    if (step.state == TableGridFinder::Step::State::found && step.cell) {
        // Selecting one column and one row marks a single cell, which the next startSearch reads
        // as its starting point.
        m_grid.selectColumns(IndexSet{step.cell->column}, true);
        m_grid.selectRows(IndexSet{step.cell->row}, true);
        m_grid.setStickyEdges(HorizontalEdge::left, VerticalEdge::top);
        m_grid.scrollSelectionToVisible(HorizontalEdge::left, VerticalEdge::top);
        emit searchFinished(true);
        return;
    }
    // An empty query ends without the message and the beep, though searchFinished(false) is still
    // emitted.
    if (hadQuery) {
        m_status->setText(tr("Not found"));
        m_grid.beep();
    }
    emit searchFinished(false);
}

bool TableGridFindBar::respondsTo(EditCommand command) const
{
    // The commands named here must match the cases in perform, which ignores others.
    return command == EditCommand::find || command == EditCommand::findNext || command == EditCommand::findPrevious
        || command == EditCommand::hideFindBanner;
}

void TableGridFindBar::perform(EditCommand command)
{
    switch (command) {
    case EditCommand::find:
        m_field->selectAll();
        m_field->setFocus(Qt::ShortcutFocusReason);
        break;
    case EditCommand::findNext: findNext(); break;
    case EditCommand::findPrevious: findPrevious(); break;
    case EditCommand::hideFindBanner: hideBar(); break;
    default: break;
    }
}

void TableGridFindBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hideBar();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (event->modifiers() & Qt::ShiftModifier)) {
        findPrevious();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vorn
