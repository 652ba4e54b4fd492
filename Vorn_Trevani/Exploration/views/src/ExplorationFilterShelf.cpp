/*
 * Shows the filtered columns as a stack of pills with a drop zone beneath them for adding another.
 * The shelf changes no filters itself: pills and zone emit requests that name a column, the shelf
 * passes them on, and its contents change when setEntries is called with a new list. setEntries
 * replaces every pill instead of updating them, and so has to carry the keyboard focus over from
 * the old pills to the new. The pills layout is the only record of which pills exist.
 */
#include "VornTrevani/ExplorationViews/ExplorationFilterShelf.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnDrag.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfDropZone.h"
#include "VornTrevani/ExplorationViews/ShelfPillKeyboard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QLoggingCategory>
#include <QVBoxLayout>


namespace vorn {

namespace {
Q_LOGGING_CATEGORY(explorationFilterShelfLog, "vorn.exploration.filterShelf")
}

// The base class is built from column before the member initializer moves it away; the body must
// therefore read m_column, as column is left in a moved-from state.
ExplorationFilterPill::ExplorationFilterPill(std::string column, int ruleCount, const std::optional<CastableType>& type,
    std::optional<Uuid> datasetFrameId, QWidget* parent)
    : ExplorationShelfPill(QString::fromStdString(column), type, parent)
    , m_column(std::move(column))
{
    setObjectName(QStringLiteral("ExplorationFilterPill"));
    const QString name = QString::fromStdString(m_column);
    setAccessibleName(tr("Filter on %1").arg(name));

    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("FilterPillSummary"));
    QFont font = m_summary->font();
    font.setPointSizeF(10);
    font.setWeight(QFont::Medium);
    m_summary->setFont(font);
    m_summary->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 217); background: transparent;"));
    const std::optional<QString> summary = filterPillSummary(ruleCount);
    m_summary->setText(summary.value_or(QString()));
    // Without a summary the label is hidden, not just left blank, so it takes no room in the pill.
    m_summary->setVisible(summary.has_value());
    addAccessory(m_summary);
    auto* remove = new QToolButton;
    remove->setObjectName(QStringLiteral("FilterPillRemove"));
    remove->setIcon(symbolIcon(QStringLiteral("xmark.circle.fill"), QColor(255, 255, 255, 217)));
    remove->setAccessibleName(tr("Remove"));
    remove->setToolTip(tr("Remove"));
    remove->setAutoRaise(true);
    remove->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; }"));
    addAccessory(remove);
    // The button, the base class's deleteRequested and the menu all end in the same signal. The
    // pill stays where it is until the shelf is given new entries.
    connect(remove, &QToolButton::clicked, this, [this] { emit removeRequested(m_column); });

    connect(this, &ExplorationShelfPill::deleteRequested, this, [this] { emit removeRequested(m_column); });
    connect(this, &ExplorationShelfPill::clicked, this, [this] { emit configureRequested(m_column, this); });
    // The menu is built when it is asked for, since the missing state and the replacements are set
    // only after construction.
    setContextMenuProvider([this](QWidget* menuParent) { return makeContextMenu(menuParent); });
    // The payload captures copies and not the pill, so it does not depend on the pill still being
    // there.
    setDragPayload([column = m_column, datasetFrameId] { return makeColumnDragData({column}, datasetFrameId); });
}

QMenu* ExplorationFilterPill::makeContextMenu(QWidget* parent)
{
    // The menu belongs to the parent passed in; the pill keeps no pointer to it.
    auto* menu = new QMenu(parent);
    // Replacements are offered only while the column is missing. The signal carries the old column
    // first and the chosen one second.
    if (isMissing())
        addReplacementMenu(*menu, m_replacements, this,
            [this](const std::string& column) { emit replaceRequested(m_column, column); });
    menu->addAction(tr("Configure…"), this, [this] { emit configureRequested(m_column, this); });
    menu->addAction(tr("Reveal in Columns List"), this, [this] { emit revealRequested(m_column); });
    menu->addSeparator();
    menu->addAction(tr("Remove"), this, [this] { emit removeRequested(m_column); });
    return menu;
}

