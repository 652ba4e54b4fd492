/*
 * Hooks the exploration page into the document page registry and gives charts a default theme that
 * follows the application's palette. Registration installs the theme provider first, then hands
 * over two widget hooks and a factory that builds a page for a DataChart.
 */
#include "VornTrevani/ExplorationViews/ExplorationPageRegistration.h"

#include "VornTrevani/ChartInspector/ThemePreview.h"
#include "VornTrevani/Charts/AppearanceTheme.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/ControlsViews/Appearance.h"
#include "VornTrevani/ExplorationViews/ExplorationChartContainerView.h"
#include "VornTrevani/ExplorationViews/ExplorationInspectorView.h"
#include "VornTrevani/ExplorationViews/ExplorationPage.h"
#include "VornTrevani/PagesViews/DocumentPageRegistry.h"

#include <QGuiApplication>

#include <utility>

namespace vorn {

void installAppearanceChartTheme()
{
    setAppearanceThemeProvider([]() -> std::string {
        // No GUI application, no appearance: an empty answer is the default theme.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return {};
        // The palette is read each time the provider runs, not once at installation, so a later
        // switch between light and dark shows in the next answer.
        return inspector::defaultThemeIdentifier(isDarkAppearance(QGuiApplication::palette())).toStdString();
    });
}

void registerExplorationPage(DocumentPageRegistry& pages)
{
    installAppearanceChartTheme();
    DocumentPageRegistry::Hooks hooks;
    // The hook receives a plain QWidget, so the cast filters it: a null or a page of another class
    // yields nullptr.
    hooks.focusWidget = [](QWidget* page) -> QWidget* {
        auto* exploration = qobject_cast<ExplorationPage*>(page);
        return exploration ? exploration->chartContainer() : nullptr;
    };
    hooks.inspectorPane = [](QWidget* page) -> QWidget* {
        auto* exploration = qobject_cast<ExplorationPage*>(page);
        return exploration ? exploration->inspectorView() : nullptr;
    };
    pages.registerPage<DataChart>(DocumentItemType::Exploration, {},
        [](const std::shared_ptr<DataChart>& chart, Document& document, QWidget* parent) {
            return new ExplorationPage(document, chart, parent);
        },
        std::move(hooks));
}

} // namespace vorn
