/*
 * Rewrites column names by replacing a fixed set of separator characters and adjusting the first
 * character; the list version also numbers names that come out equal.
 */
#include "VornTrevani/ColumnOps/ParquetColumnName.h"

#include <QHash>
#include <QStringList>

namespace vorn {

QString parquetCompatibleColumnName(const QString& name)
{
    static const QString separators = QStringLiteral(" ,;{}()\n\t=");
    QString result = name;
    for (QChar& c : result)
        if (separators.contains(c))
            c = QLatin1Char('_');
    // One leading underscore is dropped and the first-character check is skipped, so "((x" goes to
    // "__x" and then to "_x".
    if (result.startsWith(QLatin1Char('_')))
        return result.mid(1);
    // Letters and digits of any script; the check reads one code point.
    const uint first = result.isEmpty() ? 0 : result.toUcs4().front();
    if (!result.isEmpty() && (QChar::isLetter(first) || QChar::isNumber(first)))
        return result;
    return QStringLiteral("c") + result;
}

QStringList parquetCompatibleColumnNames(const QStringList& names)
{
    QHash<QString, int> used;
    QStringList out;
    for (const QString& name : names) {
        const QString sanitised = parquetCompatibleColumnName(name);
        auto it = used.find(sanitised);
        if (it == used.end()) {
            used.insert(sanitised, 1);
            out.append(sanitised);
        } else {
            // The count of earlier equal forms is the suffix: a third "a_b" finds 2 here and
            // becomes "a_b_2".
            out.append(sanitised + QLatin1Char('_') + QString::number(it.value()));
            ++it.value();
        }
    }
    return out;
}

} // namespace vorn
