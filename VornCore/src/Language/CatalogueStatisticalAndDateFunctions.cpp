/*
 * Holds the catalogue entries for the statistical, value, date-part and row functions. These are
 * descriptions for an editor, made of a name, parameters, a return type, a text and a kind;
 * nothing here computes anything. Each getter builds a fresh vector through detail::function, and
 * GetBuiltInFunctions in the catalogue joins the four vectors with the string and numeric groups.
 * A change to a row changes what the editor is told, not what the engine does.
 */
#include "CatalogueEntries.h"

namespace vornsql {

using detail::function;

// Entries that take numbers from DTYPE_DOUBLE columns. Parameter names are part of the entry: the
// two-column measures use x and y, and most single-column ones use arg. The order of the rows is
// kept in the final catalogue.
std::vector<LanguageFunction> GetStatisticalFunctions()
{
    // Each row passes its parameters as a braced list of name and type views. That list lives only
    // until the end of the call, which is enough because detail::function copies both views into
    // strings. The kind is the last argument and has to be given for an aggregate, because the
    // default is scalar. For instance, count is built with one parameter named arg, the return
    // type DTYPE_BIGINT and the kind aggregate; it returns a whole number of values, where the
    // other rows return DTYPE_DOUBLE.
    return {
        function("correlation", {{"x", DTYPE_DOUBLE}, {"y", DTYPE_DOUBLE}}, DTYPE_DOUBLE,
            "Calculates the correlation coefficient between two numeric columns.", LanguageFunctionType::aggregate),
        function("population_covariance", {{"x", DTYPE_DOUBLE}, {"y", DTYPE_DOUBLE}}, DTYPE_DOUBLE,
            "Calculates the population covariance between two numeric columns.", LanguageFunctionType::aggregate),
        function("sample_covariance", {{"x", DTYPE_DOUBLE}, {"y", DTYPE_DOUBLE}}, DTYPE_DOUBLE,
            "Calculates the sample covariance between two numeric columns.", LanguageFunctionType::aggregate),
        function("kurtosis", {{"x", DTYPE_DOUBLE}}, DTYPE_DOUBLE,
            "The excess kurtosis (Fisher's definition) with bias correction according to the sample size.", LanguageFunctionType::aggregate),
        function("population_standard_deviation", {{"arg", DTYPE_DOUBLE}}, DTYPE_DOUBLE,
            "Calculates the population standard deviation of the input values.", LanguageFunctionType::aggregate),
        function("sample_standard_deviation", {{"arg", DTYPE_DOUBLE}}, DTYPE_DOUBLE,
            "Calculates the sample standard deviation of the input values.", LanguageFunctionType::aggregate),
        function("population_variance", {{"arg", DTYPE_DOUBLE}}, DTYPE_DOUBLE,
            "Calculates the population variance of the input values."),
        function("sample_variance", {{"arg", DTYPE_DOUBLE}}, DTYPE_DOUBLE,
            "Calculates the sample variance of the input values.", LanguageFunctionType::aggregate),
        function("average", {{"arg", DTYPE_DOUBLE}}, DTYPE_DOUBLE,
            "Calculates the average of all non-null values in arg.", LanguageFunctionType::aggregate),
        function("geometric_mean", {{"arg", DTYPE_DOUBLE}}, DTYPE_DOUBLE,
            "Calculates the geometric mean of all non-null values in arg.", LanguageFunctionType::aggregate),
        function("max", {{"arg", DTYPE_DOUBLE}}, DTYPE_DOUBLE,
            "Returns the maximum value present in arg.", LanguageFunctionType::aggregate),
        function("min", {{"arg", DTYPE_DOUBLE}}, DTYPE_DOUBLE,
            "Returns the minimum value present in arg.", LanguageFunctionType::aggregate),
        function("sum", {{"arg", DTYPE_DOUBLE}}, DTYPE_DOUBLE,
            "Calculates the sum of all non-null values in arg.", LanguageFunctionType::aggregate),
        function("product", {{"arg", DTYPE_DOUBLE}}, DTYPE_DOUBLE,
            "Calculates the product of all non-null values in arg.", LanguageFunctionType::aggregate),
        function("count", {{"arg", DTYPE_DOUBLE}}, DTYPE_BIGINT,
            "Returns the number of non-null values in arg.", LanguageFunctionType::aggregate),
        function("approx_quantile", {{"arg", DTYPE_DOUBLE}, {"quantile", DTYPE_DOUBLE}}, DTYPE_DOUBLE,
            "Returns the approximate quantile value for the given quantile (0.0 to 1.0) from arg."),
    };
}

// Entries that pick one value out of a group. Parameter and result are both DTYPE_ANY, because the
// result is one of the input values and the column may have any type.
std::vector<LanguageFunction> GetValueFunctions()
{
    // All four pass aggregate explicitly. Their texts differ in how they treat nulls, and that is
    // the point to keep straight when editing: first_value, last_value and arbitrary may return a
    // null, while any_value skips nulls. For the inputs null, 4, 7 in that order, first_value is
    // described as giving null and any_value as giving 4.
    return {
        function("first_value", {{"arg", DTYPE_ANY}}, DTYPE_ANY,
            "Returns the first value (null or non-null) from arg. This function is affected by ordering.", LanguageFunctionType::aggregate),
        function("last_value", {{"arg", DTYPE_ANY}}, DTYPE_ANY,
            "Returns the last value (null or non-null) from arg. This function is affected by ordering.", LanguageFunctionType::aggregate),
        function("arbitrary", {{"arg", DTYPE_ANY}}, DTYPE_ANY,
            "Returns an arbitrary value (NULL or non-NULL) from arg. This function is affected by ordering.", LanguageFunctionType::aggregate),
        function("any_value", {{"arg", DTYPE_ANY}}, DTYPE_ANY,
            "Returns the first non-null value from arg. This function is affected by ordering.", LanguageFunctionType::aggregate),
    };
}

// Entries that extract one part of a date or time. Each has a single parameter named date and
// returns DTYPE_INTEGER.
std::vector<LanguageFunction> GetDatePartFunctions()
{
    // No row names a kind, so the scalar default of detail::function applies: one result for each
    // input value. The ranges in the texts are the only place where the limits are told to the
    // user, including where counting starts: day, month and quarter start from 1, hour, minute and
    // second from 0.
    return {
        function("day", {{"date", DTYPE_DATE}}, DTYPE_INTEGER,
            "Extracts the day of the month from a date value (1-31)."),
        function("day_of_week", {{"date", DTYPE_DATE}}, DTYPE_INTEGER,
            "Returns the day of the week from a date (1-7, where 1 is Monday)."),
        function("day_of_year", {{"date", DTYPE_DATE}}, DTYPE_INTEGER,
            "Day of the year (starts from 1, i.e., January 1 = 1)."),
        function("hour", {{"date", DTYPE_DATE}}, DTYPE_INTEGER,
            "Extracts the hour from a date/time value (0-23)."),
        function("microsecond", {{"date", DTYPE_DATE}}, DTYPE_INTEGER,
            "Extracts the microsecond from a date/time value (0-999999)."),
        function("millisecond", {{"date", DTYPE_DATE}}, DTYPE_INTEGER,
            "Extracts the millisecond from a date/time value (0-999)."),
        function("minute", {{"date", DTYPE_DATE}}, DTYPE_INTEGER,
            "Extracts the minute from a date/time value (0-59)."),
        function("month", {{"date", DTYPE_DATE}}, DTYPE_INTEGER,
            "Extracts the month from a date value (1-12)."),
        function("quarter", {{"date", DTYPE_DATE}}, DTYPE_INTEGER,
            "Extracts the quarter from a date value (1-4)."),
        function("second", {{"date", DTYPE_DATE}}, DTYPE_INTEGER,
            "Extracts the second from a date/time value (0-59)."),
        function("timezone_hour", {{"date", DTYPE_DATE}}, DTYPE_INTEGER,
            "Extracts the timezone hour from a timestamp with timezone."),
        function("timezone_minute", {{"date", DTYPE_DATE}}, DTYPE_INTEGER,
            "Extracts the timezone minute from a timestamp with timezone."),
        function("week", {{"date", DTYPE_DATE}}, DTYPE_INTEGER,
            "Returns the week number from a date (1-53)."),
        function("year", {{"date", DTYPE_DATE}}, DTYPE_INTEGER,
            "Extracts the year from a date value."),
    };
}

// Kept apart from the other groups because its result is a set of rows and not a value.
std::vector<LanguageFunction> GetRowFunctions()
{
    // Takes DTYPE_ANY_ARRAY and returns DTYPE_ROWS, with the kind expand, which sets it apart from
    // the scalar and aggregate entries. It is still returned as a vector, so GetBuiltInFunctions
    // can append it like the larger groups.
    return {
        function("unnest", {{"list", DTYPE_ANY_ARRAY}}, DTYPE_ROWS,
            "Special function used to unnest lists or structs by one level. Produces new rows. Can be used as a scalar function, but only in the SELECT clause.", LanguageFunctionType::expand),
    };
}

} // namespace vornsql
