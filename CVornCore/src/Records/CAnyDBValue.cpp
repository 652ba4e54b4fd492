/*
 * Builds typed database values and reads them back with a check on the stored C++ type. Each
 * factory pairs a type id with the payload that carries it, and the getters all go through read,
 * which looks at the payload alone. Several type ids share one payload type, so a getter that
 * succeeds does not prove which type id the value has.
 */
#include "CVornCore/Records/CAnyDBValue.h"

#include "CastableTypeName.h"

#include <stdexcept>

namespace cvorn {

namespace {

const char* typeName(CCastableTypeId type, bool isNull)
{
    // Null wins over the type id, so the error text names the null as the reason for a failed
    // read.
    return isNull ? "NULL" : castableTypeName(type);
}

} // namespace

template <class T>
const T& CAnyDBValue::read(const char* getter) const
{
    // The stored alternative must match exactly; no numeric conversion is tried. For DATE(5)
    // getInt returns 5, but getBigInt throws because the payload is an int32_t. The returned
    // reference points into this value and lives no longer than it does.
    if (const T* value = std::get_if<T>(&m_value))
        return *value;
    throw std::logic_error(std::string("CAnyDBValue::") + getter + "() on a " + typeName(m_type, isNull()) + " value");
}

CAnyDBValue CAnyDBValue::DATE(int32_t days) { return {CCastableTypeId::DATE, days}; }
CAnyDBValue CAnyDBValue::TIMESTAMP(int64_t microseconds) { return {CCastableTypeId::TIMESTAMP, microseconds}; }
CAnyDBValue CAnyDBValue::TIMESTAMP_MS(int64_t milliseconds) { return {CCastableTypeId::TIMESTAMP_MS, milliseconds}; }
CAnyDBValue CAnyDBValue::TIMESTAMP_NS(int64_t nanoseconds) { return {CCastableTypeId::TIMESTAMP_NS, nanoseconds}; }
CAnyDBValue CAnyDBValue::TIMESTAMP_S(int64_t seconds) { return {CCastableTypeId::TIMESTAMP_S, seconds}; }
CAnyDBValue CAnyDBValue::TIMESTAMP_TZ(int64_t microseconds) { return {CCastableTypeId::TIMESTAMP_TZ, microseconds}; }
CAnyDBValue CAnyDBValue::TIME(int64_t microseconds) { return {CCastableTypeId::TIME, microseconds}; }
// The payload is unsigned here, unlike TIME, so it is read with getUBigInt and getBigInt throws.
CAnyDBValue CAnyDBValue::TIME_TZ(uint64_t bits) { return {CCastableTypeId::TIME_TZ, bits}; }
// A decimal travels as text: getString reads it, and getDouble throws.
CAnyDBValue CAnyDBValue::DECIMAL(std::string text) { return {CCastableTypeId::DECIMAL, std::move(text)}; }
CAnyDBValue CAnyDBValue::LIST(List elements) { return {CCastableTypeId::LIST, std::move(elements)}; }
// Same payload as LIST, so only the type id tells the two apart.
CAnyDBValue CAnyDBValue::ARRAY(List elements) { return {CCastableTypeId::ARRAY, std::move(elements)}; }

int8_t CAnyDBValue::getTinyInt() const { return read<int8_t>("getTinyInt"); }
int16_t CAnyDBValue::getSmallInt() const { return read<int16_t>("getSmallInt"); }
int32_t CAnyDBValue::getInt() const { return read<int32_t>("getInt"); }
int64_t CAnyDBValue::getBigInt() const { return read<int64_t>("getBigInt"); }
uint8_t CAnyDBValue::getUTinyInt() const { return read<uint8_t>("getUTinyInt"); }
uint16_t CAnyDBValue::getUSmallInt() const { return read<uint16_t>("getUSmallInt"); }
uint32_t CAnyDBValue::getUInt() const { return read<uint32_t>("getUInt"); }
uint64_t CAnyDBValue::getUBigInt() const { return read<uint64_t>("getUBigInt"); }
float CAnyDBValue::getFloat() const { return read<float>("getFloat"); }
double CAnyDBValue::getDouble() const { return read<double>("getDouble"); }
const std::string& CAnyDBValue::getString() const { return read<std::string>("getString"); }
bool CAnyDBValue::getBool() const { return read<bool>("getBool"); }
const CAnyDBValue::List& CAnyDBValue::getList() const { return read<List>("getList"); }

} // namespace cvorn
