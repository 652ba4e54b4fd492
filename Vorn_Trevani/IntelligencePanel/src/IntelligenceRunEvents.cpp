/*
 * Holds the constructor and destructor of the run events object, plus attentionKindText, which
 * maps each attention kind to a fixed lower-case word and gives a null string for other values.
 */
#include "VornTrevani/IntelligencePanel/IntelligenceRunEvents.h"

namespace vorn {

IntelligenceRunEvents::IntelligenceRunEvents(QObject* parent)
    : QObject(parent)
{
}

IntelligenceRunEvents::~IntelligenceRunEvents() = default;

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
