/*
 * Copies a transform by cloning the record it holds, so the source must hold a record when copied.
 */
#include "CVornCore/Records/CAnyTransform.h"

namespace cvorn {

CAnyTransform::CAnyTransform(const CAnyTransform& other)
    : m_record(other.m_record->clone())
{
}

CAnyTransform& CAnyTransform::operator=(const CAnyTransform& other)
{
    if (this != &other)
        m_record = other.m_record->clone();
    return *this;
}

CAnyTransform::~CAnyTransform() = default;

} // namespace cvorn
