/*
 * Steps through the manager's tab history, which runs from newest to oldest: going back raises the
 * offset and going forward lowers it.
 */
#include "VornTrevani/Tabs/TabHistoryNavigation.h"

#include "VornTrevani/Tabs/DocumentTabBarManager.h"

namespace vorn {

bool canStepBack(const DocumentTabBarManager& manager)
{
    const qsizetype n = manager.history().size();
    // The test for an empty history is needed because n - 1 would be -1, which differs from offset
    // 0 and would allow a step.
    return n != 0 && manager.historyOffset() != n - 1;
}

bool canStepForward(const DocumentTabBarManager& manager)
{
    return manager.historyOffset() != 0;
}

void stepBack(DocumentTabBarManager& manager)
{
    if (canStepBack(manager))
        manager.setHistoryOffset(manager.historyOffset() + 1);
}

void stepForward(DocumentTabBarManager& manager)
{
    if (canStepForward(manager))
        manager.setHistoryOffset(manager.historyOffset() - 1);
}

// Nearest entry first: with C, B, A at offset 1 this gives A, and forwardHistory gives C.
QList<DocumentTabBarItemPtr> backHistory(const DocumentTabBarManager& manager)
{
    const QList<DocumentTabBarItemPtr>& history = manager.history();
    QList<DocumentTabBarItemPtr> entries;
    for (qsizetype i = manager.historyOffset() + 1; i < history.size(); ++i)
        entries.append(history.at(i));
    return entries;
}

QList<DocumentTabBarItemPtr> forwardHistory(const DocumentTabBarManager& manager)
{
    const QList<DocumentTabBarItemPtr>& history = manager.history();
    QList<DocumentTabBarItemPtr> entries;
    for (qsizetype i = qMin<qsizetype>(manager.historyOffset(), history.size()) - 1; i >= 0; --i)
        entries.append(history.at(i));
    return entries;
}

void chooseBackEntry(DocumentTabBarManager& manager, int position)
{
    // position counts from 0 within backHistory, so 0 means one step back.
    manager.setHistoryOffset(manager.historyOffset() + position + 1);
}

void chooseForwardEntry(DocumentTabBarManager& manager, int position)
{
    manager.setHistoryOffset(manager.historyOffset() - position - 1);
}

} // namespace vorn
