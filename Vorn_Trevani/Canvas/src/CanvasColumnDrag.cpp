/*
 * Turns the MIME data of a column drag into a frame id with column names and, separately, into the
 * project that travels with it. The offer test looks only at which formats are present, and
 * reading repeats it before decoding anything. The frame id read there is what the project lookup
 * takes to find its frame. JSON that does not parse ends as none or as the unreadable state, not
 * as an exception.
 */
#include "VornTrevani/Canvas/CanvasColumnDrag.h"

#include "CanvasLogging.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/ProjectJson.h"
#include "VornTrevani/Pasteboard/PasteboardTypes.h"

#include <QMimeData>

#include <exception>

namespace vorn {

bool offersCanvasColumnDrag(const QMimeData& data)
{
    return data.hasFormat(PasteboardTypes::frameId())
        && (data.hasFormat(PasteboardTypes::columnName()) || data.hasFormat(PasteboardTypes::columns()));
}

std::optional<CanvasColumnDrag> readCanvasColumnDrag(const QMimeData& data)
{
    if (!offersCanvasColumnDrag(data))
        return std::nullopt;
    const auto frameId = Uuid::fromString(data.data(PasteboardTypes::frameId()).trimmed().toStdString());
    if (!frameId)
        return std::nullopt;
    CanvasColumnDrag drag{*frameId, {}};
    // A non-empty single name wins, and the list is then not looked at. The name is kept
    // untrimmed, unlike the id.
    if (const QByteArray name = data.data(PasteboardTypes::columnName()); !name.isEmpty()) {
        drag.columns.push_back(name.toStdString());
        return drag;
    }
    try {
        const QByteArray bytes = data.data(PasteboardTypes::columns());
        const Json list = parseProjectJson(std::string_view(bytes.constData(), size_t(bytes.size())));
        if (!list.is_array())
            return std::nullopt;
        // One bad entry rejects the whole drag: ["a", 3] gives none, not just "a".
        for (const Json& name : list) {
            if (!name.is_string() || name.get<std::string>().empty())
                return std::nullopt;
            drag.columns.push_back(name.get<std::string>());
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // An empty list parses, so this check keeps every returned drag at one column or more.
    if (drag.columns.empty())
        return std::nullopt;
    return drag;
}

DraggedProject readDraggedProject(const QMimeData& data, const Uuid& frameId)
{
    DraggedProject project;
    if (!data.hasFormat(PasteboardTypes::document()))
        return project;
    // Set before parsing, so the early return and the catch both report it; only the full
    // assignment below replaces it.
    project.state = DraggedProject::State::unreadable;
    try {
        const QByteArray bytes = data.data(PasteboardTypes::document());
        const Json top = parseProjectJson(std::string_view(bytes.constData(), size_t(bytes.size())));
        const std::optional<Uuid> id = top.is_object() && top.contains("id") && top["id"].is_string()
            ? Uuid::fromString(top["id"].get<std::string>())
            : std::nullopt;
        if (!id) {
            qCWarning(lcCanvas) << "a column drag's project names no project";
            return project;
        }
        // Stays null when no record matches; the project still counts as read.
        std::shared_ptr<DataFrame> frame;
        if (const auto frames = top.find("frames"); frames != top.end() && frames->is_array())
            for (const Json& record : *frames)
                if (record.is_object() && record.contains("id") && record["id"].is_string()
                    && Uuid::fromString(record["id"].get<std::string>()) == frameId) {
                    // Only the first matching record is decoded. If that throws, the whole project
                    // stays unreadable although its id was found.
                    frame = DataFrame::fromJson(record);
                    break;
                }
        project = {DraggedProject::State::read, *id, std::move(frame)};
    } catch (const std::exception& error) {
        qCWarning(lcCanvas) << "a column drag's project does not read:" << error.what();
    }
    return project;
}

} // namespace vorn
