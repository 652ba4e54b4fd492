/*
 * Gives document items their default answers and chooses the icon they show. By default an item
 * has no dataset frame, no image assets and no references to audit. AnyDocumentItem puts an item's
 * id and type beside the pointer to it and finds the icon through the kind registry, except for
 * frames, whose icon follows the location of their data.
 */
#include "VornTrevani/Document/DocumentItem.h"

#include "VornCore/Frame/FlowDataFrame.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Platform/PropertyAssignment.h"

namespace vorn {

QString frameIconSymbol(FlowSourceLocation location)
{
    switch (location) {
    case FlowSourceLocation::local: return QStringLiteral("internaldrive");
    case FlowSourceLocation::snowflake: return QStringLiteral("snowflake");
    case FlowSourceLocation::mixedLocation: return QStringLiteral("point.3.filled.connected.trianglepath.dotted");
    case FlowSourceLocation::mixedInformation: return QStringLiteral("point.3.connected.trianglepath.dotted");
    case FlowSourceLocation::athena:
    case FlowSourceLocation::bigQuery:
    case FlowSourceLocation::clickhouse:
    case FlowSourceLocation::motherduck:
    // The remote databases without a symbol of their own share the cylinder below.
    case FlowSourceLocation::postgres: break;
    }
    return QStringLiteral("cylinder.split.1x2");
}

DocumentItem::DocumentItem(bool isHidden)
    : m_isHidden(isHidden)
{
}

DocumentItem::~DocumentItem() = default;

Document* DocumentItem::document() const
{
    // The cast holds because setDocument accepts only a Document, and a null pointer stays null,
    // so callers can test the result.
    return static_cast<Document*>(m_document.data());
}

void DocumentItem::setDocument(Document* document)
{
    m_document = document;
}

void DocumentItem::setHidden(bool hidden)
{
    assignAndNotify(this, m_isHidden, hidden, &DocumentItem::isHiddenChanged);
}

void DocumentItem::auditReferences(IntegrityAudit&) const {}

std::optional<Uuid> DocumentItem::datasetFrameId() const
{
    // No dataset means that DocumentItemsManager::linkedCharts does not pull the item in when a
    // frame is deleted.
    return std::nullopt;
}

std::vector<std::string> DocumentItem::imageAssetIds() const
{
    return {};
}

AnyDocumentItem::AnyDocumentItem(DocumentItemPtr item)
    : id(item->id())
    , type(item->type())
    , base(std::move(item))
{
}

QString AnyDocumentItem::iconName() const
{
    const std::optional<TabKind> kind = findTabKind(type);
    if (kind && kind->family == DocumentItemFamily::frame) {
        FlowSourceLocation location = FlowSourceLocation::local;
        // An item of the frame family that is not a DataFrame keeps the local symbol.
        if (const auto* frame = dynamic_cast<const DataFrame*>(base.get()))
            location = frame->flowDataFrame()->source().flowSourceLocation();
        return frameIconSymbol(location);
    }
    // The symbol the kind was registered with, as its tab shows it.
    if (kind && !kind->iconSymbol.empty())
        return QString::fromUtf8(kind->iconSymbol.data(), qsizetype(kind->iconSymbol.size()));
    // Reached by unregistered kinds and by those registered without a symbol.
    return QStringLiteral("chart.xyaxis.line");
}

} // namespace vorn
