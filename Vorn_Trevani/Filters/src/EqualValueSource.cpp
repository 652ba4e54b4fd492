/*
 * Completes typed text from the values of a column's distribution reader, and offers nothing when
 * there is no reader.
 */
#include "VornTrevani/Filters/EqualValueSource.h"

#include "VornTrevani/Filters/FilterTokens.h"

namespace vorn {

ReaderEqualValueSource::ReaderEqualValueSource(std::shared_ptr<DistributionReader> reader) : m_reader(std::move(reader)) { }

QStringList ReaderEqualValueSource::completions(const QString& typed)
{
    return m_reader ? equalValueCompletions(*m_reader, typed) : QStringList();
}

} // namespace vorn
