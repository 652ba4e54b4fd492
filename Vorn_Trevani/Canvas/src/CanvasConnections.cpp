/*
 * Holds a document's connections between data frames and charts and announces changes to them.
 * Editing one connection emits the changed signal and also posts a notification, while replacing
 * the whole list emits the signal only. Data updates take another path: a frame's update fans out
 * to its connections, and each either signals its chart's data change or stops its canvas
 * animation. The document arrives through bind, and without it connectElements makes nothing and
 * no edit is recorded.
 */
#include "VornTrevani/Canvas/CanvasConnections.h"

#include "VornTrevani/Canvas/CanvasNotifications.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Document/DocumentIntegrity.h"
#include "VornTrevani/Document/ProjectReading.h"
#include "VornTrevani/Platform/NotificationCenter.h"

#include <algorithm>
#include <utility>

namespace vorn {

CanvasConnections::CanvasConnections(std::vector<CanvasConnection> connections, QObject* parent)
    : QObject(parent)
    , m_connections(std::move(connections))
{
}

DocumentManagerType CanvasConnections::managerType()
{
    // The first factory makes an empty manager, the second fills one from the records stored under
    // storageKey.
    return {storageKey, [] { return std::make_unique<CanvasConnections>(); },
        [](const Json& stored) {
            return std::make_unique<CanvasConnections>(readProjectRecords<CanvasConnection>(
                stored, std::string("\"") + storageKey + "\"", [](const Json& value) { return CanvasConnection::fromJson(value); }));
        }};
}

void CanvasConnections::setConnections(std::vector<CanvasConnection> connections)
{
    m_connections = std::move(connections);
    // No single connection stands for a whole new list, so the signal carries a
    // default-constructed id. The document is not marked as edited here.
    emit changed(CanvasConnectionChange::list, Uuid());
}

void CanvasConnections::addConnection(const CanvasConnection& connection)
{
    // Neither looks for a duplicate nor marks the document as edited; connectElements does both
    // around this call, and the restorer uses it directly.
    m_connections.push_back(connection);
    emit changed(CanvasConnectionChange::list, connection.id);
    postChange(connection);
}

void CanvasConnections::postChange(const CanvasConnection& connection)
{
    NotificationCenter::shared().post(NotificationNames::canvasConnectionDidChange(), m_document.data(),
        QVariantMap{{NotificationKeys::connection(), QString::fromStdString(connection.id.toString())}});
}

void CanvasConnections::markEdited()
{
    // Connections record no undo; the change still has to be saved.
    if (m_document)
        m_document->updateChangeCount(Document::ChangeKind::done);
}

namespace {

// Being a template, this serves both the const lookup and the editing methods, and the iterator it
// returns is const or mutable to match the list.
template <class Connections>
auto findConnection(Connections& connections, const Uuid& connectionId)
{
    return std::find_if(connections.begin(), connections.end(),
        [&](const CanvasConnection& candidate) { return candidate.id == connectionId; });
}

} // namespace

const CanvasConnection* CanvasConnections::connection(const Uuid& connectionId) const
{
    const auto it = findConnection(m_connections, connectionId);
    // The pointer goes straight into the vector, so it must not be kept across a call that adds,
    // removes or replaces connections.
    return it == m_connections.end() ? nullptr : &*it;
}

std::optional<CanvasConnection> CanvasConnections::connectElements(const Uuid& sourceId, const Uuid& targetId)
{
    Document* document = m_document.data();
    if (!document || sourceId == targetId)
        return std::nullopt;
    const DocumentItemPtr source = document->item(sourceId);
    const DocumentItemPtr target = document->item(targetId);
    if (!source || !target)
        return std::nullopt;
    const auto isFrame = [](const DocumentItemPtr& item) { return item->type() == DocumentItemType::Frame; };
    const auto isChart = [](const DocumentItemPtr& item) { return item->type() == DocumentItemType::Exploration; };
    CanvasConnection made;
    // The direction of the gesture does not matter: frame to chart and chart to frame give the
    // same record, with the frame always in dataFrameId. Two frames or two charts make no
    // connection.
    if (isFrame(source) && isChart(target)) {
        made.dataFrameId = sourceId;
        made.dataChartId = targetId;
    } else if (isChart(source) && isFrame(target)) {
        made.dataFrameId = targetId;
        made.dataChartId = sourceId;
    } else {
        return std::nullopt;
    }
    // Compared by endpoints and not by id, since the new connection has no id of its own yet. As
    // the endpoints are already sorted into frame and chart, connecting C to F is recognised as a
    // repeat of F to C.
    const bool connected = std::any_of(m_connections.begin(), m_connections.end(), [&](const CanvasConnection& existing) {
        return existing.dataFrameId == made.dataFrameId && existing.dataChartId == made.dataChartId;
    });
    if (connected)
        return std::nullopt;
    made.id = Uuid::random();
    made.mode = CanvasConnection::Mode::read;
    addConnection(made);
    markEdited();
    // Runs after the connection is in the list, so a listener that reacts to the data signal can
    // look it up by id.
    signalConnectionDataUpdate(made, true);
    return made;
}

void CanvasConnections::removeConnection(const Uuid& connectionId)
{
    const auto it = findConnection(m_connections, connectionId);
    if (it == m_connections.end())
        return;
    // Copied before the erase, which invalidates the iterator, because the id is still needed for
    // the announcements.
    const CanvasConnection removed = *it;
    m_connections.erase(it);
    emit changed(CanvasConnectionChange::list, removed.id);
    postChange(removed);
    markEdited();
}

void CanvasConnections::toggleConnectionMode(const Uuid& connectionId)
{
    const auto it = findConnection(m_connections, connectionId);
    if (it == m_connections.end())
        return;
    it->mode = it->mode == CanvasConnection::Mode::read ? CanvasConnection::Mode::readWrite : CanvasConnection::Mode::read;
    // The announcements work from a copy, so they stay valid even if a listener changes the list
    // and its storage moves.
    const CanvasConnection toggled = *it;
    emit changed(CanvasConnectionChange::list, toggled.id);
    postChange(toggled);
    markEdited();
}

void CanvasConnections::signalConnectionDataUpdate(const CanvasConnection& connection, bool animated)
{
    Document* document = m_document.data();
    if (!document)
        return;
    DocumentCanvas* canvas = document->canvas();
    const DocumentItemPtr chart = document->item(connection.dataChartId);
    // Only a chart that still exists and is placed on the canvas gets the data signal.
    const bool placed = chart && chart->type() == DocumentItemType::Exploration && chart->isPlacedOnCanvas();
    if (!placed) {
        // A transfer animation may still be running from when the chart was placed, so it is
        // stopped before leaving.
        if (canvas)
            canvas->stopConnectionTransfer(connection.id);
        return;
    }
    // A missing canvas costs only the animation; the data signal below is sent either way.
    if (animated && canvas)
        canvas->animateConnectionTransfer(connection.id);
    emit changed(CanvasConnectionChange::data, connection.id);
}

void CanvasConnections::stopTransferAnimations(const Uuid& frameId)
{
    DocumentCanvas* canvas = m_document ? m_document->canvas() : nullptr;
    if (!canvas)
        return;
    for (const CanvasConnection& connection : m_connections)
        if (connection.dataFrameId == frameId)
            canvas->stopConnectionTransfer(connection.id);
}

void CanvasConnections::signalFrameDataUpdate(const Uuid& frameId, const std::set<Uuid>& unanimatedCharts)
{
    // A copy: a chart reloading on the announcement may change the list.
    const std::vector<CanvasConnection> connections = m_connections;
    // Charts named in unanimatedCharts still receive the data signal, just without the transfer
    // animation.
    for (const CanvasConnection& connection : connections)
        if (connection.dataFrameId == frameId)
            signalConnectionDataUpdate(connection, !unanimatedCharts.count(connection.dataChartId));
}

void CanvasConnections::removeConnections(const Uuid& elementId)
{
    bool removed = false;
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        if (it->dataFrameId == elementId || it->dataChartId == elementId) {
            const CanvasConnection gone = *it;
            // erase returns the element after the removed one, so the iterator advances only in
            // the other branch. Advancing here too would skip a neighbour.
            it = m_connections.erase(it);
            removed = true;
            emit changed(CanvasConnectionChange::list, gone.id);
            postChange(gone);
        } else {
            ++it;
        }
    }
    // The canvas is refreshed once after the loop, however many connections went, and not at all
    // when none matched.
    if (removed && m_document)
        if (DocumentCanvas* canvas = m_document->canvas())
            canvas->refreshConnections();
}

