/*
 * Turns the centre's tasks into rows and rebuilds the whole list on each change: the centre's
 * signals, a cancel click and a disclosure click all end in reload(), which throws the old rows
 * away and has addTaskRow() make new ones. A row is a snapshot and is not updated in place, so
 * what the user opened or closed lives outside the rows, in m_expanded, keyed by task id. Model
 * downloads get a row of their own shape; other tasks get a header, and preview and profile tasks
 * also their steps. The free functions make the parts, owned by the parent they are given.
 */
#include "VornTrevani/PipelineViews/ActivityCenterDetailView.h"

#include "VornTrevani/ControlsViews/ElidedLabel.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/PipelineViews/ThinCircularProgressView.h"
#include "VornTrevani/Platform/ActivityTask.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace vorn {

namespace {

// Cut at its tail in the room its row leaves beside the row's other parts
// (which take what they need in the user's fonts), the whole text its tooltip.
QLabel* textLabel(const QString& text, int pixelSize, bool medium, QWidget* parent)
{
    auto* label = new ElidedLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    if (medium)
        font.setWeight(QFont::Medium);
    label->setFont(font);
    label->setToolTip(text);
    return label;
}

// A count in small digits of one width, in the secondary colour: whole,
// the title beside it gives way.
QLabel* countLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(11);
    // The hint steers the font matching to a fixed-width face where no family called "monospace"
    // is installed, so the digits do not shift as they count.
    font.setStyleHint(QFont::Monospace);
    font.setFamily(QStringLiteral("monospace"));
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// "done / all", in the user's language.
QLabel* stepCounter(int64_t completed, int64_t total, QWidget* parent)
{
    // A free function has no tr(), so the context is spelled out. Each arg() fills the lowest
    // marker left: 3 and 7 give "3 / 7", and a translation may put %2 first without a change here.
    return countLabel(QCoreApplication::translate("vorn::ActivityCenterDetailView", "%1 / %2").arg(completed).arg(total),
        QStringLiteral("stepCounter"), parent);
}

// The symbol is also the object name, so the state a row shows can be looked up by name. `parent`
// must not be null: its device pixel ratio decides how finely the pixmap is made.
QWidget* symbolLabel(const QString& symbol, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(symbol);
    label->setPixmap(symbolPixmap(symbol, QSize(size, size), color, parent->devicePixelRatioF()));
    return label;
}

// The running ring is given no progress and so spins; how far a task has come is told by the
// counter or the bar, not by this icon.
QWidget* statusIcon(ActivityTask::Status status, QWidget* parent)
{
    switch (status) {
    case ActivityTask::Status::running: {
        auto* ring = new ThinCircularProgressView(parent, 14, 2);
        ring->setObjectName(QStringLiteral("running"));
        ring->setTint(QColor(0, 122, 255));
        return ring;
    }
    case ActivityTask::Status::completed: return symbolLabel(QStringLiteral("checkmark.circle.fill"), QColor(52, 199, 89), 14, parent);
    case ActivityTask::Status::failed: return symbolLabel(QStringLiteral("exclamationmark.circle.fill"), QColor(255, 59, 48), 14, parent);
    case ActivityTask::Status::cancelled: return symbolLabel(QStringLiteral("xmark.circle.fill"), QColor(255, 149, 0), 14, parent);
    }
    // Reached only by a value outside the enumerators; an empty widget keeps the callers'
    // addWidget() from getting a null.
    return new QWidget(parent);
}

// A finished step gets a checkmark and no counter. An unfinished one gets a ring at its fraction,
// and the counter only from two units up: 3 of 7 adds "3 / 7", while a single unit would say no
// more than "0 / 1".
QWidget* subtaskRow(const QString& title, const Progress::Ptr& progress, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("subtask"));
    auto* layout = new QHBoxLayout(row);
    // The indent sets the steps in under their task's header.
    layout->setContentsMargins(20, 0, 0, 0);
    if (progress->isFinished()) {
        layout->addWidget(symbolLabel(QStringLiteral("checkmark.circle.fill"), QColor(52, 199, 89), 12, row));
    } else {
        auto* ring = new ThinCircularProgressView(row, 12, 2);
        ring->setProgress(progress->fractionCompleted());
        layout->addWidget(ring);
    }
    layout->addWidget(textLabel(title, 13, false, row));
    layout->addStretch();
    if (!progress->isFinished() && progress->totalUnitCount() >= 2)
        layout->addWidget(stepCounter(progress->completedUnitCount(), progress->totalUnitCount(), row));
    return row;
}

} // namespace

