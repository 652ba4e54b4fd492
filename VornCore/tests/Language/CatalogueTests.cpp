// The built-in catalogue: every function entry exactly (signature, kind and
// help text in catalogue order), the keyword, data-type and variable lists,
// and the rules that hold across the lists.

#include "VornCore/Language/Catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace vornsql;

namespace {

// "name(p1 T1, p2 T2) -> R"
std::string signature(const LanguageFunction& function)
{
    // The text built here has to match the first column of the expected table character for
    // character, blanks and arrow included. A function without parameters keeps its brackets, so
    // `pi` gives "pi() -> DOUBLE". A repeating argument needs no special case, because "..." is
    // printed in the place of a parameter name: "concat(value STRING, ... STRING) -> STRING".
    std::string text = function.name + "(";
    // The separator goes in front of each parameter except the first, so no trailing comma has to
    // be removed. For `atan2` the steps are "atan2(", then "y DOUBLE", then ", x DOUBLE".
    for (size_t i = 0; i < function.parameters.size(); ++i)
        text += (i ? ", " : "") + function.parameters[i].name + " " + function.parameters[i].type;
    return text + ") -> " + function.returnType;
}

// Folds names so that the repeat check further down can ignore case. The argument is taken by
// value, so the caller's string stays unchanged while the copy is rewritten in place.
std::string lowered(std::string text)
{
    // The lambda takes `unsigned char` because `std::tolower` is undefined for negative values
    // other than EOF, which a plain `char` above 127 can be. The cast back avoids an implicit
    // narrowing from `int`.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// One expected entry. The pointers refer to string literals, which live for the whole program, so
// rows can be copied freely. Compare these fields with a `std::string` on the other side: two
// `const char*` operands in `EXPECT_EQ` would compare addresses instead of text.
struct FunctionRow {
    const char* signature;
    LanguageFunctionType kind;
    const char* description;
};

// Short names that keep each table row on one line. The test of the groups uses them again as map
// keys when it counts the entries of each kind.
constexpr auto scalar = LanguageFunctionType::scalar;
constexpr auto aggregate = LanguageFunctionType::aggregate;
constexpr auto expand = LanguageFunctionType::expand;

// regex_replace_all returns the replaced text (STRING) and regex_contains a
// truth value (BOOLEAN); every other entry is as published in the help.
const std::vector<FunctionRow> expectedFunctions = {
        {"concat_with_separator(separator STRING, string STRING, ... STRING) -> STRING", scalar, "Concatenate many strings, separated by separator. NULL inputs are skipped."},
        {"concat(value STRING, ... STRING) -> STRING", scalar, "Concatenate many strings. NULL inputs are skipped. See also string || string."},
        {"contains(value STRING, search_string STRING) -> BOOLEAN", scalar, "Return true if search_string is found within string."},
        {"ends_with(value STRING, search_string STRING) -> BOOLEAN", scalar, "Return true if string ends with search_string."},
        {"greatest(x1 STRING, x2 STRING, ... STRING) -> STRING", scalar, "Selects the largest value using lexicographical ordering. Note that lowercase characters are considered 'larger' than uppercase characters."},
        {"least(x1 STRING, x2 STRING, ... STRING) -> STRING", scalar, "Selects the smallest value using lexicographical ordering. Note that uppercase characters are considered 'smaller' than lowercase characters."},
        {"from_base64(value STRING) -> STRING", scalar, "Convert a base64 encoded string to a character string."},
        {"length(value STRING) -> BIGINT", scalar, "Number of characters in string."},
        {"lower(value STRING) -> STRING", scalar, "Convert string to lower case."},
        {"md5_hash(value STRING) -> STRING", scalar, "Returns the MD5 hash of the string as a VARCHAR."},
        {"regex_extract_first(string STRING, pattern STRING, options STRING?) -> STRING", scalar, "Extracts the first matched sequence of characters that matches the regular expression pattern."},
        {"regex_extract_all(string STRING, pattern STRING, options STRING?) -> STRING[]", scalar, "Extracts non-overlapping occurrences of regex in string. A set of optional options can be set."},
        {"regex_replace_all(string STRING, pattern STRING, replacement STRING, options STRING?) -> STRING", scalar, "If string contains the regex pattern, replaces all matching parts with replacement. A set of optional options can be set."},
        {"regex_contains(string STRING, pattern STRING) -> BOOLEAN", scalar, "Returns 'true' if string contains the regex pattern, otherwise false."},
        {"replace(string STRING, source STRING, target STRING) -> STRING", scalar, "Replaces any occurrences of the source with the target within string"},
        {"reverse(value STRING) -> STRING", scalar, "Reverses the provided value"},
        {"sha256_hash(value STRING) -> STRING", scalar, "Returns a VARCHAR with the SHA-256 hash of the value."},
        {"split(value STRING, separator STRING) -> STRING[]", scalar, "Splits the string along the separator."},
        {"trim(value STRING) -> STRING", scalar, "Removes any spaces from either side of the string."},
        {"trim_clean(value STRING, characters STRING) -> STRING", scalar, "Removes any occurrences of any of the characters from either side of the string."},
        {"upper(value STRING) -> STRING", scalar, "Convert string to upper case."},
        {"abs(x DOUBLE) -> DOUBLE", scalar, "Returns the absolute value of x."},
        {"acos(x DOUBLE) -> DOUBLE", scalar, "Computes the arccosine of x."},
        {"asin(x DOUBLE) -> DOUBLE", scalar, "Computes the arcsine of x."},
        {"atan(x DOUBLE) -> DOUBLE", scalar, "Computes the arctangent of x."},
        {"atan2(y DOUBLE, x DOUBLE) -> DOUBLE", scalar, "Computes the arctangent (y, x)."},
        {"cbrt(x DOUBLE) -> DOUBLE", scalar, "Returns the cube root of the number."},
        {"ceiling(x DOUBLE) -> DECIMAL", scalar, "Rounds the number up."},
        {"cos(x DOUBLE) -> DOUBLE", scalar, "Computes the cosine of x."},
        {"degrees(x DOUBLE) -> DOUBLE", scalar, "Converts radians to degrees."},
        {"exp(x DOUBLE) -> DOUBLE", scalar, "Computes e ** x."},
        {"floor(x DOUBLE) -> DECIMAL", scalar, "Rounds the number down."},
        {"is_finite(x DOUBLE) -> BOOLEAN", scalar, "Returns true if the floating point value is finite, false otherwise."},
        {"is_infinite(x DOUBLE) -> BOOLEAN", scalar, "Returns true if the floating point value is infinite, false otherwise."},
        {"is_nan(x DOUBLE) -> BOOLEAN", scalar, "Returns true if the floating point value is not a number, false otherwise."},
        {"ln(x DOUBLE) -> DOUBLE", scalar, "Computes the natural logarithm of x."},
        {"log(x DOUBLE) -> DOUBLE", scalar, "Computes the base-10 logarithm of x."},
        {"log2(x DOUBLE) -> DOUBLE", scalar, "Computes the base-2 log of x."},
        {"pi() -> DOUBLE", scalar, "Returns the value of pi."},
        {"radians(x DOUBLE) -> DOUBLE", scalar, "Converts degrees to radians."},
        {"random() -> DOUBLE", scalar, "Returns a random number x in the range 0.0 <= x < 1.0."},
        {"round(value DOUBLE, decimal_places DOUBLE) -> DOUBLE", scalar, "Round to 'decimal_places' decimal places. Values 'decimal_places' < 0 are allowed."},
        {"power(x DOUBLE, y DOUBLE) -> DOUBLE", scalar, "Computes x to the power of y."},
        {"sign(x DOUBLE) -> DOUBLE", scalar, "Returns the sign of x as -1, 0 or 1."},
        {"sin(x DOUBLE) -> DOUBLE", scalar, "Computes the sin of x."},
        {"sqrt(x DOUBLE) -> DOUBLE", scalar, "Returns the square root of the number."},
        {"tan(x DOUBLE) -> DOUBLE", scalar, "Computes the tangent of x."},
        {"truncate(x DOUBLE) -> DOUBLE", scalar, "Truncates the number."},
        {"sinh(x DOUBLE) -> DOUBLE", scalar, "Computes the hyperbolic sine of x."},
        {"cosh(x DOUBLE) -> DOUBLE", scalar, "Computes the hyperbolic cosine of x."},
        {"tanh(x DOUBLE) -> DOUBLE", scalar, "Computes the hyperbolic tangent of x."},
        {"e() -> DOUBLE", scalar, "Returns the mathematical constant e."},
        {"z_score(x DOUBLE, mean DOUBLE, stddev DOUBLE) -> DOUBLE", scalar, "Computes the standard score (z-score) for x given population mean and standard deviation."},
        {"correlation(x DOUBLE, y DOUBLE) -> DOUBLE", aggregate, "Calculates the correlation coefficient between two numeric columns."},
        {"population_covariance(x DOUBLE, y DOUBLE) -> DOUBLE", aggregate, "Calculates the population covariance between two numeric columns."},
        {"sample_covariance(x DOUBLE, y DOUBLE) -> DOUBLE", aggregate, "Calculates the sample covariance between two numeric columns."},
        {"kurtosis(x DOUBLE) -> DOUBLE", aggregate, "The excess kurtosis (Fisher's definition) with bias correction according to the sample size."},
        {"population_standard_deviation(arg DOUBLE) -> DOUBLE", aggregate, "Calculates the population standard deviation of the input values."},
        {"sample_standard_deviation(arg DOUBLE) -> DOUBLE", aggregate, "Calculates the sample standard deviation of the input values."},
        {"population_variance(arg DOUBLE) -> DOUBLE", scalar, "Calculates the population variance of the input values."},
        {"sample_variance(arg DOUBLE) -> DOUBLE", aggregate, "Calculates the sample variance of the input values."},
        {"average(arg DOUBLE) -> DOUBLE", aggregate, "Calculates the average of all non-null values in arg."},
        {"geometric_mean(arg DOUBLE) -> DOUBLE", aggregate, "Calculates the geometric mean of all non-null values in arg."},
        {"max(arg DOUBLE) -> DOUBLE", aggregate, "Returns the maximum value present in arg."},
        {"min(arg DOUBLE) -> DOUBLE", aggregate, "Returns the minimum value present in arg."},
        {"sum(arg DOUBLE) -> DOUBLE", aggregate, "Calculates the sum of all non-null values in arg."},
        {"product(arg DOUBLE) -> DOUBLE", aggregate, "Calculates the product of all non-null values in arg."},
        {"count(arg DOUBLE) -> BIGINT", aggregate, "Returns the number of non-null values in arg."},
        {"approx_quantile(arg DOUBLE, quantile DOUBLE) -> DOUBLE", scalar, "Returns the approximate quantile value for the given quantile (0.0 to 1.0) from arg."},
        {"first_value(arg ANY) -> ANY", aggregate, "Returns the first value (null or non-null) from arg. This function is affected by ordering."},
        {"last_value(arg ANY) -> ANY", aggregate, "Returns the last value (null or non-null) from arg. This function is affected by ordering."},
        {"arbitrary(arg ANY) -> ANY", aggregate, "Returns an arbitrary value (NULL or non-NULL) from arg. This function is affected by ordering."},
        {"any_value(arg ANY) -> ANY", aggregate, "Returns the first non-null value from arg. This function is affected by ordering."},
        {"day(date DATE) -> INTEGER", scalar, "Extracts the day of the month from a date value (1-31)."},
        {"day_of_week(date DATE) -> INTEGER", scalar, "Returns the day of the week from a date (1-7, where 1 is Monday)."},
        {"day_of_year(date DATE) -> INTEGER", scalar, "Day of the year (starts from 1, i.e., January 1 = 1)."},
        {"hour(date DATE) -> INTEGER", scalar, "Extracts the hour from a date/time value (0-23)."},
        {"microsecond(date DATE) -> INTEGER", scalar, "Extracts the microsecond from a date/time value (0-999999)."},
        {"millisecond(date DATE) -> INTEGER", scalar, "Extracts the millisecond from a date/time value (0-999)."},
        {"minute(date DATE) -> INTEGER", scalar, "Extracts the minute from a date/time value (0-59)."},
        {"month(date DATE) -> INTEGER", scalar, "Extracts the month from a date value (1-12)."},
        {"quarter(date DATE) -> INTEGER", scalar, "Extracts the quarter from a date value (1-4)."},
        {"second(date DATE) -> INTEGER", scalar, "Extracts the second from a date/time value (0-59)."},
        {"timezone_hour(date DATE) -> INTEGER", scalar, "Extracts the timezone hour from a timestamp with timezone."},
        {"timezone_minute(date DATE) -> INTEGER", scalar, "Extracts the timezone minute from a timestamp with timezone."},
        {"week(date DATE) -> INTEGER", scalar, "Returns the week number from a date (1-53)."},
        {"year(date DATE) -> INTEGER", scalar, "Extracts the year from a date value."},
        {"unnest(list ANY[]) -> ROWS", expand, "Special function used to unnest lists or structs by one level. Produces new rows. Can be used as a scalar function, but only in the SELECT clause."},
};

} // namespace

// Compares by position, so swapping two entries fails even when both are correct in themselves. A
// new function needs its row at the same index of the expected table, and the group sizes, kind
// counts and the total of 88 in the later tests have to follow.
TEST(Catalogue, EveryFunctionHasItsSignatureKindAndDescriptionInOrder)
{
    // The list is fetched once and kept, so every check in the loop looks at the same vector.
    const std::vector<LanguageFunction> functions = GetBuiltInFunctions();
    // This must be an ASSERT: the loop runs to `functions.size()` and indexes the expected table
    // with the same `i`, so a longer catalogue would read past the end of the table if the test
    // carried on.
    ASSERT_EQ(functions.size(), expectedFunctions.size());
    for (size_t i = 0; i < functions.size(); ++i) {
        // The trace is added to each failure message inside this pass of the loop. It counts from
        // 1, so index 0 is shown as "position 1: concat_with_separator". After an insertion in the
        // middle, the first position reported is where the lists begin to differ.
        SCOPED_TRACE("position " + std::to_string(i + 1) + ": " + functions[i].name);
        // The left side is a `std::string`, so the `const char*` from the table is compared by
        // content. One string covers the name, the parameter names and types, their order and the
        // return type.
        EXPECT_EQ(signature(functions[i]), expectedFunctions[i].signature);
        EXPECT_EQ(functions[i].type, expectedFunctions[i].kind);
        EXPECT_EQ(functions[i].description, expectedFunctions[i].description);
        EXPECT_EQ(functions[i].documentation, "");
    }
}

// Ties the six group functions to the complete list. The joined groups must equal it element by
// element, and the sizes then fix where each group ends.
TEST(Catalogue, TheFunctionListIsTheGroupsInOrder)
{
    std::vector<LanguageFunction> groups;
    // The order inside the braces is the expected order of the catalogue; exchanging two groups
    // here breaks the comparison below. Each pass works on its own copy of a group, whose entries
    // are appended to the end.
    for (auto group : {GetStringFunctions(), GetNumericFunctions(), GetStatisticalFunctions(), GetValueFunctions(),
             GetDatePartFunctions(), GetRowFunctions()})
        groups.insert(groups.end(), group.begin(), group.end());
    EXPECT_EQ(groups, GetBuiltInFunctions());

    // The sizes are listed in the same order as the groups above, so each position in the expected
    // numbers belongs to one group.
    const std::vector<size_t> sizes = {GetStringFunctions().size(), GetNumericFunctions().size(),
        GetStatisticalFunctions().size(), GetValueFunctions().size(), GetDatePartFunctions().size(), GetRowFunctions().size()};
    // The joined list alone can't show an entry that moved over a border between neighbouring
    // groups. If `approx_quantile` went from the end of the statistical group to the start of the
    // value group, the joined list would be the same, but the sizes would read 15 and 5 in place
    // of 16 and 4. The numbers add up to 88.
    EXPECT_EQ(sizes, (std::vector<size_t>{21, 32, 16, 4, 14, 1}));

    // `operator[]` creates a missing count as 0, so the increments need no setup, and a kind that
    // no entry has shows up below as 0 rather than as an error in the lookup.
    std::map<LanguageFunctionType, int> kinds;
    for (const auto& function : GetBuiltInFunctions())
        ++kinds[function.type];
    // The three counts add up to 88 (69 + 18 + 1), the same total as the group sizes, which leaves
    // no room for an entry of a further kind. Changing the kind of one function moves two of these
    // numbers.
    EXPECT_EQ(kinds[scalar], 69);
    EXPECT_EQ(kinds[aggregate], 18);
    EXPECT_EQ(kinds[expand], 1);
    EXPECT_EQ(GetBuiltInFunctions().back().name, "unnest");
}

// Pins both keyword lists literally and compares the remaining lists of the two languages with
// each other, so a function, variable or type added to just one language fails here.
TEST(Catalogue, TheTwoLanguagesDifferOnlyInIdAndKeywords)
{
    // Both languages are kept in named objects because the search at the end holds iterators into
    // `sql.keywords`; iterators into a temporary would dangle after the statement.
    const VornEditorLanguage sql = GetVornSQLLanguage();
    const VornEditorLanguage expressions = GetVornExpressionsLanguage();
    EXPECT_EQ(sql.id, "vorn-sql");
    EXPECT_EQ(expressions.id, "vorn-expressions");
    // The comparison is sensitive to order as well as content, so a new keyword has to be put at
    // the same place in this list. There are 47 entries.
    EXPECT_EQ(sql.keywords,
        (std::vector<std::string>{"SELECT", "FROM", "WHERE", "VALUES", "AND", "OR", "NOT", "NULL", "JOIN", "LEFT",
            "RIGHT", "INNER", "OUTER", "ON", "GROUP", "BY", "ORDER", "LIMIT", "DISTINCT", "AS", "CASE", "WHEN", "THEN",
            "ELSE", "END", "PIVOT", "UNPIVOT", "HAVING", "QUALIFY", "UNION", "ALL", "WITH", "BETWEEN", "LIKE", "ILIKE",
            "ESCAPE", "OVER", "PARTITION", "TOP", "IS", "EXISTS", "CAST", "ASC", "DESC", "IN", "FALSE", "TRUE"}));
    // A subset of 20 keywords: words that build a whole query, such as SELECT, FROM, JOIN or
    // ORDER, do not appear, while the operators, CASE with its parts, CAST and the literals do.
    EXPECT_EQ(expressions.keywords,
        (std::vector<std::string>{"AND", "OR", "NOT", "NULL", "DISTINCT", "AS", "CASE", "WHEN", "THEN", "ELSE", "END",
            "BETWEEN", "LIKE", "ILIKE", "ESCAPE", "IS", "CAST", "IN", "FALSE", "TRUE"}));
    EXPECT_EQ(sql.functions, expressions.functions);
    EXPECT_EQ(sql.variables, expressions.variables);
    EXPECT_EQ(sql.types, expressions.types);
    // Equality between the two languages would also hold if both had the same wrong list, so one
    // of them is compared with the built-in functions as well.
    EXPECT_EQ(sql.functions, GetBuiltInFunctions());

    // Every expression keyword is an SQL keyword, in the same relative order.
    auto next = sql.keywords.begin();
    // Each search starts at the previous match instead of at the beginning, and that is what
    // checks the order. AND is found at index 4, OR at 5, and DISTINCT, searched from NULL at
    // index 7, at 18. A keyword placed earlier in the SQL list than its predecessor is not found
    // any more.
    for (const auto& keyword : expressions.keywords) {
        next = std::find(next, sql.keywords.end(), keyword);
        // Stops at the first keyword that is missing or out of order. From then on `next` would be
        // the end iterator, so every later search would fail too and hide the real cause.
        ASSERT_NE(next, sql.keywords.end()) << keyword;
    }
}

// Both lists are compared in order. A type or variable that is added, reworded or moved has to be
// changed here in the same way.
TEST(Catalogue, DataTypesAndVariablesAreTheFixedLists)
{
    // Each pair is a type's name and its description. The texts are repeated literally instead of
    // being taken from the catalogue, so a change of wording there is noticed.
    const std::vector<std::pair<std::string, std::string>> types = {
        {"TINYINT", "A signed one-byte integer"},
        {"SMALLINT", "A signed two-byte integer"},
        {"INTEGER", "A signed four-byte integer"},
        {"BIGINT", "A signed eight-byte integer"},
        {"UTINYINT", "An unsigned one-byte integer"},
        {"USMALLINT", "An unsigned two-byte integer"},
        {"UINTEGER", "An unsigned four-byte integer"},
        {"UBIGINT", "An unsigned eight-byte integer"},
        {"FLOAT", "A single precision floating-point number (4 bytes)"},
        {"DOUBLE", "A double precision floating-point number (8 bytes)"},
        {"DECIMAL", "A fixed-precision number with the given width (precision) and scale. Defaults to a precision of 18 and a scale of 3"},
        {"BOOLEAN", "A logical Boolean (true or false)"},
        {"STRING", "A variable-length character string"},
        {"DATE", "Calendar date (year, month, day)"},
        {"TIME", "A time of day (no time zone)"},
        {"TIMESTAMP", "A combination of time and date. Microsecond accuracy"},
        {"TIMESTAMP_S", "A combination of time and date, with second-level accuracy"},
        {"TIMESTAMP_MS", "A combination of time and date, with millisecond-level accuracy"},
        {"TIMESTAMP_NS", "A combination of time and date, with nanosecond-level accuracy"},
        {"TIMESTAMP_TZ", "A combination of time and date, using the current time zone"},
        {"TIMESTAMP WITH TIME ZONE", "A combination of time and date that uses the current time zone"},
        {"INTERVAL", "A span of time (e.g. 3 days, 2 hours), used for date and timestamp arithmetic"},
        {"ARRAY", "An ordered, fixed-length sequence of data values of the same type"},
        {"LIST", "An ordered sequence of data values of the same type"},
    };
    const std::vector<LanguageType> dataTypes = GetBuiltInDataTypes();
    // Guards the indexing below: the loop is bounded by the expected list, so a shorter catalogue
    // would be read out of range without this stop.
    ASSERT_EQ(dataTypes.size(), types.size());
    for (size_t i = 0; i < types.size(); ++i) {
        // Compares a whole `LanguageType` at once, not just name and description, and prints the
        // type's name on failure because the index alone says little among 24 entries.
        EXPECT_EQ(dataTypes[i], (LanguageType{types[i].first, types[i].second, "", ""})) << dataTypes[i].name;
    }
    EXPECT_EQ(GetBuiltInVariables(),
        (std::vector<LanguageBuiltIn>{{"CURRENT_DATE", "Current date (at start of query) in UTC."},
            {"CURRENT_TIME", "Current time (at start of query) in UTC."},
            {"CURRENT_TIMESTAMP", "Current datetime (at start of query) in current time-zone."}}));
}

// Works in both directions: a signature with a type text outside the set fails, and so does a type
// text that no signature uses.
TEST(Catalogue, SignaturesUseOnlyTheTwelveTypeTextsAndEachOfThem)
{
    // The set is built from the catalogue's own constants, so this test checks which texts are
    // used, while the signature table checks how they are spelled.
    const std::set<std::string> typeTexts = {std::string(DTYPE_STRING), std::string(DTYPE_STRING_OPTIONAL),
        std::string(DTYPE_STRING_ARRAY), std::string(DTYPE_BOOLEAN), std::string(DTYPE_INTEGER), std::string(DTYPE_BIGINT),
        std::string(DTYPE_DOUBLE), std::string(DTYPE_DECIMAL), std::string(DTYPE_DATE), std::string(DTYPE_ANY),
        std::string(DTYPE_ANY_ARRAY), std::string(DTYPE_ROWS)};
    // A set drops duplicates, so two constants with the same text would leave 11 elements. The
    // size therefore proves that the twelve texts differ from one another.
    ASSERT_EQ(typeTexts.size(), 12u);
    std::set<std::string> used;
    for (const auto& function : GetBuiltInFunctions()) {
        // Return types and parameter types both have to be collected: by the expected table, ROWS
        // occurs only as the return type of `unnest`, and "STRING?" only as the type of the
        // `options` parameters.
        used.insert(function.returnType);
        for (const auto& parameter : function.parameters)
            used.insert(parameter.type);
    }
    EXPECT_EQ(used, typeTexts);
}

// A name may have one meaning only. A function called "left", for example, would fail because LEFT
// is already a keyword.
TEST(Catalogue, NoNameRepeatsWithinOrAcrossTheListsIgnoringCase)
{
    const VornEditorLanguage sql = GetVornSQLLanguage();
    // The index is the list's identity: 0 keywords, 1 functions, 2 variables, 3 types. All four
    // are reduced to plain names so that one loop can handle them.
    std::vector<std::vector<std::string>> lists(4);
    lists[0] = sql.keywords;
    for (const auto& function : sql.functions)
        lists[1].push_back(function.name);
    for (const auto& variable : sql.variables)
        lists[2].push_back(variable.name);
    for (const auto& type : sql.types)
        lists[3].push_back(type.name);

    // One map for all four lists, keyed by the lower-case name, finds repeats within a list and
    // across lists in the same way.
    std::map<std::string, int> owner;
    int withBlanks = 0;
    for (int list = 0; list < 4; ++list) {
        for (const auto& name : lists[list]) {
            // `emplace` leaves an existing key untouched and returns false in `second`, which
            // marks the repeat. As an EXPECT it lets the loop go on, so one run reports every
            // repeated name.
            EXPECT_TRUE(owner.emplace(lowered(name), list).second) << name << " occurs twice";
            // The comparison gives a bool, which adds 1 for a name with a blank and 0 otherwise. A
            // name with several blanks still counts once.
            withBlanks += name.find(' ') != std::string::npos;
        }
    }
    // Exactly one name consists of several words, and the next check says which one. Code that
    // treats names as single words has this one exception to handle.
    EXPECT_EQ(withBlanks, 1);
    EXPECT_EQ(owner.count("timestamp with time zone"), 1u);
}

// Changes a caller's list at both ends, then asks for the list again and expects the original size
// and first name.
TEST(Catalogue, EveryCallBuildsNewIndependentLists)
{
    std::vector<LanguageFunction> first = GetBuiltInFunctions();
    first[0].name = "changed";
    // Leaves 87 entries in the local list, so the 88 expected next can only come from a list that
    // this removal did not touch.
    first.pop_back();
    EXPECT_EQ(GetBuiltInFunctions().size(), 88u);
    EXPECT_EQ(GetBuiltInFunctions()[0].name, "concat_with_separator");
}
