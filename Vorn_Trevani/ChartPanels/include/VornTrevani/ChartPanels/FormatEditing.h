#pragma once
// The state behind the format editor of data labels and axes: which kind of
// format the user picked and the options of every kind (kept while the
// editor lives, so switching kinds and back restores them), a prefix and a
// suffix around the value, and the sample the result is previewed on.
//
// A loaded format the controls cannot show — a custom pattern, a fixed date
// pattern, `none`, a template nested in a template — is held as it is and
// shown as "Custom" until the user picks a kind: editing the prefix or the
// suffix keeps it. A compact format keeps the case it was loaded with.
//
// Pure; any thread (titles are translated on the calling thread).

#include "ChartSpec/Values/TickFormat.h"

#include <VornCore/Values/Date.h>

#include <QString>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorn::panels {

// The value a format is previewed on: a number, a date or a text.
struct FormatPreviewSample {
    std::variant<double, vorn::Date, std::string> value = 1234.5;

    enum class Case { number, date, text };
    [[nodiscard]] Case sampleCase() const { return Case(value.index()); }
    friend bool operator==(const FormatPreviewSample&, const FormatPreviewSample&) = default;
};

// The value a format previews on, for values of this case whose largest is
// `maximum` (when known and finite): the word "Text" for text; for dates the
// date `maximum` milliseconds after 1970 (2026-01-01 00:00 UTC when
// unknown); for numbers `maximum` (1234.5 when unknown). An axis's ticks and
// a mark's labels preview on it alike.
[[nodiscard]] FormatPreviewSample formatSample(FormatPreviewSample::Case sample, std::optional<double> maximum);

// The kinds, in pop-up order; `custom` is never offered, only shown while a
// format the controls cannot show is held.
enum class FormatKind { automatic, number, currency, percent, unit, date, custom };

// "Automatic", "Number", "Currency", "Percent", "Unit", "Date", "Custom".
[[nodiscard]] QString formatKindTitle(FormatKind kind);
// number: automatic … unit; date: automatic, date; text: automatic.
[[nodiscard]] std::vector<FormatKind> availableKinds(FormatPreviewSample::Case sample);
// "Grams" …; an id not in the table is the bare id.
[[nodiscard]] QString unitName(std::string_view id);
// "Grams (g)"; an id not in the table is the bare id.
[[nodiscard]] QString unitTitle(std::string_view id);
// "Mass", "Length", "Duration", "Data Size".
[[nodiscard]] QString dimensionTitle(chart::UnitDimension dimension);
// The unit of factor 1 (the first unit when none has it).
[[nodiscard]] std::string baseUnit(chart::UnitDimension dimension);

struct FormatEditState {
    FormatKind kind = FormatKind::automatic;
    int64_t decimals = 0;
    bool compact = false;
    // The case of a compact format as loaded; a new one is upper-case.
    bool compactUppercase = true;
    std::string currencySymbol = "$";
    chart::UnitDimension dimension = chart::UnitDimension::mass;
    std::string storedUnit = "g";
    std::optional<std::string> displayUnit;
    int64_t unitDecimals = 1;
    chart::DatePresetStyle dateStyle = chart::DatePresetStyle::medium;
    std::string prefix;
    std::string suffix;
    // The format shown as "Custom" (kind `custom`), kept until a kind is chosen.
    std::optional<chart::TickFormat> held;

    // The format the state describes, wrapped in a template when a prefix
    // or a suffix is set.
    [[nodiscard]] chart::TickFormat built() const;
    // Takes a format in; the options of other kinds keep their values. A
    // kind the sample does not offer becomes automatic.
    void apply(const chart::TickFormat& format, FormatPreviewSample::Case sample);
    // The user picks a kind: a held format is let go.
    void chooseKind(FormatKind chosen);
    // The user picks a measure: its base unit is stored, shown automatically.
    void chooseDimension(chart::UnitDimension chosen);

    friend bool operator==(const FormatEditState&, const FormatEditState&) = default;
};

// The sample under the format in the locale ("en_US"): numbers and dates
// through the format; a text as it is, between a template's prefix and suffix.
[[nodiscard]] QString sampleText(const FormatPreviewSample& sample, const chart::TickFormat& format,
    std::string_view localeName);

// The editor's own locale name: the application's current one.
[[nodiscard]] std::string currentLocaleName();

} // namespace vorn::panels