ExplorationFilterShelf::ExplorationFilterShelf(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExplorationFilterShelf"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_pills = new QVBoxLayout;
    m_pills->setSpacing(6);
    layout->addLayout(m_pills);
    m_dropZone = new ExplorationShelfDropZone(QStringLiteral("Filter"), this);
    m_dropZone->setObjectName(QStringLiteral("ShelfDropZone.filter"));
    layout->addWidget(m_dropZone);
    // The zone stays empty: the column becomes a pill above it.
    connect(m_dropZone, &ExplorationShelfDropZone::columnChanged, this, [this](const std::optional<std::string>& column) {
        m_dropZone->clear();
        // A change to no column is not a request, so nothing is emitted for it.
        if (column)
            emit addRequested(*column);
    });
}

void ExplorationFilterShelf::setEntries(const std::vector<FilterShelfEntry>& entries, const std::optional<Uuid>& frameId,
    const std::function<std::optional<CastableType>(const std::string&)>& typeOf, const std::set<std::string>& missing,
    const QStringList& replacements)
{
    const std::vector<ExplorationFilterPill*> old = pills();
    const auto columnOf = [](const ExplorationFilterPill& pill) { return pill.column(); };
    // Which pill has the keyboard must be found before the loop below hides the old pills, because
    // a hidden widget loses the focus.
    const auto hadKeyboard = pillWithKeyboard(old, columnOf);
    for (ExplorationFilterPill* pill : old) {
        m_pills->removeWidget(pill);
        pill->hide();
        // Deletion is deferred because this may run from a signal of one of these very pills, such
        // as a click on its remove button. Taking the pill out of the layout at once already keeps
        // it out of pills().
        pill->deleteLater();
    }
    for (const FilterShelfEntry& entry : entries) {
        // An empty typeOf is allowed and gives a pill without a type; calling an empty
        // std::function would throw.
        auto* pill = new ExplorationFilterPill(entry.column, entry.ruleCount,
            typeOf ? typeOf(entry.column) : std::nullopt, frameId, this);
        pill->setMissing(missing.contains(entry.column));
        pill->setReplacementColumns(replacements);
        m_pills->addWidget(pill);
        connect(pill, &ExplorationFilterPill::replaceRequested, this, &ExplorationFilterShelf::replaceRequested);
        connect(pill, &ExplorationFilterPill::configureRequested, this, &ExplorationFilterShelf::configureRequested);
        connect(pill, &ExplorationFilterPill::removeRequested, this, &ExplorationFilterShelf::removeRequested);
        connect(pill, &ExplorationFilterPill::revealRequested, this, &ExplorationFilterShelf::revealRequested);
    }
    // By now pills() returns only the new ones, in the order of the entries. A null result means
    // no pill took the keyboard, and nothing is logged.
    if (ExplorationFilterPill* heir = giveKeyboardBack(pills(), columnOf, hadKeyboard))
        qCDebug(explorationFilterShelfLog) << "the keyboard stays on the filter pill of" << heir->column().c_str();
}

std::vector<ExplorationFilterPill*> ExplorationFilterShelf::pills() const
{
    // Built anew from the layout on each call, so the order is the one on screen, top to bottom.
    // The cast drops anything in the layout that is not a filter pill.
    std::vector<ExplorationFilterPill*> out;
    for (int i = 0; i < m_pills->count(); ++i)
        if (auto* pill = qobject_cast<ExplorationFilterPill*>(m_pills->itemAt(i)->widget()))
            out.push_back(pill);
    return out;
}

ExplorationFilterPill* ExplorationFilterShelf::pill(const std::string& column) const
{
    // With two pills on one column the upper one is returned; with none, null. Pointers do not
    // survive the next setEntries.
    for (ExplorationFilterPill* each : pills())
        if (each->column() == column)
            return each;
    return nullptr;
}

} // namespace vorn
