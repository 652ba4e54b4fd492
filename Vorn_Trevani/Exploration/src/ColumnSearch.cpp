/*
 * Narrows a list of columns by filters on type and name. filterColumnsBySearch turns the filters
 * into tokens, splits them into type and name groups, and keeps a column that satisfies at least
 * one token of each group present. Names are compared as raw bytes when they and the tokens are
 * ASCII, and as QString otherwise. searchColumns runs the stored filters first and then the text
 * being typed.
 */
#include "VornTrevani/Exploration/ColumnSearch.h"

#include <QByteArray>
#include <QLatin1StringView>

#include <algorithm>
#include <string_view>

namespace vorn {

// These names are both what type filters compare against and what columnTypeFilterOption offers,
// so a change here must be made there too. They are not translated.
QString columnTypeGroup(CastableTypeId id)
{
    switch (id) {
    case CastableTypeId::Invalid: return QStringLiteral("Invalid");
    case CastableTypeId::Bool: return QStringLiteral("Boolean");
    case CastableTypeId::TinyInt:
    case CastableTypeId::SmallInt:
    case CastableTypeId::Integer:
    case CastableTypeId::BigInt:
    case CastableTypeId::UTinyInt:
    case CastableTypeId::USmallInt:
    case CastableTypeId::UInteger:
    case CastableTypeId::UBigInt: return QStringLiteral("Integer");
    case CastableTypeId::Float:
    case CastableTypeId::Double:
    case CastableTypeId::Decimal: return QStringLiteral("Decimal");
    case CastableTypeId::String: return QStringLiteral("String");
    case CastableTypeId::Time:
    case CastableTypeId::TimeTZ:
    case CastableTypeId::Date:
    case CastableTypeId::Timestamp:
    case CastableTypeId::TimestampS:
    case CastableTypeId::TimestampMS:
    case CastableTypeId::TimestampNS:
    case CastableTypeId::TimestampTZ: return QStringLiteral("Time");
    case CastableTypeId::Array:
    case CastableTypeId::List: return QStringLiteral("Array");
    }
    return QStringLiteral("Invalid");
}

namespace {

// Holds a filter's value in both forms, so the conversion is done once per filter instead of once
// per column.
struct Token {
    FilterType type;
    QString value;
    // The value's bytes when it is plain ASCII, else empty with `ascii` false.
    QByteArray asciiValue;
    bool ascii = false;
};

bool isAscii(std::string_view text)
{
    // The cast matters where char is signed: byte 0xC3 would be negative there and pass as below
    // 0x80.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

Token makeToken(const Filter& filter)
{
    Token token{filter.type, filter.value, {}, false};
    if (std::all_of(filter.value.begin(), filter.value.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        token.asciiValue = filter.value.toLatin1();
        token.ascii = true;
    }
    return token;
}

// Matching ignores case: compared case-insensitively in place rather than
// through lower-cased copies, which a frame of many columns would pay for
// at every keystroke.
constexpr Qt::CaseSensitivity anyCase = Qt::CaseInsensitive;

// Types match as whole words only: "int" does not match "Integer", and the other filter types hold
// for no column.
bool typeTokenHolds(const Token& token, const QString& group)
{
    switch (token.type) {
    case FilterType::Is: return group.compare(token.value, anyCase) == 0;
    case FilterType::IsNot: return group.compare(token.value, anyCase) != 0;
    default: return false;
    }
}

// Both in ASCII, where case folding is the ASCII one: compared in place,
// without decoding the name (a frame may have tens of thousands of columns).
bool asciiNameTokenHolds(const Token& token, QLatin1StringView name)
{
    // The view borrows the token's bytes, so the token must outlive it.
    const QLatin1StringView value(token.asciiValue);
    switch (token.type) {
    case FilterType::Is: return name.compare(value, anyCase) == 0;
    case FilterType::IsNot: return name.compare(value, anyCase) != 0;
    case FilterType::Contains: return name.contains(value, anyCase);
    case FilterType::DoesNotContain: return !name.contains(value, anyCase);
    case FilterType::BeginsWith: return name.startsWith(value, anyCase);
    case FilterType::EndsWith: return name.endsWith(value, anyCase);
    }
    return false;
}

// Must give the same answers as asciiNameTokenHolds, because the path taken depends only on the
// characters involved. A filter type added to one belongs in the other.
bool nameTokenHolds(const Token& token, const QString& name)
{
    switch (token.type) {
    case FilterType::Is: return name.compare(token.value, anyCase) == 0;
    case FilterType::IsNot: return name.compare(token.value, anyCase) != 0;
    case FilterType::Contains: return name.contains(token.value, anyCase);
    case FilterType::DoesNotContain: return !name.contains(token.value, anyCase);
    case FilterType::BeginsWith: return name.startsWith(token.value, anyCase);
    case FilterType::EndsWith: return name.endsWith(token.value, anyCase);
    }
    return false;
}

} // namespace

std::vector<SchemaItem> filterColumnsBySearch(const std::vector<SchemaItem>& columns, const std::vector<Filter>& filters)
{
    if (filters.empty())
        return columns;
    std::vector<Token> typeTokens;
    std::vector<Token> nameTokens;
    for (const Filter& filter : filters) {
        // A filter with no option, or with one not called "type", applies to the name.
        const bool isType = filter.option && filter.option->name.toLower() == QLatin1String("type");
        (isType ? typeTokens : nameTokens).push_back(makeToken(filter));
    }
    // One non-ASCII name token sends every column through the QString path. With no name tokens
    // this is true, but then it is not used.
    const bool asciiTokens = std::all_of(nameTokens.begin(), nameTokens.end(), [](const Token& t) { return t.ascii; });
    // The kept rows are counted first and copied once, into a list of their
    // exact size (a grown list would move its items at every doubling).
    std::vector<bool> keeps(columns.size(), false);
    size_t keptCount = 0;
    for (size_t index = 0; index < columns.size(); ++index) {
        const SchemaItem& column = columns[index];
        // Tokens of one group are alternatives, while the two groups must both hold. With type is
        // Integer, type is String and name contains "id", a BigInt "user_id" stays and a Double
        // "id" goes.
        if (!typeTokens.empty()) {
            const QString group = columnTypeGroup(column.type.id);
            bool holds = false;
            for (const Token& token : typeTokens)
                holds = holds || typeTokenHolds(token, group);
            if (!holds)
                continue;
        }
        if (!nameTokens.empty()) {
            bool holds = false;
            if (asciiTokens && isAscii(column.name)) {
                // Reading the bytes as Latin-1 is right only for ASCII; the two UTF-8 bytes of "é"
                // would become two characters. The view borrows from the column, which stays in
                // place during the loop.
                const QLatin1StringView name(column.name.data(), qsizetype(column.name.size()));
                for (const Token& token : nameTokens)
                    holds = holds || asciiNameTokenHolds(token, name);
            } else {
                const QString name = QString::fromStdString(column.name);
                for (const Token& token : nameTokens)
                    holds = holds || nameTokenHolds(token, name);
            }
            if (!holds)
                continue;
        }
        keeps[index] = true;
        ++keptCount;
    }
    std::vector<SchemaItem> kept;
    kept.reserve(keptCount);
    // The second pass follows the input order, so filtering never reorders columns.
    for (size_t index = 0; index < columns.size(); ++index)
        if (keeps[index])
            kept.push_back(columns[index]);
    return kept;
}

std::vector<SchemaItem> searchColumns(const std::vector<SchemaItem>& columns, const FilterState& state)
{
    std::vector<SchemaItem> kept = filterColumnsBySearch(columns, state.filters);
    const QString text = state.value.trimmed();
    if (text.isEmpty())
        return kept;
    // The typed text gets a pass of its own so that it narrows the filtered list. Added to
    // state.filters it would be just one more alternative within its group, and could let more
    // columns through.
    return filterColumnsBySearch(kept, {Filter::typed(text)});
}

// The values have to match the names from columnTypeGroup except for case, since a type token
// compares the whole word. "Array" and "Invalid" are not offered.
FilterOption columnTypeFilterOption()
{
    return {QStringLiteral("Type"),
        {QStringLiteral("String"), QStringLiteral("Boolean"), QStringLiteral("Integer"), QStringLiteral("Decimal"),
            QStringLiteral("Time")}};
}

} // namespace vorn
