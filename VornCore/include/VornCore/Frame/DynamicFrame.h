#pragma once
// The query-backed frame through which a chart or a frame-to-chart
// connection reads its data: one base frame of the document named by id, an
// optional user query over frames of the document, and the chart's shaping
// (grouping with aggregates, filter rules, sort keys, a row limit).
//
// On demand it becomes an ordinary frame (buildFlowDataFrame) or the
// engine's frame record (toCFlowDataFrame, used by the fetch operations):
// a user-query source over the frames the query reads, then at most one
// group-by, one filter and one sort, in that order.
//
// A shared object with identity, owned by the document (which stores it in
// the project file) and shared with the charts that read it; no equality.
// Observable: `objectWillChange` fires immediately before any of name,
// query, grouping columns, aggregates, filter rules, sort keys or limit
// changes, and each of those offers a value stream (the current value on
// attaching, every new value after). The base frame and the resolver are
// plain settable state: neither notifies nor is written to JSON.
//
// Base frame. A dynamic frame made with a base frame is resolved. One read
// from JSON is not: until the document calls resolveBase with its frame of
// that id, baseFrame() is a placeholder frame that must never stand in for
// the user's data, so every operation that needs the base then fails with
// VornError "Dynamic frame query references a frame that cannot be
// resolved: <id>" instead of reading the placeholder.
//
// Main thread only: build and fetch read the properties and call the
// resolver on the caller's thread; the frame must not be edited while a
// fetch reads it. Errors: VornError (message only) for a frame that cannot
// be resolved; engine failures as the VornError of the engine's record;
// DecodingError for a bad JSON record.

#include "CVornCore/Records/CFlowDataFrame.h"
#include "VornCore/Filters/FilterRule.h"
#include "VornCore/Foundation/JsonFwd.h"
#include "VornCore/Foundation/Signal.h"
#include "VornCore/Foundation/Uuid.h"
#include "VornCore/Frame/FlowDataFrame.h"
#include "VornCore/Transforms/FrameSortDescriptor.h"
#include "VornCore/Transforms/GroupByAggregateItem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class ArrowStreamResult;
class ExternalCredentials;
class MaterializedFrame;
class PreviewEngine;
struct FrameShape;
struct Schema;

class DynamicFrame;
using DynamicFramePtr = std::shared_ptr<DynamicFrame>;

class DynamicFrame : public std::enable_shared_from_this<DynamicFrame> {
    struct Private {
        explicit Private() = default;
    };

public:
    // The row limit of a new dynamic frame.
    static constexpr int32_t defaultLimit = 50000;

    // Looks a frame of the document up by id; returns null when there is
    // none (also once the document is gone). Called on the main thread.
    using FrameResolver = std::function<FlowDataFramePtr(const Uuid&)>;

    DynamicFrame(Private, const Uuid& id, std::string name, FlowDataFramePtr baseFrame, const Uuid& baseFrameId,
        bool baseResolved);

    // A resolved dynamic frame over `baseFrame` (not null:
    // std::invalid_argument): no query, empty lists, the default limit, no
    // resolver; baseFrameId is the base frame's id.
    static DynamicFramePtr make(const Uuid& id, std::string name, FlowDataFramePtr baseFrame);

    // {"id", "name", "baseFrameId", "query" (only when set), "groupingColumns",
    // "groupingAggregates", "filterRules", "sortDescriptors", "limit"}.
    // Throws EncodingError when a filter value cannot be written (a NaN).
    [[nodiscard]] Json toJson() const;
    // Every key but "query" is required ("query" may be missing or null);
    // "limit" must fit 32 signed bits. Throws DecodingError. The result is
    // unresolved (see above) and has no resolver.
    static DynamicFramePtr fromJson(const Json& value);

    [[nodiscard]] const Uuid& id() const noexcept { return m_id; }

    [[nodiscard]] const std::string& name() const noexcept { return m_name.get(); }
    void setName(std::string name);
    [[nodiscard]] Connection subscribeName(std::function<void(const std::string&)> subscriber);

    // The base frame: shared with the document. After decoding and before
    // resolveBase, a placeholder (isBaseResolved() is false).
    [[nodiscard]] const FlowDataFramePtr& baseFrame() const noexcept { return m_baseFrame; }
    // Same as resolveBase.
    void setBaseFrame(FlowDataFramePtr frame) { resolveBase(std::move(frame)); }
    // The id the dynamic frame was made for; fixed for its lifetime.
    [[nodiscard]] const Uuid& baseFrameId() const noexcept { return m_baseFrameId; }
    // Replaces the base frame and marks it resolved. Its id is not checked
    // against baseFrameId and nothing is notified; a null frame is ignored.
    void resolveBase(FlowDataFramePtr frame);
    [[nodiscard]] bool isBaseResolved() const noexcept { return m_baseResolved; }

    // The user's query over frames of the document, each named as
    // frame_reference('<frame id>'); absent or empty reads the whole base frame.
    [[nodiscard]] const std::optional<std::string>& query() const noexcept { return m_query.get(); }
    void setQuery(std::optional<std::string> query);
    [[nodiscard]] Connection subscribeQuery(std::function<void(const std::optional<std::string>&)> subscriber);

