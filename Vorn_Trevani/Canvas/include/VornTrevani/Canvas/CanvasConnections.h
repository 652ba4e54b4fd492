#pragma once
// The links drawn on a document's canvas between frames and charts (see
// CanvasConnection), in their stored order. Stored under the project key
// "connections" as an array of connection records.
//
// A connection refers to two items: when the items manager deletes either of
// them for good, the connection goes with it, and the undo brings it back
// (ItemReferences). The integrity audit reports connections whose frame or
// chart is no item.
//
// What changed is announced by one signal, changed(): the views of the
// document's canvas (its connection lines, its charts) connect to their own
// document's connections, so none hears another document's. The
// application-wide "canvasConnectionDidChange" also goes to the shared
// centre, with the document as object. Main thread only. One of the
// document's managers, bound to it (held weakly).

#include "VornTrevani/Canvas/CanvasConnection.h"
#include "VornTrevani/Document/DocumentManager.h"
#include "VornTrevani/Document/FrameConnectionSignals.h"
#include "VornTrevani/Document/ItemReferences.h"

#include <QFlags>
#include <QMetaType>
#include <QObject>
#include <QPointer>

#include <cstdint>

#include <memory>
#include <optional>
#include <vector>

namespace vorn {

class Document;

// What one emission of CanvasConnections::changed touched.
enum class CanvasConnectionChange : uint32_t {
    list = 1u << 0, // connections added, removed, toggled or the list replaced
    data = 1u << 1, // new data flowed over a connection to a chart placed on the canvas
};
Q_DECLARE_FLAGS(CanvasConnectionChanges, CanvasConnectionChange)

} // namespace vorn

// At global scope, as Qt's own (see FrameChanges).
Q_DECLARE_OPERATORS_FOR_FLAGS(vorn::CanvasConnectionChanges)

namespace vorn {

class CanvasConnections : public QObject, public DocumentManager, public ItemReferences, public FrameConnectionSignals {
    Q_OBJECT

public:
    static constexpr const char* storageKey = "connections";

    explicit CanvasConnections(std::vector<CanvasConnection> connections = {}, QObject* parent = nullptr);
    // Its registration with the documents.
    static DocumentManagerType managerType();

    [[nodiscard]] const std::vector<CanvasConnection>& connections() const noexcept { return m_connections; }
    // Replaces the list (list follows, also for an equal list).
    void setConnections(std::vector<CanvasConnection> connections);
    // Appends the connection and posts "canvasConnectionDidChange".
    void addConnection(const CanvasConnection& connection);
    // What a finished handle drag between two elements makes: a new `read`
    // connection from the frame to the chart, whichever end the drag began
    // at. Nothing (and none answered) unless one end is a frame item and the
    // other a chart item of the document and the two are not yet connected
    // in either mode. The document is marked edited, so closing asks to save.
    std::optional<CanvasConnection> connectElements(const Uuid& sourceId, const Uuid& targetId);
    // Removes the first connection with that id and posts
    // "canvasConnectionDidChange"; nothing for an unknown id. Marks the
    // document edited. The caller refreshes the connection views.
    void removeConnection(const Uuid& connectionId);
    // Flips the first connection with that id between `read` and `readWrite`
    // and posts "canvasConnectionDidChange"; nothing for an unknown id. Marks
    // the document edited.
    void toggleConnectionMode(const Uuid& connectionId);
    // The first connection with that id, or none.
    [[nodiscard]] const CanvasConnection* connection(const Uuid& connectionId) const;
    // Removes, one by one in list order, every connection whose frame or chart
    // is the id, and refreshes the canvas's connection views.
    void removeConnections(const Uuid& elementId);

    // New data flowed over the connection. When its chart is placed on the
    // canvas: the connection's view animates the transfer (when `animated`)
    // and data is announced for the chart to reload; otherwise the view's
    // animation ends and nothing is announced.
    void signalConnectionDataUpdate(const CanvasConnection& connection, bool animated);

    // FrameConnectionSignals
    void stopTransferAnimations(const Uuid& frameId) override;
    void signalFrameDataUpdate(const Uuid& frameId, const std::set<Uuid>& unanimatedCharts) override;

    // DocumentManager
    [[nodiscard]] const char* key() const override { return storageKey; }
    [[nodiscard]] Json write(SaveFindings& findings) const override;
    void bind(Document& document) override;
    void auditReferences(IntegrityAudit& audit) const override;

    // ItemReferences
    [[nodiscard]] std::function<void(Document& document)> restorer(const std::vector<Uuid>& itemIds) const override;
    void dropReferencesTo(const Uuid& itemId) override { removeConnections(itemId); }

signals:
    // After every change, with what changed and the connection it concerns
    // (the nil id when the whole list was replaced). A list change follows
    // each connection added or removed and each mode toggled.
    void changed(vorn::CanvasConnectionChanges changes, const vorn::Uuid& connectionId);

private:
    void postChange(const CanvasConnection& connection);
    void markEdited();

    QPointer<Document> m_document;
    std::vector<CanvasConnection> m_connections;
};

// The connections of the document (none when the canvas feature is not
// registered with it). Replaced when a project is read.
[[nodiscard]] CanvasConnections* canvasConnections(const Document& document);

// Adds a violation for each connection whose frame or chart is no item, in
// list order (the frame's before the chart's).
void auditConnections(IntegrityAudit& audit, const std::vector<CanvasConnection>& connections);

} // namespace vorn

Q_DECLARE_METATYPE(vorn::CanvasConnectionChanges)
