#include "VornTrevani/Exploration/ColumnSearch.h"

namespace vorn {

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

struct Token {
    FilterType type;
    QString value; // lower-cased
};

bool typeTokenHolds(const Token& token, const QString& group)
{
    switch (token.type) {
    case FilterType::Is: return group == token.value;
    case FilterType::IsNot: return group != token.value;
    default: return false;
    }
}

bool nameTokenHolds(const Token& token, const QString& name)
{
    switch (token.type) {
    case FilterType::Is: return name == token.value;
    case FilterType::IsNot: return name != token.value;
    case FilterType::Contains: return name.contains(token.value);
    case FilterType::DoesNotContain: return !name.contains(token.value);
    case FilterType::BeginsWith: return name.startsWith(token.value);
    case FilterType::EndsWith: return name.endsWith(token.value);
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
        const bool isType = filter.option && filter.option->name.toLower() == QLatin1String("type");
        (isType ? typeTokens : nameTokens).push_back({filter.type, filter.value.toLower()});
    }
    std::vector<SchemaItem> kept;
    for (const SchemaItem& column : columns) {
        if (!typeTokens.empty()) {
            const QString group = columnTypeGroup(column.type.id).toLower();
            bool holds = false;
            for (const Token& token : typeTokens)
                holds = holds || typeTokenHolds(token, group);
            if (!holds)
                continue;
        }
        if (!nameTokens.empty()) {
            const QString name = QString::fromStdString(column.name).toLower();
            bool holds = false;
            for (const Token& token : nameTokens)
                holds = holds || nameTokenHolds(token, name);
            if (!holds)
                continue;
        }
        kept.push_back(column);
    }
    return kept;
}

} // namespace vorn
