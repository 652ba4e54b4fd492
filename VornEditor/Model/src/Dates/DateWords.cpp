/*
 * Holds the English and Spanish word tables for date parsing as function-local statics and hands
 * out const references to them. Lookups in them compare exactly, so text has to go through
 * foldCaseAndDiacritics first to match. The month pattern is derived from the month table, so a
 * month name added there reaches the pattern as well.
 */
#include "Dates/DateWords.h"

#include <QStringList>

#include <algorithm>

namespace vorn::editor::datewords {

namespace {

template <typename T>
QHash<QString, T> table(std::initializer_list<std::pair<const char*, T>> entries)
{
    QHash<QString, T> result;
    // Keys are read as Latin-1, and a key listed twice keeps the value of its last entry.
    for (const auto& [key, value] : entries)
        result.insert(QString::fromLatin1(key), value);
    return result;
}

} // namespace

const QHash<QString, QString>& abbreviations()
{
    static const QHash<QString, QString> words = table<QString>({
        {"tod", QStringLiteral("today")},
        {"tdy", QStringLiteral("today")},
        {"tom", QStringLiteral("tomorrow")},
        {"tmr", QStringLiteral("tomorrow")},
        {"tmrw", QStringLiteral("tomorrow")},
        {"yest", QStringLiteral("yesterday")},
        {"yday", QStringLiteral("yesterday")},
    });
    return words;
}

const QHash<QString, int>& numberWords()
{
    static const QHash<QString, int> words = table<int>({
        {"a", 1}, {"an", 1}, {"un", 1}, {"una", 1}, {"one", 1}, {"uno", 1},
        {"two", 2}, {"dos", 2}, {"three", 3}, {"tres", 3}, {"four", 4}, {"cuatro", 4},
        {"five", 5}, {"cinco", 5}, {"six", 6}, {"seis", 6}, {"seven", 7}, {"siete", 7},
        {"eight", 8}, {"ocho", 8}, {"nine", 9}, {"nueve", 9}, {"ten", 10}, {"diez", 10},
    });
    return words;
}

const QHash<QString, int>& monthNames()
{
    static const QHash<QString, int> words = table<int>({
        {"january", 1}, {"jan", 1}, {"enero", 1},
        {"february", 2}, {"feb", 2}, {"febrero", 2},
        {"march", 3}, {"mar", 3}, {"marzo", 3},
        {"april", 4}, {"apr", 4}, {"abril", 4},
        {"may", 5}, {"mayo", 5},
        {"june", 6}, {"jun", 6}, {"junio", 6},
        {"july", 7}, {"jul", 7}, {"julio", 7},
        {"august", 8}, {"aug", 8}, {"agosto", 8},
        {"september", 9}, {"sep", 9}, {"sept", 9}, {"septiembre", 9}, {"setiembre", 9},
        {"october", 10}, {"oct", 10}, {"octubre", 10},
        {"november", 11}, {"nov", 11}, {"noviembre", 11},
        {"december", 12}, {"dec", 12}, {"diciembre", 12},
    });
    return words;
}

const QHash<QString, int>& weekdayNames()
{
    // Sunday is 1 here because the parsers subtract GregorianCalendar::weekday from these values,
    // and both have to number the days alike.
    static const QHash<QString, int> words = table<int>({
        {"sunday", 1}, {"sun", 1}, {"domingo", 1},
        {"monday", 2}, {"mon", 2}, {"lunes", 2},
        {"tuesday", 3}, {"tue", 3}, {"tues", 3}, {"martes", 3},
        {"wednesday", 4}, {"wed", 4}, {"miercoles", 4},
        {"thursday", 5}, {"thu", 5}, {"thur", 5}, {"thurs", 5}, {"jueves", 5},
        {"friday", 6}, {"fri", 6}, {"viernes", 6},
        {"saturday", 7}, {"sat", 7}, {"sabado", 7},
    });
    return words;
}

const QString& monthNamePattern()
{
    static const QString pattern = [] {
        QStringList names = monthNames().keys();
        // A hash has no fixed key order, and an alternation takes the first branch that fits, so
        // «sep» ahead of «september» could stop short. Longest first avoids that, and the
        // alphabetical tie-break keeps the pattern the same in each run.
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return a.size() != b.size() ? a.size() > b.size() : a < b;
        });
        return names.join(u'|');
    }();
    return pattern;
}

QString foldCaseAndDiacritics(const QString& text)
{
    // Form D splits «é» into «e» and a combining accent, which the loop then drops as a
    // non-spacing mark.
    const QString decomposed = text.toLower().normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            folded += c;
    }
    return folded.normalized(QString::NormalizationForm_C);
}

} // namespace vorn::editor::datewords
