/*
 * Gathers from a live frame what one filter request needs, so that the request can go on without
 * touching the frame again. A frame with no columns yields nothing; other gaps leave their field
 * empty, and the prompt, the tools and the checks work with what is there. The dictionary supplies
 * the descriptions, the document supplies the engine and credentials.
 */
#include "VornTrevani/LightningFilter/FilterContext.h"

#include "VornCore/Foundation/Json.h"
#include <VornTrevani/Dictionary/FrameDictionary.h>
#include <VornTrevani/Document/DataFrame.h>
#include <VornTrevani/Document/Document.h>
#include <VornTrevani/Document/FrameState.h>
#include <VornTrevani/Pipeline/DocumentEngines.h>

namespace vorn {

std::optional<FilterContext> makeFilterContext(const DataFrame& frame)
{
    // Held by its own shared pointer, so the schema read below stays alive whatever happens to the
    // frame's state.
    const std::shared_ptr<const Schema> schema = frame.state()->schema;
    if (!schema || schema->columns.empty())
        return std::nullopt;
    std::optional<FrameDictionary> dictionary;
    if (!frame.frameDictionary->is_null()) {
        try {
            dictionary = FrameDictionary::fromJson(*frame.frameDictionary);
        } catch (...) {
            // A dictionary that does not read describes nothing.
        }
    }
    FilterContext context;
    context.frameId = frame.id().toString();
    context.frameName = frame.flowDataFrame() ? frame.flowDataFrame()->name() : frame.name();
    if (frame.state()->shape)
        context.rowCount = frame.state()->shape->nRows;
    for (const SchemaItem& item : schema->columns) {
        FilterContextColumn column{item.name, item.type.stringTypeRepresentation(), std::nullopt};
        if (dictionary)
            if (const DescriptionEntry* entry = dictionary->entry(item.name); entry && entry->description)
                column.description = entry->description;
        context.columns.push_back(std::move(column));
    }
    if (dictionary)
        if (const DescriptionEntry* entry = dictionary->frameEntry(); entry && entry->description)
            context.datasetDescription = entry->description;
    // Keyed by the id text that filterQuery() writes into frame_reference(), under which the
    // diagnoser is given the columns.
    context.frameSchemaMap.emplace(context.frameId, *schema);
    // A copy: the tools read it on the request's thread while the user may edit the frame.
    if (frame.flowDataFrame())
        context.flow = FlowDataFrame::copy(*frame.flowDataFrame());
    // Without a document or engines the engine stays null; runUniqueValuesTool() then answers with
    // an error text.
    if (const Document* document = frame.document())
        if (const DocumentEngines* engines = documentEngines(*document)) {
            context.engine = engines->engine();
            context.credentials = engines->externalCredentials();
        }
    return context;
}

} // namespace vorn
