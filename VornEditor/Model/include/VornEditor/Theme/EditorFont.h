#pragma once
// A font of the editor, described rather than loaded: the widgets resolve the
// design to the system's proportional or monospaced font of that size.

namespace vorn::editor {

struct EditorFont {
    enum class Design {
        system,
        monospaced,
    };
    enum class Weight {
        regular,
        medium,
        semibold,
    };

    Design design = Design::system;
    double pointSize = 12;
    Weight weight = Weight::regular;

    [[nodiscard]] static constexpr EditorFont system(double pointSize, Weight weight = Weight::regular)
    {
        return {Design::system, pointSize, weight};
    }
    [[nodiscard]] static constexpr EditorFont monospaced(double pointSize, Weight weight = Weight::regular)
    {
        return {Design::monospaced, pointSize, weight};
    }

    friend constexpr bool operator==(const EditorFont&, const EditorFont&) = default;
};

} // namespace vorn::editor
