#pragma once
// The computed content of a document's dynamic frames (the query-backed
// frames charts read), kept in memory beside the document, never stored: the
// result's columns and its first 50,000 rows, made on a worker when a chart
// asks for them (ensureContent) or right after a query is applied
// (buildContent, or adoptPreview when the run just made shows the whole
// result of what was applied), and announced by contentDidUpdate on the
// main thread.
//
// The content follows its frames: it is dropped (and announced, so charts
// ask again) when the dynamic frame's record is replaced or goes (a query
// applied, removed, undone) and when a frame its query reads changes. A
// computation whose dynamic frame changed while it ran is not stored: the
// newer definition is computed instead. A computation that fails keeps the
// engine's text (failure) until the next one starts, so a chart can say why
// it has no data.
//
// One object per document, a child of it. Main thread only; the engine runs
// on the background pool and is cancelled with the document.

#include "VornTrevani/Exploration/DynamicFrameContent.h"

#include "VornTrevani/Document/DynamicFrameRecord.h"

#include <VornCore/Foundation/Uuid.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace vorn {

class Document;

class DynamicFrameContents final : public QObject {
    Q_OBJECT

public:
    static constexpr int previewLimit = 50000;

    // The document's, made on first use.
    static DynamicFrameContents& of(Document& document);

    // A pure lookup; never starts work.
    [[nodiscard]] const DynamicFrameContent* content(const Uuid& dynamicFrameId) const;
    // The engine's text of the last computation when it failed.
    [[nodiscard]] std::optional<QString> failure(const Uuid& dynamicFrameId) const;
    [[nodiscard]] bool isBuilding(const Uuid& dynamicFrameId) const { return m_inFlight.count(dynamicFrameId) > 0; }

    // Builds unless there is content or a computation runs.
    void ensureContent(const Uuid& dynamicFrameId);
    // Builds regardless of the content; while a computation runs, the newest
    // definition is built once it ends.
    void buildContent(const Uuid& dynamicFrameId);
    // Takes the preview of a run of `ran` (a user query flow) as the dynamic
    // frame's content, without running it again, when it is what a build
    // would read: the frame's definition is that query alone (no steps of
    // its own), every frame it reads is the same now as when the query ran,
    // the preview holds every row of the result, and no computation runs.
    // Announces it and answers true; false (nothing changed) otherwise.
    bool adoptPreview(const Uuid& dynamicFrameId, const DynamicFrameContent& preview, const FlowDataFrame& ran);
    // Offers the preview of a run of `ran` while a query is applied: a
    // record that appears or is replaced meanwhile, and that the preview
    // fits as adoptPreview checks, takes it as its content at once, so the
    // chart that takes the record's binding finds content and nothing runs
    // again. Withdrawn when the apply ends.
    void offerPreview(std::shared_ptr<const DynamicFrameContent> preview, FlowDataFramePtr ran);
    void withdrawPreview();

signals:
    // A computation ended (stored or failed), or the content was dropped.
    void contentDidUpdate(const vorn::Uuid& dynamicFrameId);

private:
    explicit DynamicFrameContents(Document& document);

    struct Build {
        DynamicFrameRecordPtr record;
        bool again = false; // asked for while running
    };

    struct Offer {
        std::shared_ptr<const DynamicFrameContent> content;
        FlowDataFramePtr flow;
    };

    [[nodiscard]] DynamicFrameRecordPtr record(const Uuid& id) const;
    [[nodiscard]] static bool adoptable(
        const DynamicFrameRecord& frame, const DynamicFrameContent& preview, const FlowDataFrame& ran);
    void store(const Uuid& id, const DynamicFrameRecordPtr& frame, DynamicFrameContent content);
    void finished(const Uuid& id, const DynamicFrameRecordPtr& record, std::optional<DynamicFrameContent> content,
        std::optional<QString> failure);
    void dynamicFramesChanged();
    void frameChanged(const Uuid& flowId);
    void followFrames();
    void drop(const Uuid& id);

    QPointer<Document> m_document;
    std::map<Uuid, DynamicFrameContent> m_contents;
    std::map<Uuid, QString> m_failures;
    std::map<Uuid, Build> m_inFlight;
    // The frames (flow ids) each stored or running dynamic frame reads.
    std::map<Uuid, std::set<Uuid>> m_reads;
    // Which record each content was made from.
    std::map<Uuid, DynamicFrameRecordPtr> m_madeFrom;
    std::vector<QMetaObject::Connection> m_frameConnections;
    std::optional<Offer> m_offer;
};

} // namespace vorn
