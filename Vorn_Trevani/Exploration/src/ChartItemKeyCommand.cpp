/*
 * Translates a key and its modifiers into a chart item command, a tool key or an annotation kind.
 * The three lookups hold no state and do not call one another, and an empty optional means the key
 * is not theirs. They differ in how they treat Ctrl and Shift.
 */
#include "VornTrevani/Exploration/ChartItemKeyCommand.h"

namespace vorn {

std::optional<ChartItemKeyCommand> chartItemKeyCommand(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag travels with arrows on some keyboards; it is no chord.
    modifiers &= ~Qt::KeypadModifier;
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const Qt::KeyboardModifiers chord = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Shift is not part of the chord, so Ctrl+Shift+D duplicates as well. Any other key with Ctrl
    // ends here, so Ctrl+Left never nudges.
    if (chord == Qt::ControlModifier)
        return key == Qt::Key_D ? std::optional<ChartItemKeyCommand>(ChartItemDuplicate {}) : std::nullopt;
    if (chord != Qt::NoModifier)
        return std::nullopt;
    // Shift+Left gives {-10, 0} and plain Down gives {0, 1}: y grows downwards.
    const double step = shift ? 10 : 1;
    switch (key) {
    case Qt::Key_Left: return ChartItemNudge {-step, 0};
    case Qt::Key_Right: return ChartItemNudge {step, 0};
    case Qt::Key_Down: return ChartItemNudge {0, step};
    case Qt::Key_Up: return ChartItemNudge {0, -step};
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // Shift with Delete or Backspace is left unclaimed.
        return shift ? std::nullopt : std::optional<ChartItemKeyCommand>(ChartItemDelete {});
    default: return std::nullopt;
    }
}

namespace {

// No chord: Shift may be held.
bool isPlain(Qt::KeyboardModifiers modifiers)
{
    return !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

std::optional<ChartToolKey> chartToolKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (!isPlain(modifiers))
        return std::nullopt;
    if (key == Qt::Key_T)
        return ChartToolKey::textTool;
    if (key == Qt::Key_Escape)
        return ChartToolKey::escape;
    return std::nullopt;
}

std::optional<ExplorationElementKind> chartAnnotationKeyKind(int key, Qt::KeyboardModifiers modifiers)
{
    if (!isPlain(modifiers))
        return std::nullopt;
    switch (key) {
    case Qt::Key_B: return ExplorationElementKind::annotationBox;
    case Qt::Key_L: return ExplorationElementKind::annotationLine;
    case Qt::Key_R: return ExplorationElementKind::annotationRange;
    default: return std::nullopt;
    }
}

} // namespace vorn