Json CanvasConnections::write(SaveFindings&) const
{
    Json out = Json::array();
    for (const CanvasConnection& connection : m_connections)
        out.push_back(connection.toJson());
    return out;
}

void CanvasConnections::bind(Document& document)
{
    m_document = &document;
}

void CanvasConnections::auditReferences(IntegrityAudit& audit) const
{
    auditConnections(audit, m_connections);
}

std::function<void(Document&)> CanvasConnections::restorer(const std::vector<Uuid>& itemIds) const
{
    // Grouped by item, in the items' order; a connection between two of the
    // items is kept once.
    std::vector<CanvasConnection> touching;
    // For the items F1 and C1 joined by one connection, the pass for F1 adds it, and the pass for
    // C1 finds it already there and skips it.
    for (const Uuid& id : itemIds)
        for (const CanvasConnection& connection : m_connections)
            if ((connection.dataFrameId == id || connection.dataChartId == id)
                && std::find(touching.begin(), touching.end(), connection) == touching.end())
                touching.push_back(connection);
    // The connections are captured by value, so they can be put back after this manager has
    // dropped them. The manager is looked up in the document passed in, and each connection
    // returns with its old id and its own announcement.
    return [touching](Document& document) {
        if (CanvasConnections* connections = canvasConnections(document))
            for (const CanvasConnection& connection : touching)
                connections->addConnection(connection);
    };
}

CanvasConnections* canvasConnections(const Document& document)
{
    return document.manager<CanvasConnections>();
}

void auditConnections(IntegrityAudit& audit, const std::vector<CanvasConnection>& connections)
{
    using Kind = DocumentIntegrityViolation::Kind;
    // The two ends are checked separately, so a connection that has lost both its frame and its
    // chart adds two violations.
    for (const CanvasConnection& connection : connections) {
        if (!audit.isItem(connection.dataFrameId))
            audit.addViolation(Kind::connectionEndpoint, connection.id, connection.dataFrameId);
        if (!audit.isItem(connection.dataChartId))
            audit.addViolation(Kind::connectionEndpoint, connection.id, connection.dataChartId);
    }
}

} // namespace vorn
