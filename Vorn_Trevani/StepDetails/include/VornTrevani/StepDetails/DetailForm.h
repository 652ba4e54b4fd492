#pragma once
// What a detail view shows, as plain data: titled sections of rows. A row is
// either a titled value ("Column: price"), a line of styled parts ("a ↔ b
// → c") or a block of selectable text (a query). The views lay each section
// out as a group box over a form layout; the view models build these values
// and the tests read them, so what a user sees is tested without a window.
//
// Cell values are shown the way the grid shows them: NULL and empty texts as
// the tokens "NULL" and "EMPTY", invisible characters as symbols.
//
// Values; any thread.

#include <VornCore/Values/AnyDatabaseValue.h>

#include <QString>

#include <optional>
#include <vector>

namespace vorn {

// A text of runs, each plain, a placeholder token (NULL, EMPTY) or the
// symbol of an invisible character.
struct DetailText {
    struct Run {
        enum class Style { plain, placeholder, symbol };
        QString text;
        Style style = Style::plain;
        friend bool operator==(const Run&, const Run&) = default;
    };
    std::vector<Run> runs;

    DetailText() = default;
    // One plain run (none for an empty text).
    DetailText(const QString& text); // NOLINT(google-explicit-constructor): texts read as plain text
    DetailText(const char* text);    // NOLINT(google-explicit-constructor)

    // What the runs read as, tokens and symbols included.
    [[nodiscard]] QString plain() const;
    void append(const DetailText& other);
    friend bool operator==(const DetailText&, const DetailText&) = default;
};

// A cell value as the grid shows it: NULL for an absent value, EMPTY for an
// empty text, symbols for invisible characters; the value's own text otherwise.
[[nodiscard]] DetailText cellValueText(const OptionalDatabaseValue& value);
// The values joined by ", ".
[[nodiscard]] DetailText joinedCellValues(const std::vector<OptionalDatabaseValue>& values);

// How a part of a row is drawn.
enum class DetailTone {
    plain,          // body text
    name,           // a column, frame or value: monospaced body text
    secondaryName,  // monospaced, in the secondary colour (compared values)
    accentName,     // monospaced, medium weight, purple (a replacement value)
    operatorLabel,  // small medium text in blue (a comparison)
    secondaryLabel, // small medium text in the secondary colour (a direction)
    resultLabel,    // small medium text in purple (a result name)
    badge,          // small purple text on a light purple rounded badge (an aggregation)
    arrow,          // an arrow in the secondary colour
};

struct DetailPart {
    DetailText text;
    DetailTone tone = DetailTone::plain;
    friend bool operator==(const DetailPart&, const DetailPart&) = default;
};

struct DetailRow {
    enum class Kind {
        labelled, // `title` beside `parts` (one plain part)
        parts,    // the parts in one line
        block,    // one selectable text that keeps its line breaks
    };
    Kind kind = Kind::labelled;
    QString title;
    std::vector<DetailPart> parts;
    // Shown when the pointer rests on the row (a file's full path).
    QString help;

    static DetailRow labelled(QString title, DetailText value, QString help = {});
    static DetailRow line(std::vector<DetailPart> parts);
    static DetailRow name(const QString& name); // one monospaced name
    static DetailRow block(const QString& text);

    // The row's texts joined by " " (title first): what a screen reader reads.
    [[nodiscard]] QString plain() const;
    friend bool operator==(const DetailRow&, const DetailRow&) = default;
};

struct DetailSection {
    QString title;
    std::vector<DetailRow> rows;
    friend bool operator==(const DetailSection&, const DetailSection&) = default;
};

using DetailForm = std::vector<DetailSection>;

// The section titled `title`, or none.
[[nodiscard]] const DetailSection* findSection(const DetailForm& form, const QString& title);

} // namespace vorn
