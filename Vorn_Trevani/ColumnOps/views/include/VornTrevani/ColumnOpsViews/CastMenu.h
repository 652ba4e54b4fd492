#pragma once
// The "Cast To" submenus. CastMenu (the preview table's) shows the targets,
// checks the target columns' type when they share exactly one, and reports
// the chosen type; CastToSubmenu (the distribution grid's and inspector's)
// casts each selected column itself, one undoable step per column.
//
// Main thread only.

#include <VornCore/Types/CastableType.h>

#include <QMenu>

#include <functional>
#include <string>
#include <vector>

namespace vorn {

class DataFrame;
class UndoManager;

class CastMenu : public QMenu {
    Q_OBJECT

public:
    // `types`: the distinct types of the target columns. Disabled type items
    // (a read-only table) show but cannot be chosen.
    CastMenu(const std::vector<CastableType>& types, bool isEnabled, QWidget* parent = nullptr);

signals:
    void typeChosen(const vorn::CastableType& type);
};

class CastToSubmenu : public QMenu {
    Q_OBJECT

public:
    // The frame must outlive the menu (menus live only while open).
    CastToSubmenu(DataFrame& frame, std::vector<std::string> selectedColumns, UndoManager* undoManager,
        QWidget* parent = nullptr);

private:
    void cast(const CastableType& type);

    DataFrame& m_frame;
    std::vector<std::string> m_selectedColumns;
    UndoManager* m_undoManager;
};

// Adds the cast targets to `menu`, calling `make` for each type item.
void addCastTargets(QMenu& menu, const std::function<void(QAction&, const CastableType&)>& make);

} // namespace vorn
