#include "VornTrevani/IntelligencePanel/IntelligenceRunEvents.h"

namespace vorn {

IntelligenceRunEvents& IntelligenceRunEvents::application()
{
    static IntelligenceRunEvents events;
    return events;
}

QString attentionKindText(IntelligenceAttention attention)
{
    switch (attention) {
    case IntelligenceAttention::question:
        return QStringLiteral("question");
    case IntelligenceAttention::summary:
        return QStringLiteral("summary");
    case IntelligenceAttention::error:
        return QStringLiteral("error");
    }
    return {};
}

} // namespace vorn