ActivityCenterDetailView::ActivityCenterDetailView(DocumentActivityCenterManager& centre, QWidget* parent)
    : QWidget(parent)
    , m_centre(centre)
{
    m_rows = new QVBoxLayout(this);
    m_rows->setSpacing(8);
    m_rows->setContentsMargins(0, 0, 0, 0);
    setFixedWidth(250);
    // The three signals can share one loop only because their signatures are the same; one with
    // other arguments needs a connect() of its own.
    for (auto signal : {&DocumentActivityCenterManager::tasksChanged, &DocumentActivityCenterManager::countsChanged,
             &DocumentActivityCenterManager::fractionCompletedChanged})
        connect(&m_centre, signal, this, &ActivityCenterDetailView::reload);
    // The signals tell only of later changes, so tasks already listed are fetched here.
    reload();
}

void ActivityCenterDetailView::reload()
{
    // takeAt() hands over the layout item but not its widget, which still belongs to this view;
    // each is disposed of separately. The stretch at the end has no widget, so just its item goes.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hidden now: its deletion waits for the event loop.
            widget->hide();
            // Not deleted at once, because reload() may be running inside the clicked signal of a
            // button in this very row.
            widget->deleteLater();
        }
        delete item;
    }
    // Carries the open or closed state over to the tasks still listed. A task not seen before
    // starts open, and one that has gone is dropped, so the map cannot grow: with A closed and B
    // new it becomes A false, B true, and once A leaves only B remains.
    std::map<Uuid, bool> listed;
    for (const auto& task : m_centre.tasks())
        listed[task->id()] = m_expanded.count(task->id()) ? m_expanded[task->id()] : true;
    m_expanded = std::move(listed);

    if (m_centre.tasks().empty()) {
        auto* empty = textLabel(tr("No active tasks"), 12, false, this);
        empty->setObjectName(QStringLiteral("noActiveTasks"));
        empty->setForegroundRole(QPalette::PlaceholderText);
        m_rows->addWidget(empty);
    }
    for (const auto& task : m_centre.tasks())
        addTaskRow(task);
    m_rows->addStretch();
    // The width is fixed at 250, so this fits the height to the new rows.
    adjustSize();
}

// The local model's download: what became of it, and while it runs a bar of
// its fraction with the percentage beside it.
QWidget* ActivityCenterDetailView::modelDownloadRow(const std::shared_ptr<ModelDownloadActivityTask>& task)
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("taskRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Read once, so that the icon, the title and the bar of this row agree even if the task ends
    // meanwhile.
    const ActivityTask::Status status = task->status();
    layout->addWidget(statusIcon(status, row));
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    QString title = QString::fromStdString(task->title());
    // An ended download replaces the task's own title with its outcome; a running one keeps it.
    switch (status) {
    case ActivityTask::Status::cancelled: title = tr("Intelligence Model Download Cancelled"); break;
    case ActivityTask::Status::failed: title = tr("Intelligence Model Download Failed"); break;
    case ActivityTask::Status::completed: title = tr("Intelligence Model Downloaded"); break;
    case ActivityTask::Status::running: break;
    }
    column->addWidget(textLabel(title, 14, true, row));
    const bool running = status == ActivityTask::Status::running;
    if (running) {
        auto* progress = new QHBoxLayout;
        progress->setSpacing(6);
        auto* bar = new QProgressBar(row);
        bar->setObjectName(QStringLiteral("downloadProgress"));
        bar->setAccessibleName(tr("Download progress"));
        // A thousand steps let the bar move by tenths of a percent: a fraction of 0.256 sets 256,
        // while the label beside it rounds to 26.
        bar->setRange(0, 1000);
        bar->setValue(int(std::lround(task->fraction() * 1000)));
        bar->setTextVisible(false);
        bar->setFixedHeight(6);
        progress->addWidget(bar, 1);
        const QLocale locale;
        progress->addWidget(countLabel(locale.toString(task->fraction() * 100, 'f', 0) + locale.percent(),
            QStringLiteral("downloadPercent"), row));
        column->addLayout(progress);
    }
    layout->addLayout(column, 1);
    if (running && task->progress()->isCancellable())
        layout->addWidget(cancelButton(task, row));
    return row;
}

