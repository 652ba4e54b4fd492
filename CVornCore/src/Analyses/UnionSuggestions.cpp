// Union suggestions: the two frames' columns paired by name, and the type
// each pair takes, learnt by preparing the union a union source would
// compile (so the suggestion and the union agree).

#include "CVornCore/Records/CUnionedFrameFlowSource.h"
#include "CVornCore/Preview/CPreviewEngine.h"

#include "Support/AsciiCase.h"
#include "AnalysisQuery.h"

#include <cctype>
#include <map>

namespace cvorn {

namespace {

// The name without case, blanks or punctuation ("Order ID" → "orderid").
std::string looseName(const std::string& name)
{
    std::string key;
    for (char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80)
            key += ascii::lower(c);
    }
    return key;
}

std::vector<CSchemaItem> columnsOf(CPreviewEngine::State& state, const CFlowDataFrame& frame,
    const CExternalCredentials& credentials)
{
    AnalysisQuery analysis(state, frame, credentials);
    std::vector<CSchemaItem> columns;
    for (const CSchemaItem& item : analysis.columns())
        columns.push_back({item.column, item.type, DuckLogicalType(), item.isPartitionKey});
    return columns;
}

// The types of the union's stacked columns, one per match, in order.
std::vector<CCastableType> unionTypes(CPreviewEngine::State& state, const CFlowDataFrame& frame1,
    const CFlowDataFrame& frame2, const std::vector<std::pair<std::string, std::string>>& pairs,
    const CExternalCredentials& credentials)
{
    if (pairs.empty())
        return {};
    std::vector<CUnionColumnMatch> matches;
    for (size_t i = 0; i < pairs.size(); ++i)
        matches.push_back({pairs[i].first, pairs[i].second, internalName(i)});
    const CFlowDataFrame stacked(frame1.id(), frame1.name(),
        CAnyFlowSource(CUnionedFrameFlowSource("union-suggestion", std::make_shared<const CFlowDataFrame>(frame1),
            std::make_shared<const CFlowDataFrame>(frame2), std::move(matches))));
    AnalysisQuery analysis(state, stacked, credentials);
    std::vector<CCastableType> types;
    for (const CSchemaItem& item : analysis.columns())
        types.push_back(item.type);
    return types;
}

} // namespace

COutcome<std::vector<ColumnMatchResult>> CPreviewEngine::getUnionColumnMappingSuggestions(const CFlowDataFrame& frame1,
    const CFlowDataFrame& frame2, const CExternalCredentials& credentials) const
{
    return guarded<std::vector<ColumnMatchResult>>([&] {
        const std::vector<CSchemaItem> first = columnsOf(*m_state, frame1, credentials);
        const std::vector<CSchemaItem> second = columnsOf(*m_state, frame2, credentials);
        std::vector<std::optional<size_t>> partner(first.size());
        std::vector<bool> taken(second.size(), false);
        // Exact names first, so a loose match never takes an exact partner.
        for (size_t i = 0; i < first.size(); ++i) {
            for (size_t j = 0; j < second.size(); ++j) {
                if (!taken[j] && first[i].column == second[j].column) {
                    partner[i] = j;
                    taken[j] = true;
                    break;
                }
            }
        }
        for (size_t i = 0; i < first.size(); ++i) {
            const std::string key = looseName(first[i].column);
            for (size_t j = 0; j < second.size() && !partner[i] && !key.empty(); ++j) {
                if (!taken[j] && looseName(second[j].column) == key) {
                    partner[i] = j;
                    taken[j] = true;
                }
            }
        }
        std::vector<std::pair<std::string, std::string>> pairs;
        for (size_t i = 0; i < first.size(); ++i) {
            if (partner[i])
                pairs.emplace_back(first[i].column, second[*partner[i]].column);
        }
        const std::vector<CCastableType> types = unionTypes(*m_state, frame1, frame2, pairs, credentials);

        std::vector<ColumnMatchResult> results;
        size_t paired = 0;
        for (size_t i = 0; i < first.size(); ++i) {
            if (partner[i])
                results.push_back({first[i].column, second[*partner[i]].column, types.at(paired++)});
            else
                results.push_back({first[i].column, std::nullopt, first[i].type});
        }
        for (size_t j = 0; j < second.size(); ++j) {
            if (!taken[j])
                results.push_back({std::nullopt, second[j].column, second[j].type});
        }
        return results;
    });
}

COutcome<CCastableType> CPreviewEngine::getFinalUnionType(const CFlowDataFrame& frame1, const CFlowDataFrame& frame2,
    const std::string& column1, const std::string& column2, const CExternalCredentials& credentials) const
{
    return guarded<CCastableType>([&] {
        // Each column is looked up in its own frame first, so a missing one
        // is named as such rather than as a failed union.
        (void)AnalysisQuery(*m_state, frame1, credentials).column(column1);
        (void)AnalysisQuery(*m_state, frame2, credentials).column(column2);
        return unionTypes(*m_state, frame1, frame2, {{column1, column2}}, credentials).at(0);
    });
}

} // namespace cvorn
