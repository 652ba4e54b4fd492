/*
 * Formats a column's profile figures as the title and value rows of its card. profileColumnKind
 * picks the set of rows, and the small helpers turn each optional figure into text, with a dash
 * for one that is unknown. The pairing helper recognises a missing figure by that very dash, so
 * the helpers have to keep returning the same text for it.
 */
#include "VornTrevani/Profile/ProfileCardText.h"

#include "VornTrevani/Profile/ProfileStatistic.h"
#include "VornTrevani/Profile/ProfileText.h"
#include "VornTrevani/Controls/NumberDisplayFormatting.h"

#include <QLocale>

namespace vorn {

namespace {

const QString dash = QStringLiteral("\u2014");

QString integerText(std::optional<int64_t> value)
{
    return value ? formatGroupedInteger(*value, applicationLocaleName()) : dash;
}

// Rounds to two digits first and then trims: 3.50 becomes 3.5, and 12.00 loses both zeros and then
// the decimal point.
QString realText(std::optional<double> value)
{
    if (!value)
        return dash;
    QString text = QLocale().toString(*value, 'f', 2);
    // At most two fraction digits, no trailing zeros.
    const QString point = QLocale().decimalPoint();
    // Zeros are stripped only when there is a decimal point; otherwise a text like 100 would be
    // cut to 1.
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

// Two unknown figures collapse into one dash, while a single unknown one keeps its place, as in 5
// / —.
QString paired(const QString& first, const QString& second)
{
    return first == dash && second == dash ? dash : first + QStringLiteral(" / ") + second;
}

QString range(std::optional<double> minimum, std::optional<double> maximum)
{
    if (!minimum && !maximum)
        return dash;
    return realText(minimum) + QStringLiteral(" - ") + realText(maximum);
}

// The English text doubles as the translation key, so rewording a title also changes its key.
QString title(const char* english)
{
    return profileText(english, english);
}

QString pairedTitle(const char* first, const char* second)
{
    return title(first) + QStringLiteral(" / ") + title(second);
}

} // namespace

// Text is the fallback, so it also covers lists and other types that the tests above it do not
// claim.
ProfileColumnKind profileColumnKind(const CastableType& type)
{
    if (type.isNumeric())
        return ProfileColumnKind::numeric;
    if (type.id == CastableTypeId::Bool)
        return ProfileColumnKind::boolean;
    if (type.isDate())
        return ProfileColumnKind::temporal;
    return ProfileColumnKind::text;
}

// The share is added only when the row count is known and at least 1, which also avoids a division
// by zero.
QString countWithShare(std::optional<int64_t> count, std::optional<int64_t> totalRows)
{
    if (!count)
        return dash;
    const QString number = integerText(count);
    if (!totalRows || *totalRows < 1)
        return number;
    const double share = static_cast<double>(*count) / static_cast<double>(*totalRows);
    // A tiny share that is not zero gets its own text, so it cannot be mistaken for none: 1 in
    // 5000 is 0.0002 and reads < 0.1%. A true zero goes through percentText.
    const QString shareText = share > 0 && share < 0.001 ? QStringLiteral("< 0.1%") : percentText(share);
    return number + QStringLiteral(" (") + shareText + QStringLiteral(")");
}

std::vector<ProfileCardRow> profileCardRows(const ProfileColumnData& c)
{
    // Built up front because each of the four kinds shows this row, though at different positions.
    const auto missing = ProfileCardRow{title("Missing"), countWithShare(c.missingCount, c.totalRows)};
    switch (profileColumnKind(c.type)) {
    case ProfileColumnKind::numeric:
        return {{pairedTitle("Mean", "Median"), paired(realText(c.mean), realText(c.numericMedian))},
            {pairedTitle("Std Dev", "Range"), paired(realText(c.standardDeviation), range(c.minimum, c.maximum))},
            {pairedTitle("Zeros", "Negatives"), paired(integerText(c.zeroCount), integerText(c.negativeCount))},
            missing};
    case ProfileColumnKind::boolean:
        return {{title("True"), countWithShare(c.trueCount, c.totalRows)},
            {title("False"), countWithShare(c.falseCount, c.totalRows)}, missing,
            {title("Total Count"), integerText(c.totalRows)}};
    case ProfileColumnKind::temporal:
        return {{title("Earliest"), c.earliest ? QString::fromStdString(*c.earliest) : dash},
            {title("Latest"), c.latest ? QString::fromStdString(*c.latest) : dash},
            {title("Span (days)"), realText(c.spanDays)}, missing};
    case ProfileColumnKind::text: break;
    }
    return {{title("Distinct"), countWithShare(c.distinctCount, c.totalRows)},
        {pairedTitle("Min Length", "Max Length"), paired(integerText(c.minLength), integerText(c.maxLength))}, missing};
}

} // namespace vorn