// The caller decides whether the task may be cancelled; this only makes the button.
QToolButton* ActivityCenterDetailView::cancelButton(const std::shared_ptr<ActivityTask>& task, QWidget* row)
{
    auto* cancel = new QToolButton(row);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoRaise(true);
    cancel->setFocusPolicy(Qt::NoFocus);
    cancel->setToolTip(tr("Cancel"));
    cancel->setAccessibleName(tr("Cancel"));
    cancel->setIcon(symbolIcon(QStringLiteral("xmark.circle.fill"), palette().color(QPalette::PlaceholderText), QSize(14, 14)));
    // A weak pointer, so that a button waiting for its deletion does not keep a finished task
    // alive. If the task has gone, a click just refreshes the list.
    std::weak_ptr<ActivityTask> weak = task;
    connect(cancel, &QToolButton::clicked, this, [this, weak] {
        if (const auto target = weak.lock())
            target->progress()->cancel();
        reload();
    });
    return cancel;
}

void ActivityCenterDetailView::addTaskRow(const std::shared_ptr<ActivityTask>& task)
{
    // Must come before the general row, which would show a download without its bar.
    if (const auto download = std::dynamic_pointer_cast<ModelDownloadActivityTask>(task)) {
        m_rows->addWidget(modelDownloadRow(download));
        return;
    }
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("taskRow"));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* header = new QHBoxLayout();
    column->addLayout(header);

    const auto* preview = dynamic_cast<const PreviewActivityTask*>(task.get());
    const auto* profile = dynamic_cast<const ProfileActivityTask*>(task.get());
    const bool running = task->status() == ActivityTask::Status::running;
    if (preview || profile) {
        auto* disclosure = new QToolButton(row);
        disclosure->setObjectName(QStringLiteral("disclosure"));
        disclosure->setAutoRaise(true);
        disclosure->setArrowType(m_expanded[task->id()] ? Qt::DownArrow : Qt::RightArrow);
        disclosure->setAccessibleName(m_expanded[task->id()] ? tr("Hide Steps") : tr("Show Steps"));
        // The handler keeps the id rather than the task; the id is all it needs to find the entry
        // in m_expanded.
        const Uuid id = task->id();
        // Flips the stored state and rebuilds, so the arrow, its accessible name and the steps are
        // all drawn from the same entry.
        connect(disclosure, &QToolButton::clicked, this, [this, id] {
            m_expanded[id] = !m_expanded[id];
            reload();
        });
        header->addWidget(disclosure);
    }
    header->addWidget(statusIcon(task->status(), row));
    header->addWidget(textLabel(QString::fromStdString(task->title()), 14, true, row));
    header->addStretch();
    // A preview's header has neither counter nor cancel button, and an ended task loses both. A
    // profile shows its counter whatever the total, other tasks from two subtasks up: with a total
    // of 1, a profile shows "0 / 1" and another task nothing.
    if (running && !preview) {
        const int64_t total = task->totalSubtaskCount();
        if (profile || total >= 2)
            header->addWidget(stepCounter(task->completedSubtaskCount(), total, row));
        if (task->progress()->isCancellable())
            header->addWidget(cancelButton(task, row));
    }
    // reload() has filled m_expanded for each listed task before this runs. Tasks of other kinds
    // are marked open too, but have no steps to add.
    if (m_expanded[task->id()]) {
        if (preview) {
            column->addWidget(subtaskRow(tr("Schema"), preview->schemaProgress(), row));
            column->addWidget(subtaskRow(tr("Preview Records"), preview->previewProgress(), row));
            column->addWidget(subtaskRow(tr("Value Counts"), preview->distributionsProgress(), row));
            column->addWidget(subtaskRow(tr("Distribution Charts"), preview->chartsProgress(), row));
        } else if (profile) {
            for (const auto& subtask : profile->subtasks())
                column->addWidget(subtaskRow(QString::fromStdString(subtask->title()), subtask->progress(), row));
        }
    }
    m_rows->addWidget(row);
}

} // namespace vorn
