#pragma once
// What the document asks of the change-history page its window shows:
// whether closing it would lose the user's work (an open timeline edit, or a
// conflict waiting for resolution), and whether a query applied in a frame's
// query editor goes into its open timeline edit instead of replacing that
// frame. The document body hands the page to the
// document while it shows it (Document::setChangeHistoryPage); the document
// holds it weakly, so a page that goes away simply stops counting.
//
// Main thread only.

#include <VornCore/Frame/FlowDataFrame.h>

#include <QObject>

namespace vorn {

class ChangeHistoryPage : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] virtual bool hasUnsavedEdits() const = 0;
    // The query editor of the frame `frameId` applies `queryFlow`: true when
    // the page took it into its open timeline edit (only the edit's own
    // editing frame hands queries over), false to apply it as usual.
    virtual bool applyTimelineEditQuery(const Uuid& frameId, const FlowDataFramePtr& queryFlow)
    {
        (void)frameId;
        (void)queryFlow;
        return false;
    }
};

} // namespace vorn
