#pragma once
// How a floating search panel looks and searches. The creator fills it; a
// panel may replace some fields with its own (its title, say).

#include <QCoreApplication>
#include <QString>

namespace vorn {

// The backdrop the panel draws behind its field and results.
enum class SearchPanelMaterial { hudWindow, popover, menu };
// Whether the backdrop blends with what lies behind the window or within it.
enum class SearchPanelBlendingMode { behindWindow, withinWindow };

struct SearchPanelConfiguration {
    QString panelTitle = QCoreApplication::translate("vorn::SearchPanel", "Search");
    QString placeholderText = QCoreApplication::translate("vorn::SearchPanel", "Search...");
    int maxResults = 50;
    // Points; the panel grows from the initial height up to the field and
    // this much of results.
    double maxContentHeight = 450;
    double panelWidth = 500;
    double initialHeight = 100;
    double itemHeight = 56;
    double searchFieldHeight = 30;
    double cornerRadius = 10;
    // Seconds.
    double animationDuration = 0.15;
    SearchPanelMaterial material = SearchPanelMaterial::hudWindow;
    SearchPanelBlendingMode blendingMode = SearchPanelBlendingMode::behindWindow;
    // Seconds between the last keystroke and the search.
    double searchDelay = 0.1;
    int minimumSearchLength = 1;
    bool showResultsOnEmptySearch = true;
    // Search while the user types (else only on Return).
    bool instantSearch = true;
};

} // namespace vorn
