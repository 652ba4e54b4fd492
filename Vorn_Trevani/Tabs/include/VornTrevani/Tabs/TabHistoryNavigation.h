#pragma once
// The back and forward controls of a tab bar over the manager's history
// (newest entry first; historyOffset = k steps back from it, n entries).
// Back is possible when n > 0 and k ≠ n − 1, forward when k ≠ 0. The back
// list is H[k+1] … H[n−1] (nearest first), the forward list H[k−1] … H[0];
// choosing entry j of a list moves to offset k + j + 1, respectively k − j − 1.
// Every move is a write of historyOffset (the manager navigates).
//
// Main thread only.

#include "VornTrevani/Tabs/DocumentTabBarItem.h"

#include <QList>

namespace vorn {

class DocumentTabBarManager;

[[nodiscard]] bool canStepBack(const DocumentTabBarManager& manager);
[[nodiscard]] bool canStepForward(const DocumentTabBarManager& manager);
void stepBack(DocumentTabBarManager& manager);
void stepForward(DocumentTabBarManager& manager);

[[nodiscard]] QList<DocumentTabBarItemPtr> backHistory(const DocumentTabBarManager& manager);
[[nodiscard]] QList<DocumentTabBarItemPtr> forwardHistory(const DocumentTabBarManager& manager);
void chooseBackEntry(DocumentTabBarManager& manager, int position);
void chooseForwardEntry(DocumentTabBarManager& manager, int position);

} // namespace vorn
