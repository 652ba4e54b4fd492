// Writes the chart themes as the page reads them (its resolveChart applies
// one by id): generated at build time from the C++ definitions, so the two
// can never disagree. Usage: vorn-chart-themes <output.json>

#include <ChartSpec/Themes/ChartThemes.h>

#include "ChartSpec/Codec/JsonCodec.h"
#include <fstream>
#include <iostream>

using namespace vorn::chart;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: vorn-chart-themes <output.json>\n";
        return 2;
    }
    Json out = Json::object();
    for (const ChartThemeProvider& provider : ChartThemeRegistry::all()) {
        const ChartTheme theme = provider.theme();
        Json palette = Json::object();
        palette["defaultMark"] = encodeValue(theme.palette.defaultMark);
        palette["categorical"] = encodeValue(theme.palette.categorical);
        palette["sequential"] = encodeValue(theme.palette.sequential);
        palette["diverging"] = encodeValue(theme.palette.diverging);
        Json axis = Json::object();
        axis["lineColor"] = encodeValue(theme.axis.lineColor);
        axis["textColor"] = encodeValue(theme.axis.textColor);
        axis["gridColor"] = theme.axis.gridColor ? encodeValue(*theme.axis.gridColor) : Json(nullptr);
        Json entry = Json::object();
        entry["name"] = std::string(provider.displayName);
        entry["background"] = theme.background ? encodeValue(*theme.background) : Json(nullptr);
        entry["palette"] = palette;
        entry["axis"] = axis;
        entry["title"] = Json {{"color", encodeValue(theme.title.color)}};
        out[std::string(provider.themeId)] = entry;
    }
    std::ofstream file(argv[1]);
    file << out.dump(2) << '\n';
    return file ? 0 : 1;
}
