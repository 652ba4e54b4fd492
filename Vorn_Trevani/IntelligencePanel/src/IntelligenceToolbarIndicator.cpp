#include "VornTrevani/IntelligencePanel/IntelligenceToolbarIndicator.h"

#include "VornTrevani/IntelligencePanel/IntelligenceRunNotifications.h"

#include <VornTrevani/Platform/NotificationCenter.h>

namespace vorn {

IntelligenceToolbarIndicator::IntelligenceToolbarIndicator(QObject* parent)
    : QObject(parent)
{
    NotificationCenter& center = NotificationCenter::shared();
    center.addObserver(IntelligenceRunNotifications::runDidBackground(), this, [this](const Notification&) {
        m_isBackgrounded = true;
        setIndicator(Indicator::running);
    });
    center.addObserver(IntelligenceRunNotifications::runDidForeground(), this, [this](const Notification&) {
        m_isBackgrounded = false;
        setIndicator(Indicator::none);
    });
    center.addObserver(IntelligenceRunNotifications::runDidFinish(), this, [this](const Notification&) {
        if (m_indicator == Indicator::running)
            setIndicator(Indicator::none);
    });
    center.addObserver(IntelligenceRunNotifications::runAttentionDidChange(), this, [this](const Notification& notification) {
        // While the panel is open the user sees the cards themselves.
        if (!m_isBackgrounded)
            return;
        const QVariant kind = notification.userInfo.value(IntelligenceRunNotifications::kindKey());
        if (kind.typeId() != QMetaType::QString)
            return;
        const QString text = kind.toString();
        if (text == QLatin1String("question"))
            setIndicator(Indicator::question);
        else if (text == QLatin1String("summary"))
            setIndicator(Indicator::summary);
        else if (text == QLatin1String("error"))
            setIndicator(Indicator::error);
    });
}

IntelligenceToolbarIndicator::~IntelligenceToolbarIndicator()
{
    NotificationCenter::shared().removeObservers(this);
}

void IntelligenceToolbarIndicator::startFrom(const IntelligenceToolbarIndicator& session)
{
    m_isBackgrounded = session.m_isBackgrounded;
    setIndicator(session.m_indicator);
}

void IntelligenceToolbarIndicator::setIndicator(Indicator indicator)
{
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
