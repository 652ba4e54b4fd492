#pragma once
// Text made of runs, each with its own font and colour: what completion and
// quick help show. The widgets turn the runs into formatted text.

#include "VornEditor/Theme/EditorColor.h"
#include "VornEditor/Theme/EditorFont.h"

#include <QString>

#include <vector>

namespace vorn::editor {

struct EntityStyle {
    EditorFont font;
    EditorColor color;

    friend bool operator==(const EntityStyle&, const EntityStyle&) = default;
};

struct StyledRun {
    QString text;
    EditorFont font;
    EditorColor color;

    friend bool operator==(const StyledRun&, const StyledRun&) = default;
};

struct StyledText {
    std::vector<StyledRun> runs;

    StyledText& append(const QString& text, const EditorFont& font, const EditorColor& color)
    {
        runs.push_back({text, font, color});
        return *this;
    }
    StyledText& append(const QString& text, const EntityStyle& style)
    {
        return append(text, style.font, style.color);
    }

    // The runs' texts joined.
    [[nodiscard]] QString plainText() const
    {
        QString text;
        for (const StyledRun& run : runs)
            text += run.text;
        return text;
    }

    friend bool operator==(const StyledText&, const StyledText&) = default;
};

} // namespace vorn::editor
