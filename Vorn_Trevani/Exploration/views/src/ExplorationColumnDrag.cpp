#include "VornTrevani/ExplorationViews/ExplorationColumnDrag.h"

#include "VornTrevani/Pasteboard/PasteboardTypes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>

namespace vorn {

QMimeData* makeColumnDragData(const std::vector<std::string>& columns, const std::optional<Uuid>& frameId)
{
    auto* data = new QMimeData;
    QJsonArray names;
    QStringList lines;
    for (const std::string& column : columns) {
        names.append(QString::fromStdString(column));
        lines.append(QString::fromStdString(column));
    }
    data->setData(PasteboardTypes::columns(), QJsonDocument(names).toJson(QJsonDocument::Compact));
    if (frameId)
        data->setData(PasteboardTypes::frameId(), QByteArray::fromStdString(frameId->toString()));
    data->setText(lines.join(QLatin1Char('\n')));
    return data;
}

std::vector<std::string> draggedColumns(const QMimeData& data)
{
    if (!data.hasFormat(PasteboardTypes::columns()))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(data.data(PasteboardTypes::columns()));
    if (!document.isArray())
        return {};
    std::vector<std::string> names;
    for (const QJsonValue& value : document.array()) {
        if (!value.isString())
            return {};
        names.push_back(value.toString().toStdString());
    }
    return names;
}

} // namespace vorn
