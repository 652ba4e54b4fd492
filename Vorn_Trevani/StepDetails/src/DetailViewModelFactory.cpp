/*
 * Chooses the view model class for a transform kind or a source kind and returns a new one that
 * the caller owns. The models come back without a step or source; they get one through
 * configure(), which also loads them. Kinds that differ only in title or in how a list is shown
 * share a class, and that class is told its kind on construction.
 */
#include "VornTrevani/StepDetails/DetailViewModelFactory.h"

#include "VornTrevani/StepDetails/CustomColumnDetailViewModel.h"
#include "VornTrevani/StepDetails/RenameColumnDetailViewModel.h"
#include "VornTrevani/StepDetails/SourceDetailViewModels.h"
#include "VornTrevani/StepDetails/StepDetailViewModels.h"

namespace vorn {

std::unique_ptr<StepDetailViewModel> makeStepDetailViewModel(TransformType kind)
{
    // There is no default label, so compilers that warn about unhandled enumerators can point here
    // when a transform kind is added.
    switch (kind) {
    case TransformType::capitalize:
    case TransformType::lowercase:
    case TransformType::uppercase:
    case TransformType::trim:
        // One class serves these four kinds, so the kind is passed on; it selects the section
        // title and which step type load() accepts.
        return std::make_unique<StringTransformDetailViewModel>(kind);
    case TransformType::nullify: return std::make_unique<NullifyDetailViewModel>();
    case TransformType::renameColumn: return std::make_unique<RenameColumnDetailViewModel>();
    case TransformType::columnCast: return std::make_unique<ColumnCastDetailViewModel>();
    case TransformType::columnOrder:
    case TransformType::deleteColumns:
    case TransformType::reorderColumns:
    case TransformType::keepColumns:
    case TransformType::dropDuplicates:
        // These kinds differ in title and in numbering or a keep option, which the model looks up
        // from the kind it receives.
        return std::make_unique<ColumnListDetailViewModel>(kind);
    case TransformType::mergeValues: return std::make_unique<MergeValuesDetailViewModel>();
    case TransformType::replaceValues: return std::make_unique<ReplaceValuesDetailViewModel>();
    case TransformType::groupBy: return std::make_unique<GroupByDetailViewModel>();
    case TransformType::sort: return std::make_unique<SortDetailViewModel>();
    case TransformType::filter: return std::make_unique<FilterDetailViewModel>();
    case TransformType::customColumn: return std::make_unique<CustomColumnDetailViewModel>();
    }
    // Reached only by a value that matches no case; the caller still gets a model, not null.
    return std::make_unique<FilterDetailViewModel>();
}

std::unique_ptr<StepDetailViewModel> makeSourceDetailViewModel(FlowSourceType kind)
{
    switch (kind) {
    case FlowSourceType::local: return std::make_unique<LocalSourceDetailViewModel>();
    case FlowSourceType::union_: return std::make_unique<UnionSourceDetailViewModel>();
    case FlowSourceType::join: return std::make_unique<JoinSourceDetailViewModel>();
    case FlowSourceType::userProvidedQuery: return std::make_unique<UserQuerySourceDetailViewModel>();
    // The remote kinds leave the switch and share one model below, which picks its heading and row
    // titles from the kind.
    case FlowSourceType::athena:
    case FlowSourceType::bigQuery:
    case FlowSourceType::clickhouse:
    case FlowSourceType::motherduck:
    case FlowSourceType::postgres:
    case FlowSourceType::snowflake:
        break;
    }
    return std::make_unique<RemoteSourceDetailViewModel>(kind);
}

} // namespace vorn
