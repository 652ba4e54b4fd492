/*
 * Packs a node's frame state into drag data and turns a drop back into a renamed copy. mimeData
 * attaches a token made once per process, and droppedCopy parses the payload only after the token
 * and the size have been checked.
 */
#include "VornTrevani/ChangeHistory/ChangeHistoryNodeDrag.h"

#include <QByteArray>
#include <QCoreApplication>

namespace vorn {

namespace {

constexpr const char* tokenType = "application/x-vorntrevani-drag-origin";
// A frame state is small; anything larger is not one of ours.
constexpr qsizetype largestPayload = 64 * 1024 * 1024;

// Filled on the first call and unchanged until the process ends, so a drag from another running
// instance carries a different token.
const QByteArray& processToken()
{
    static const QByteArray token = QByteArray::fromStdString(Uuid::random().toString());
    return token;
}

} // namespace

std::unique_ptr<QMimeData> ChangeHistoryNodeDrag::mimeData(const Uuid& nodeId, const FlowDataFrame& state)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(QString::fromStdString(nodeId.toString()));
    data->setData(mimeType, QByteArray::fromStdString(state.transferData()));
    data->setData(tokenType, processToken());
    return data;
}

bool ChangeHistoryNodeDrag::isOwnNodeDrag(const QMimeData& data)
{
    return data.hasFormat(mimeType) && data.data(tokenType) == processToken();
}

FlowDataFramePtr ChangeHistoryNodeDrag::droppedCopy(const QMimeData& data)
{
    if (!isOwnNodeDrag(data))
        return nullptr;
    const QByteArray payload = data.data(mimeType);
    if (payload.isEmpty() || payload.size() > largestPayload)
        return nullptr;
    // A payload that cannot be parsed gives null, like a foreign drag, and no exception reaches
    // the caller.
    try {
        FlowDataFramePtr frame = FlowDataFrame::fromTransferData(std::string_view(payload.constData(), static_cast<size_t>(payload.size())));
        if (!frame)
            return nullptr;
        FlowDataFramePtr copy = FlowDataFrame::copy(*frame);
        copy->setName(frame->name() + " " + QCoreApplication::translate("ChangeHistory", "(Copy)").toStdString());
        return copy;
    } catch (...) {
        return nullptr;
    }
}

} // namespace vorn
