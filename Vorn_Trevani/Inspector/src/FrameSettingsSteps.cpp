/*
 * Converts text sizes and column widths to slider positions and back, with the same two templates
 * for both step tables, and stores a frame's changed settings.
 */
#include "VornTrevani/Inspector/FrameSettingsSteps.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/FrameView/FrameViewNotifications.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

template <size_t N>
int nearestPosition(const std::array<double, N>& steps, double value)
{
    // NaN and infinities take the first step, as distances to them cannot be compared usefully.
    if (!std::isfinite(value))
        return 0;
    int best = 0;
    // Strictly nearer wins, so a tie keeps the lower step: size 9 lies between 8 and 10 and gives
    // position 0.
    for (int position = 1; position < int(N); ++position)
        if (std::abs(steps[size_t(position)] - value) < std::abs(steps[size_t(best)] - value))
            best = position;
    return best;
}

template <size_t N>
double stepAt(const std::array<double, N>& steps, int position)
{
    return steps[size_t(std::clamp(position, 0, int(N) - 1))];
}

} // namespace

int fontSizePosition(double size)
{
    return nearestPosition(frameFontSizes, size);
}

int columnsWidthPosition(double width)
{
    return nearestPosition(frameColumnWidths, width);
}

double fontSizeAt(int position)
{
    return stepAt(frameFontSizes, position);
}

double columnsWidthAt(int position)
{
    return stepAt(frameColumnWidths, position);
}

void changeFrameSettings(DataFrame& frame, const DataFrameSettings& settings)
{
    if (frame.settings == settings)
        return;
    frame.settings = settings;
    // Saved with the project: an unsaved change, which autosave and quitting keep.
    if (Document* document = frame.document())
        document->updateChangeCount(Document::ChangeKind::done);
    // Posted last, so that listeners find the new settings in the frame, and also for a frame
    // without a document.
    postSettingsDidChange(frame);
}

} // namespace vorn
