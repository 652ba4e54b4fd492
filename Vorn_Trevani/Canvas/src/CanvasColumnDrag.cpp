#include "VornTrevani/Canvas/CanvasColumnDrag.h"

#include "VornCore/Foundation/Json.h"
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
    if (const QByteArray name = data.data(PasteboardTypes::columnName()); !name.isEmpty()) {
        drag.columns.push_back(name.toStdString());
        return drag;
    }
    try {
        const QByteArray bytes = data.data(PasteboardTypes::columns());
        const Json list = parseProjectJson(std::string_view(bytes.constData(), size_t(bytes.size())));
        if (!list.is_array())
            return std::nullopt;
        for (const Json& name : list) {
            if (!name.is_string() || name.get<std::string>().empty())
                return std::nullopt;
            drag.columns.push_back(name.get<std::string>());
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (drag.columns.empty())
        return std::nullopt;
    return drag;
}

} // namespace vorn
