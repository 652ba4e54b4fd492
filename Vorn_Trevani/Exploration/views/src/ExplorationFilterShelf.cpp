#include "VornTrevani/ExplorationViews/ExplorationFilterShelf.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/ExplorationViews/ExplorationShelvesView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

ExplorationFilterPill::ExplorationFilterPill(std::string column, int ruleCount, std::optional<Uuid> datasetFrameId,
    QWidget* parent)
    : ExplorationColumnPill(column, datasetFrameId, parent)
    , m_column(std::move(column))
{
    setObjectName(QStringLiteral("ExplorationFilterPill"));
    setFixedHeight(30);
    const QString name = QString::fromStdString(m_column);
    setAccessibleName(tr("Filter on %1").arg(name));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 2, 4, 2);
    layout->setSpacing(6);
    QLabel* title = makeTitleLabel(name, "FilterPillText");
    m_summary = makeDetailLabel(QString(), "FilterPillSummary");
    const std::optional<QString> summary = filterPillSummary(ruleCount);
    m_summary->setText(summary.value_or(QString()));
    m_summary->setVisible(summary.has_value());
    auto* remove = new QToolButton(this);
    remove->setObjectName(QStringLiteral("FilterPillRemove"));
    remove->setIcon(symbolIcon(QStringLiteral("xmark.circle.fill"), QColor(255, 255, 255, 217)));
    remove->setAccessibleName(tr("Remove"));
    remove->setToolTip(tr("Remove"));
    remove->setAutoRaise(true);
    layout->addWidget(title, 1);
    layout->addWidget(m_summary);
    layout->addWidget(remove);
    setStyleSheet(QStringLiteral("QLabel#FilterPillText, QToolButton { color: white; background: transparent; "
                                 "border: none; } QLabel#FilterPillSummary { color: rgba(255, 255, 255, 217); }"));
    connect(remove, &QToolButton::clicked, this, [this] { emit removeRequested(m_column); });
}

QMenu* ExplorationFilterPill::makeContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->addAction(tr("Configure…"), this, [this] { emit configureRequested(m_column, this); });
    menu->addAction(tr("Reveal in Columns List"), this, [this] { emit revealRequested(m_column); });
    menu->addSeparator();
    menu->addAction(tr("Remove"), this, [this] { emit removeRequested(m_column); });
    return menu;
}

void ExplorationFilterPill::removeFromKeyboard()
{
    emit removeRequested(m_column);
}

void ExplorationFilterPill::clicked(QPoint)
{
    emit configureRequested(m_column, this);
}

void ExplorationFilterPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPill(painter, palette().color(QPalette::Highlight));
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
    m_dropZone = new ShelfDropZone(tr("Filter"), this);
    m_dropZone->setObjectName(QStringLiteral("ShelfDropZone.filter"));
    layout->addWidget(m_dropZone);
    connect(m_dropZone, &ShelfDropZone::columnDropped, this, &ExplorationFilterShelf::addRequested);
}

void ExplorationFilterShelf::setEntries(const std::vector<FilterShelfEntry>& entries, const std::optional<Uuid>& frameId)
{
    for (ExplorationFilterPill* pill : pills()) {
        m_pills->removeWidget(pill);
        pill->hide();
        pill->deleteLater();
    }
    for (const FilterShelfEntry& entry : entries) {
        auto* pill = new ExplorationFilterPill(entry.column, entry.ruleCount, frameId, this);
        m_pills->addWidget(pill);
        connect(pill, &ExplorationFilterPill::configureRequested, this, &ExplorationFilterShelf::configureRequested);
        connect(pill, &ExplorationFilterPill::removeRequested, this, &ExplorationFilterShelf::removeRequested);
        connect(pill, &ExplorationFilterPill::revealRequested, this, &ExplorationFilterShelf::revealRequested);
    }
}

std::vector<ExplorationFilterPill*> ExplorationFilterShelf::pills() const
{
    std::vector<ExplorationFilterPill*> out;
    for (int i = 0; i < m_pills->count(); ++i)
        if (auto* pill = qobject_cast<ExplorationFilterPill*>(m_pills->itemAt(i)->widget()))
            out.push_back(pill);
    return out;
}

ExplorationFilterPill* ExplorationFilterShelf::pill(const std::string& column) const
{
    for (ExplorationFilterPill* each : pills())
        if (each->column() == column)
            return each;
    return nullptr;
}

} // namespace vorn
