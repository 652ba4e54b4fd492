/*
 * Treats a join type as a set of diagram regions (left only, both, right only) and converts
 * between the two, so that a click on a region can be turned into another join type. It also
 * supplies the texts shown for comparators and join types, and proposes the next key pair from the
 * columns that the existing keys leave unused. Nothing is stored here: callers pass in the current
 * keys, columns or type and keep the result themselves.
 */
#include "VornTrevani/MergeFrames/JoinKeys.h"

#include <QCoreApplication>

#include <algorithm>

namespace vorn::joinKeys {

namespace {

// The context has to equal the one in the QT_TRANSLATE_NOOP marks below. Those marks are what lets
// lupdate collect the strings, as it cannot see a literal through this helper.
QString translated(const char* text)
{
    return QCoreApplication::translate("JoinKeys", text);
}

struct Regions {
    bool left;
    bool both;
    bool right;
    friend bool operator==(const Regions&, const Regions&) = default;
};

// The seven types cover each combination of the three regions except the empty one, and no two
// types share a combination. afterClick depends on both facts when it searches for a type by its
// regions.
Regions regionsOf(FrameJoinType type)
{
    switch (type) {
    case FrameJoinType::inner: return {false, true, false};
    case FrameJoinType::left: return {true, true, false};
    case FrameJoinType::right: return {false, true, true};
    case FrameJoinType::outer: return {true, true, true};
    case FrameJoinType::leftAnti: return {true, false, false};
    case FrameJoinType::rightAnti: return {false, false, true};
    case FrameJoinType::outerExclusive: return {true, false, true};
    }
    // Reached for a value outside the enumerators, which then counts as an inner join.
    return {false, true, false};
}

} // namespace

QString comparatorSymbol(JoinComparator comparator)
{
    switch (comparator) {
    case JoinComparator::equal: return QStringLiteral("=");
    case JoinComparator::notEqual: return QStringLiteral("<>");
    case JoinComparator::lessThan: return QStringLiteral("<");
    case JoinComparator::lessThanOrEqual: return QStringLiteral("<=");
    case JoinComparator::greaterThan: return QStringLiteral(">");
    case JoinComparator::greaterThanOrEqual: return QStringLiteral(">=");
    }
    return {};
}

QString comparatorTitle(JoinComparator comparator)
{
    switch (comparator) {
    case JoinComparator::equal: return translated(QT_TRANSLATE_NOOP("JoinKeys", "= Equal"));
    case JoinComparator::notEqual: return translated(QT_TRANSLATE_NOOP("JoinKeys", "<> Not Equal"));
    case JoinComparator::lessThan: return translated(QT_TRANSLATE_NOOP("JoinKeys", "< Less Than"));
    case JoinComparator::lessThanOrEqual: return translated(QT_TRANSLATE_NOOP("JoinKeys", "<= Less Than or Equal"));
    case JoinComparator::greaterThan: return translated(QT_TRANSLATE_NOOP("JoinKeys", "> Greater Than"));
    case JoinComparator::greaterThanOrEqual: return translated(QT_TRANSLATE_NOOP("JoinKeys", ">= Greater Than or Equal"));
    }
    return {};
}

QString joinTypeTitle(FrameJoinType type)
{
    switch (type) {
    case FrameJoinType::inner: return translated(QT_TRANSLATE_NOOP("JoinKeys", "Inner Join"));
    case FrameJoinType::left: return translated(QT_TRANSLATE_NOOP("JoinKeys", "Left Join"));
    case FrameJoinType::right: return translated(QT_TRANSLATE_NOOP("JoinKeys", "Right Join"));
    case FrameJoinType::leftAnti: return translated(QT_TRANSLATE_NOOP("JoinKeys", "Left Anti Join"));
    case FrameJoinType::rightAnti: return translated(QT_TRANSLATE_NOOP("JoinKeys", "Right Anti Join"));
    case FrameJoinType::outer: return translated(QT_TRANSLATE_NOOP("JoinKeys", "Outer Join"));
    case FrameJoinType::outerExclusive: return translated(QT_TRANSLATE_NOOP("JoinKeys", "Outer Exclusive Join"));
    }
    return {};
}

// The mark is two characters and the blank is four, and both get one more space: a current "name"
// has a tick and two spaces in front, any other entry five spaces.
QString markedEntry(const QString& text, bool isCurrent)
{
    const QString mark = isCurrent ? QStringLiteral("\u2713 ") : QStringLiteral("    ");
    return mark + QLatin1Char(' ') + text;
}

// Columns that a key already uses on their own side are set aside first. With id, name, amount
// against key, name, successive calls give name = name, then id = key, then id = key again because
// side 2 has nothing free.
std::optional<FrameJoinComparison> suggestedKey(const std::vector<FrameJoinComparison>& keys,
    const std::vector<MergeFramesColumn>& columns1, const std::vector<MergeFramesColumn>& columns2)
{
    std::vector<std::string> free1;
    std::vector<std::string> free2;
    for (const MergeFramesColumn& column : columns1)
        if (std::none_of(keys.begin(), keys.end(), [&](const FrameJoinComparison& key) { return key.column1() == column.name; }))
            free1.push_back(column.name);
    for (const MergeFramesColumn& column : columns2)
        if (std::none_of(keys.begin(), keys.end(), [&](const FrameJoinComparison& key) { return key.column2() == column.name; }))
            free2.push_back(column.name);
    // Follows the order of side 1, and the match is exact, letter case included.
    for (const std::string& name : free1)
        if (std::find(free2.begin(), free2.end(), name) != free2.end())
            return FrameJoinComparison(name, name, JoinComparator::equal);
    if (!free1.empty() && !free2.empty())
        return FrameJoinComparison(free1.front(), free2.front(), JoinComparator::equal);
    // With one side used up, a repeated pair is offered rather than none. So nullopt means that a
    // frame has no columns at all.
    if (!columns1.empty() && !columns2.empty())
        return FrameJoinComparison(columns1.front().name, columns2.front().name, JoinComparator::equal);
    return std::nullopt;
}

bool contains(FrameJoinType type, Region region)
{
    const Regions regions = regionsOf(type);
    switch (region) {
    case Region::left: return regions.left;
    case Region::both: return regions.both;
    case Region::right: return regions.right;
    }
    return false;
}

// Flips one region, then looks for the type with exactly the resulting set. From inner, a click on
// the left adds that region and gives a left join; a click on the middle would leave the empty
// set, which no type has, so the type stays.
FrameJoinType afterClick(FrameJoinType type, Region region)
{
    Regions wanted = regionsOf(type);
    switch (region) {
    case Region::left: wanted.left = !wanted.left; break;
    case Region::both: wanted.both = !wanted.both; break;
    case Region::right: wanted.right = !wanted.right; break;
    }
    for (const FrameJoinType candidate : allFrameJoinTypes)
        if (regionsOf(candidate) == wanted)
            return candidate;
    return type; // no region left
}

} // namespace vorn::joinKeys
