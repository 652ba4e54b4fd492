#pragma once
// The preview engine's results and rarer arguments, declared but not
// defined, for headers that name them only in declarations (PreviewEngine.h
// is included by every source that holds an engine, and most of those never
// read a distribution, an advisory or a materialized column). A source that
// uses one of these values includes its own header. The pointer aliases are
// written here once; their types' headers include this one.

#include <memory>

namespace vorn {

class Advisory;
class AnyMaterializedColumn;
class ArrowIPCResult;
class ArrowStreamResult;
class BinnedDistributionColumn;
class FileUrl;
class LocalFlowSource;
class MaterializedFrame;
class OldMaterializedFrame;
class TimeValueCountsColumn;
class UnionColumnMatchSuggestion;
class ValueCountsColumn;
struct EngineCacheFolders;
struct FilterRule;
struct FrameShape;
struct ProfileCase;
struct UnreadLines;
enum class TimeBucketGranularity;

using AnyMaterializedColumnPtr = std::shared_ptr<const AnyMaterializedColumn>;
using ValueCountsColumnPtr = std::shared_ptr<const ValueCountsColumn>;

} // namespace vorn
