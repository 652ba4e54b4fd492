/*
 * Keeps the state behind a toolbar button and gives the icon and colour for it. follow() connects
 * to the signals of a runs object, and the handlers change the state through setIndicator(), which
 * passes it on as indicatorChanged. Attention kinds count only between backgrounded and
 * foregrounded, so m_isBackgrounded has to be right before they arrive; startFrom() copies it
 * along with the state from another indicator.
 */
#include "VornTrevani/IntelligencePanel/IntelligenceToolbarIndicator.h"

#include "VornTrevani/IntelligencePanel/IntelligenceRunEvents.h"

namespace vorn {

IntelligenceToolbarIndicator::IntelligenceToolbarIndicator(QObject* parent)
    : QObject(parent)
{
}

IntelligenceToolbarIndicator::~IntelligenceToolbarIndicator() = default;

void IntelligenceToolbarIndicator::follow(const IntelligenceRunEvents& runs)
{
    connect(&runs, &IntelligenceRunEvents::backgrounded, this, [this] {
        m_isBackgrounded = true;
        setIndicator(Indicator::running);
    });
    connect(&runs, &IntelligenceRunEvents::foregrounded, this, [this] {
        m_isBackgrounded = false;
        setIndicator(Indicator::none);
    });
    connect(&runs, &IntelligenceRunEvents::finished, this, [this] {
        // Only the running state is cleared. If a summary came just before the end, the indicator
        // keeps showing it until a later signal replaces it.
        if (m_indicator == Indicator::running)
            setIndicator(Indicator::none);
    });
    connect(&runs, &IntelligenceRunEvents::attentionChanged, this, [this](IntelligenceAttention attention) {
        // While the panel is open the user sees the cards themselves.
        if (!m_isBackgrounded)
            return;
        switch (attention) {
        case IntelligenceAttention::question:
            setIndicator(Indicator::question);
            break;
        case IntelligenceAttention::summary:
            setIndicator(Indicator::summary);
            break;
        case IntelligenceAttention::error:
            setIndicator(Indicator::error);
            break;
        }
    });
}

void IntelligenceToolbarIndicator::startFrom(const IntelligenceToolbarIndicator& session)
{
    m_isBackgrounded = session.m_isBackgrounded;
    setIndicator(session.m_indicator);
}

void IntelligenceToolbarIndicator::setIndicator(Indicator indicator)
{
    // Stored before the signal, so a slot that reads the indicator sees the new value. The signal
    // goes out even if the value did not change.
    m_indicator = indicator;
    emit indicatorChanged(indicator);
}

IntelligenceToolbarIndicator::Look IntelligenceToolbarIndicator::look(Indicator indicator)
{
    switch (indicator) {
    case Indicator::none:
        return {QStringLiteral("wand.and.rays"), {}};
    case Indicator::running:
        return {QStringLiteral("progress.indicator"), {}};
    case Indicator::question:
        return {QStringLiteral("questionmark.bubble.fill"), QColor(88, 86, 214)};
    case Indicator::summary:
        return {QStringLiteral("flag.pattern.checkered"), QColor(52, 199, 89)};
    case Indicator::error:
        return {QStringLiteral("xmark.octagon.fill"), QColor(255, 59, 48)};
    }
    return {};
}

} // namespace vorn
