/*
 * Builds the pieces of a detail form: text made of styled runs, rows made of toned parts, and
 * lookup of a section by title. Database values become runs in which null, empty text and
 * invisible characters are told apart by style. The row builders fix which fields each kind of row
 * uses, and the plain() methods flatten runs and rows back to unstyled strings.
 */
#include "VornTrevani/StepDetails/DetailForm.h"

#include "VornTrevani/TableGrid/CellValueFormatter.h"

#include <QStringList>

namespace vorn {

DetailText::DetailText(const QString& text)
{
    // Empty text adds no run at all, and DetailRow::plain() relies on that to skip empty parts.
    if (!text.isEmpty())
        runs.push_back({text, Run::Style::plain});
}

DetailText::DetailText(const char* text)
    : DetailText(QString::fromUtf8(text))
{
}

QString DetailText::plain() const
{
    QString text;
    for (const Run& run : runs)
        text += run.text;
    return text;
}

void DetailText::append(const DetailText& other)
{
    runs.insert(runs.end(), other.runs.begin(), other.runs.end());
}

DetailText cellValueText(const OptionalDatabaseValue& value)
{
    DetailText text;
    // Null and empty text are handled first, each with its own placeholder, so neither ends up as
    // a value with no runs.
    if (!value) {
        text.runs.push_back({CellValueFormatter::nullPlaceholder, DetailText::Run::Style::placeholder});
        return text;
    }
    const QString shown = QString::fromStdString(value->toString());
    if (shown.isEmpty()) {
        text.runs.push_back({CellValueFormatter::emptyPlaceholder, DetailText::Run::Style::placeholder});
        return text;
    }
    // Text that needs no formatting becomes a single plain run; otherwise there is one run per
    // token, with invisible characters styled as symbols.
    if (!CellValueFormatter::needsFormatting(shown))
        return DetailText(shown);
    for (const CellValueFormatter::Token& token : CellValueFormatter::tokens(shown))
        text.runs.push_back({token.text,
            token.kind == CellValueFormatter::Token::Kind::invisible ? DetailText::Run::Style::symbol
                                                                     : DetailText::Run::Style::plain});
    return text;
}

DetailText joinedCellValues(const std::vector<OptionalDatabaseValue>& values)
{
    DetailText text;
    for (size_t i = 0; i < values.size(); ++i) {
        // The separator goes before each value but the first: null and "a" give the null
        // placeholder, ", " and "a". No values give no runs.
        if (i > 0)
            text.append(DetailText(QStringLiteral(", ")));
        text.append(cellValueText(values[i]));
    }
    return text;
}

DetailRow DetailRow::labelled(QString title, DetailText value, QString help)
{
    return {Kind::labelled, std::move(title), {DetailPart{std::move(value), DetailTone::plain}}, std::move(help)};
}

DetailRow DetailRow::line(std::vector<DetailPart> parts)
{
    return {Kind::parts, {}, std::move(parts), {}};
}

DetailRow DetailRow::name(const QString& name)
{
    return line({{DetailText(name), DetailTone::name}});
}

DetailRow DetailRow::block(const QString& text)
{
    return {Kind::block, {}, {DetailPart{DetailText(text), DetailTone::name}}, {}};
}

QString DetailRow::plain() const
{
    // Joins the title and the non-empty parts with single spaces, so title "Column" with value
    // "price" reads "Column price". The help text is not included.
    QStringList texts;
    if (!title.isEmpty())
        texts << title;
    for (const DetailPart& part : parts)
        if (!part.text.runs.empty())
            texts << part.text.plain();
    return texts.join(QLatin1Char(' '));
}

const DetailSection* findSection(const DetailForm& form, const QString& title)
{
    // The whole title must match, count included, as in "Mappings (2)"; the first match wins. The
    // result points into `form`, so it must not outlive the form or a change to its sections.
    for (const DetailSection& section : form)
        if (section.title == title)
            return &section;
    return nullptr;
}

} // namespace vorn
