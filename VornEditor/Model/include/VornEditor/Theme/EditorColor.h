#pragma once
// A colour of the editor's theme, pills and completion entries, without a
// GUI dependency: the widgets turn it into a QColor when they paint.
//
// A colour is either sRGB components or one of the platform's named colours,
// which the widgets take from the current palette, so they follow the light
// or dark appearance by themselves. Components may lie outside 0…1; the
// widgets clamp when they paint.

#include <optional>

namespace vorn::editor {

struct EditorColor {
    enum class System {
        blue,
        orange,
        teal,
        green,
        purple,
        red,
        yellow,
        gray,
        selectedTextBackground,
    };

    // Set for a named colour of the platform; the components are then unused.
    std::optional<System> system;
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    [[nodiscard]] static constexpr EditorColor rgb(double red, double green, double blue, double alpha = 1)
    {
        return {std::nullopt, red, green, blue, alpha};
    }
    // Components in 255ths, as design tables give them.
    [[nodiscard]] static constexpr EditorColor rgb255(int red, int green, int blue, double alpha = 1)
    {
        return {std::nullopt, red / 255.0, green / 255.0, blue / 255.0, alpha};
    }
    [[nodiscard]] static constexpr EditorColor named(System system, double alpha = 1)
    {
        return {system, 0, 0, 0, alpha};
    }
    [[nodiscard]] static constexpr EditorColor white() { return rgb(1, 1, 1); }
    [[nodiscard]] static constexpr EditorColor black(double alpha = 1) { return rgb(0, 0, 0, alpha); }

    // The same colour with its alpha replaced.
    [[nodiscard]] constexpr EditorColor withAlpha(double newAlpha) const
    {
        EditorColor copy = *this;
        copy.alpha = newAlpha;
        return copy;
    }

    friend constexpr bool operator==(const EditorColor&, const EditorColor&) = default;
};

} // namespace vorn::editor
