#include "VornTrevani/Distributions/DistributionFocusRing.h"

#include <QStringList>

namespace vorn {

namespace {

const QString frameIdKey = QStringLiteral("dataFrameId");
const QString columnsKey = QStringLiteral("columns");

} // namespace

QVariantMap distributionFocusRingPayload(const Uuid& frameId, const std::vector<std::string>& columns)
{
    QStringList names;
    names.reserve(qsizetype(columns.size()));
    for (const std::string& column : columns)
        names.append(QString::fromStdString(column));
    return {{frameIdKey, QString::fromStdString(frameId.toString())}, {columnsKey, names}};
}

std::optional<bool> distributionFocusRingShown(
    const Notification& notification, const Uuid& frameId, const std::string& column)
{
    if (notification.name == NotificationNames::hideDistributionItemFocusRing())
        return false;
    if (!(notification.name == NotificationNames::showDistributionItemFocusRing()))
        return std::nullopt;
    const std::optional<QString> idText = notification.string(frameIdKey);
    const std::optional<QStringList> columns = notification.stringList(columnsKey);
    if (!idText || !columns)
        return std::nullopt;
    const std::optional<Uuid> id = Uuid::fromString(idText->toStdString());
    if (!id)
        return std::nullopt;
    return *id == frameId && columns->contains(QString::fromStdString(column));
}

} // namespace vorn
