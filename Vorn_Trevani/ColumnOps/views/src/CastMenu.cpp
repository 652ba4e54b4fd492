#include "VornTrevani/ColumnOpsViews/CastMenu.h"

#include "VornTrevani/ColumnOps/CastTargets.h"
#include "VornTrevani/ColumnOps/ColumnOperations.h"

#include <QCoreApplication>


namespace vorn {

void addCastTargets(QMenu& menu, const std::function<void(QAction&, const CastableType&)>& make)
{
    for (const CastTargetEntry& entry : castTargetEntries()) {
        switch (entry.kind) {
        case CastTargetEntry::Kind::separator:
            menu.addSeparator();
            break;
        case CastTargetEntry::Kind::heading: {
            // A group's heading: never chosen, in the small bold font, grey
            // as a disabled item reads. A section, so the menu's letters
            // pass it by.
            QAction* heading = menu.addSection(QCoreApplication::translate("vorn::CastTargets", entry.title));
            heading->setEnabled(false);
            QFont font = menu.font();
            font.setBold(true);
            font.setPixelSize(11);
            heading->setFont(font);
            break;
        }
        case CastTargetEntry::Kind::type: {
            QAction* action = menu.addAction(QCoreApplication::translate("vorn::CastTargets", entry.title));
            make(*action, CastableType(*entry.type));
            break;
        }
        }
    }
}

CastMenu::CastMenu(const std::vector<CastableType>& types, bool isEnabled, QWidget* parent)
    : QMenu(tr("Cast To"), parent)
{
    addCastTargets(*this, [&](QAction& action, const CastableType& type) {
        action.setEnabled(isEnabled);
        // Only the columns' one current type carries a mark; the others show
        // none (a checkable entry would draw an empty box beside each).
        const bool current = types.size() == 1 && types.front() == type;
        action.setCheckable(current);
        action.setChecked(current);
        connect(&action, &QAction::triggered, this, [this, type] { emit typeChosen(type); });
    });
}

CastToSubmenu::CastToSubmenu(DataFrame& frame, std::vector<std::string> selectedColumns, UndoManager* undoManager,
    QWidget* parent)
    : QMenu(tr("Cast To"), parent)
    , m_frame(frame)
    , m_selectedColumns(std::move(selectedColumns))
    , m_undoManager(undoManager)
{
    addCastTargets(*this, [this](QAction& action, const CastableType& type) {
        connect(&action, &QAction::triggered, this, [this, type] { cast(type); });
    });
}

void CastToSubmenu::cast(const CastableType& type)
{
    // One step and one undo entry per column, so each cast can be undone alone.
    for (const std::string& column : m_selectedColumns)
        castColumns(m_frame, {column}, type, m_undoManager);
}

} // namespace vorn