    [[nodiscard]] const std::vector<std::string>& groupingColumns() const noexcept { return m_groupingColumns.get(); }
    void setGroupingColumns(std::vector<std::string> columns);
    [[nodiscard]] Connection subscribeGroupingColumns(std::function<void(const std::vector<std::string>&)> subscriber);

    [[nodiscard]] const std::vector<GroupByAggregateItem>& groupingAggregates() const noexcept
    {
        return m_groupingAggregates.get();
    }
    void setGroupingAggregates(std::vector<GroupByAggregateItem> aggregates);
    [[nodiscard]] Connection subscribeGroupingAggregates(
        std::function<void(const std::vector<GroupByAggregateItem>&)> subscriber);

    [[nodiscard]] const std::vector<FilterRule>& filterRules() const noexcept { return m_filterRules.get(); }
    void setFilterRules(std::vector<FilterRule> rules);
    [[nodiscard]] Connection subscribeFilterRules(std::function<void(const std::vector<FilterRule>&)> subscriber);

    [[nodiscard]] const std::vector<FrameSortDescriptor>& sortDescriptors() const noexcept
    {
        return m_sortDescriptors.get();
    }
    void setSortDescriptors(std::vector<FrameSortDescriptor> descriptors);
    [[nodiscard]] Connection subscribeSortDescriptors(
        std::function<void(const std::vector<FrameSortDescriptor>&)> subscriber);

    // Rows the fetches ask for (not checked: the engine returns no rows for
    // a negative limit). The built frame does not apply it.
    [[nodiscard]] int32_t limit() const noexcept { return m_limit.get(); }
    void setLimit(int32_t limit);
    [[nodiscard]] Connection subscribeLimit(std::function<void(const int32_t&)> subscriber);

    // Installed by the owner; empty when absent.
    [[nodiscard]] const FrameResolver& frameResolver() const noexcept { return m_frameResolver; }
    void setFrameResolver(FrameResolver resolver) { m_frameResolver = std::move(resolver); }

    Signal<> objectWillChange;

    // The distinct frame ids the query names, in order of first occurrence;
    // references that are not UUIDs are skipped. Empty without a query.
    [[nodiscard]] std::vector<Uuid> queryReferencedIds() const;

    // A new frame (id and source id: this dynamic frame's; name: its name)
    // over a user-query source running the query, or "SELECT * FROM
    // frame_reference('<baseFrameId>')" when there is none or it is empty.
    // The source holds every reference location the query has and each
    // referenced frame once: the resolver's frame for that id, else the base
    // frame for baseFrameId. Then a group-by (when there are grouping columns
    // or aggregates), a filter and a sort, each under a fresh step id. The
    // limit is not applied. Throws VornError when a referenced frame cannot
    // be resolved (or the base is needed but unresolved). Changes nothing.
    [[nodiscard]] FlowDataFramePtr buildFlowDataFrame() const;

    // The engine's frame record of this dynamic frame, made through the
    // dynamic-frame record: the base frame's record, the records of the
    // other frames the query names (asked of the resolver; the base is never
    // asked of it), and the grouping, filter and sort settings, which become
    // the same steps as in buildFlowDataFrame. The record matches references
    // to frames by their exact id text: one written in another letter case
    // finds no frame, and the engine reports it as unknown. A snapshot (see
    // FlowDataFrame::toCFlowDataFrame). Throws VornError when a referenced
    // frame cannot be resolved (or the base is needed but unresolved), or
    // when a frame does not convert.
    [[nodiscard]] cvorn::CFlowDataFrame toCFlowDataFrame() const;

    // --- Fetching. Each makes the frame record anew (toCFlowDataFrame, whose
    // failure is passed on before the engine is called) and calls `engine`'s
    // preview engine synchronously; an engine failure is thrown as the
    // VornError of its error record.
    // At most limit() rows, materialized.
    [[nodiscard]] std::shared_ptr<MaterializedFrame> fetch(const PreviewEngine& engine,
        const ExternalCredentials& credentials) const;
    // At most limit() rows as an Arrow stream, which the engine also keeps
    // as a cached preview.
    [[nodiscard]] std::shared_ptr<ArrowStreamResult> fetchAsArrow(const PreviewEngine& engine,
        const ExternalCredentials& credentials) const;
    // The columns of the whole result (the limit plays no part).
    [[nodiscard]] Schema fetchSchema(const PreviewEngine& engine, const ExternalCredentials& credentials) const;
    // The row and column counts of the whole result (the limit plays no part).
    [[nodiscard]] FrameShape fetchShape(const PreviewEngine& engine, const ExternalCredentials& credentials) const;

private:
    // Throws the unresolved-frame VornError for `id`.
    [[noreturn]] static void throwUnresolved(const Uuid& id);

    Uuid m_id;
    Published<std::string> m_name;
    FlowDataFramePtr m_baseFrame;
    Uuid m_baseFrameId;
    bool m_baseResolved;
    Published<std::optional<std::string>> m_query;
    Published<std::vector<std::string>> m_groupingColumns;
    Published<std::vector<GroupByAggregateItem>> m_groupingAggregates;
    Published<std::vector<FilterRule>> m_filterRules;
    Published<std::vector<FrameSortDescriptor>> m_sortDescriptors;
    Published<int32_t> m_limit{defaultLimit};
    FrameResolver m_frameResolver;
};

} // namespace vorn
