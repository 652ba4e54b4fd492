/*
 * Keeps each spelling in a single switch: the reverse lookup tries the types one by one and
 * compares against the forward function's text.
 */
#include "VornTrevani/FrameView/ContainerType.h"

namespace vorn {

QString containerTypeName(ContainerType type)
{
    switch (type) {
    case ContainerType::Canvas: return QStringLiteral("Canvas");
    case ContainerType::Tab: return QStringLiteral("Tab");
    case ContainerType::ChangeHistoryDetail: return QStringLiteral("ChangeHistoryDetail");
    case ContainerType::TimelineEdit: return QStringLiteral("TimelineEdit");
    }
    return {};
}

std::optional<ContainerType> containerTypeFromRawValue(const QString& text)
{
    // A new case must be added to this list too, or its text would not be recognised.
    for (ContainerType type : { ContainerType::Canvas, ContainerType::Tab, ContainerType::ChangeHistoryDetail,
             ContainerType::TimelineEdit })
        if (containerTypeName(type) == text)
            return type;
    return std::nullopt;
}

} // namespace vorn
