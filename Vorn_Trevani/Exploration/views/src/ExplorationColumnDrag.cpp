/*
 * Packs column names into mime data for a drag and reads them back. The names travel as a JSON
 * array, with the frame id, a lone column name and plain text beside it under formats of their
 * own. Both readers look for the array first, and they give an empty result for data they cannot
 * use.
 */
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
    // Just for a single column, since this format holds one bare name.
    if (columns.size() == 1)
        data->setData(PasteboardTypes::columnName(), QByteArray::fromStdString(columns.front()));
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
        // One entry that is not a string rejects the whole array: ["a", 3] gives no columns, not
        // "a".
        if (!value.isString())
            return {};
        names.push_back(value.toString().toStdString());
    }
    return names;
}

std::optional<std::string> draggedColumnName(const QMimeData& data)
{
    // Where the array is present it alone decides: a malformed or empty one gives nothing, without
    // falling back to the bare name. Of several columns the first is taken.
    if (data.hasFormat(PasteboardTypes::columns())) {
        const std::vector<std::string> columns = draggedColumns(data);
        if (columns.empty() || columns.front().empty())
            return std::nullopt;
        return columns.front();
    }
    if (!data.hasFormat(PasteboardTypes::columnName()))
        return std::nullopt;
    // Text from outside: UTF-8 as written, nothing when it is empty.
    const QString name = QString::fromUtf8(data.data(PasteboardTypes::columnName()));
    if (name.isEmpty())
        return std::nullopt;
    return name.toStdString();
}

} // namespace vorn
