/*
 * Turns a step kind and a JSON object into the matching step, returned as an owned Transform. A
 * switch generated from VORN_TRANSFORM_KINDS picks the class, and decodeKind for that class does
 * the reading. The explicit instantiations ahead of it produce those decoders for the step classes
 * included here.
 */
#include "VornCore/Transforms/AnyTransform.h"

#include "Transforms/KindDecoding.h"

#include "VornCore/Transforms/CapitalizeTransform.h"
#include "VornCore/Transforms/ColumnCastTransform.h"
#include "VornCore/Transforms/ColumnOrderTransform.h"
#include "VornCore/Transforms/CustomColumnTransform.h"
#include "VornCore/Transforms/DeleteColumnsTransform.h"
#include "VornCore/Transforms/DropDuplicatesTransform.h"
#include "VornCore/Transforms/FilterTransform.h"
#include "VornCore/Transforms/GroupByTransform.h"
#include "VornCore/Transforms/KeepColumnsTransform.h"
#include "VornCore/Transforms/LowercaseTransform.h"
#include "VornCore/Transforms/MergeValuesTransform.h"
#include "VornCore/Transforms/NullifyTransform.h"
#include "VornCore/Transforms/RenameColumnTransform.h"
#include "VornCore/Transforms/ReorderColumnsTransform.h"
#include "VornCore/Transforms/ReplaceValuesTransform.h"
#include "VornCore/Transforms/SortTransform.h"
#include "VornCore/Transforms/TrimTransform.h"
#include "VornCore/Transforms/UppercaseTransform.h"

namespace vorn {

// The decoding of the kinds whose headers are above.
template std::unique_ptr<Transform> decodeKind<CapitalizeTransform>(const Json& object);
// Each instantiation needs the complete class, so a kind added to these lines also needs its
// header among the includes.
template std::unique_ptr<Transform> decodeKind<LowercaseTransform>(const Json& object);
template std::unique_ptr<Transform> decodeKind<UppercaseTransform>(const Json& object);
template std::unique_ptr<Transform> decodeKind<TrimTransform>(const Json& object);
template std::unique_ptr<Transform> decodeKind<NullifyTransform>(const Json& object);
template std::unique_ptr<Transform> decodeKind<RenameColumnTransform>(const Json& object);
template std::unique_ptr<Transform> decodeKind<ColumnCastTransform>(const Json& object);
template std::unique_ptr<Transform> decodeKind<ColumnOrderTransform>(const Json& object);
template std::unique_ptr<Transform> decodeKind<DeleteColumnsTransform>(const Json& object);
template std::unique_ptr<Transform> decodeKind<ReorderColumnsTransform>(const Json& object);
template std::unique_ptr<Transform> decodeKind<KeepColumnsTransform>(const Json& object);
template std::unique_ptr<Transform> decodeKind<MergeValuesTransform>(const Json& object);
template std::unique_ptr<Transform> decodeKind<ReplaceValuesTransform>(const Json& object);
template std::unique_ptr<Transform> decodeKind<GroupByTransform>(const Json& object);
template std::unique_ptr<Transform> decodeKind<SortTransform>(const Json& object);
template std::unique_ptr<Transform> decodeKind<FilterTransform>(const Json& object);
template std::unique_ptr<Transform> decodeKind<CustomColumnTransform>(const Json& object);
template std::unique_ptr<Transform> decodeKind<DropDuplicatesTransform>(const Json& object);

// The kind is settled by the caller and only selects the decoder; base is handed on unchanged, and
// an error thrown by the decoder passes straight through.
std::unique_ptr<Transform> decodeTransform(TransformType type, const Json& base)
{
    // One case per kind of VORN_TRANSFORM_KINDS; no default, so a kind the
    // list misses fails to compile (-Wswitch).
    switch (type) {
// An entry with replaceValues and ReplaceValuesTransform would expand to a case that returns
// decodeKind<ReplaceValuesTransform>(base). The raw text is part of the shared entry shape and
// plays no role in the switch.
#define VORN_DECODE_CASE(name, rawText, Kind) \
    case TransformType::name:                 \
        return decodeKind<Kind>(base);
        VORN_TRANSFORM_KINDS(VORN_DECODE_CASE)
#undef VORN_DECODE_CASE
    }
    // Each generated case returns, so this is reached only by a type holding a number outside the
    // enumerators, for instance after a cast. Without the throw, such a value would run off the
    // end of the function, which is undefined behaviour.
    throw DecodingError(DecodingError::Kind::dataCorrupted, "Unknown step kind.");
}

} // namespace vorn
