#pragma once
// The set-up of the roads that work in the chart tab's inspector: the
// chart's Structure scope shown with the inspector beside it, the window
// active and no menu open, as a person has it before choosing an element.

#include "ChartRoadFixture.h"
#include "KeyboardSweep.h"

#include "VornTrevani/ExplorationViews/ExplorationSidebar.h"

#include <QMainWindow>
#include <QTest>

namespace vorn::test {

class InspectorRoadFixture : public ChartRoadFixture {
protected:
    using ChartRoadFixture::ChartRoadFixture;

    // The Structure scope with the inspector shown, nothing chosen.
    void editing()
    {
        sweep::closeMenus();
        if (!window->isActiveWindow()) {
            window->activateWindow();
            (void)QTest::qWaitForWindowActive(window, 10000);
        }
        page->sidebar()->setSelectedScope(ExplorationSidebarScope::chartStructure);
        processEventsUntil([&] { return page->controller()->isEditingMode() && page->inspectorView()->isVisible() && settled(); }, roadTimeoutMs);
    }
};

} // namespace vorn::test
