#include "VornTrevani/IntelligencePanel/IntelligenceRouteGrounder.h"

#include <VornTrevani/Platform/BackgroundPool.h>
#include <VornTrevani/Platform/MainThread.h>

#include <QPointer>
#include <QThreadPool>

namespace vorn {

IntelligenceRouteGrounder::IntelligenceRouteGrounder(Compute compute, QObject* parent)
    : QObject(parent)
    , m_compute(std::move(compute))
{
}

IntelligenceRouteGrounder::IntelligenceRouteGrounder(std::shared_ptr<const IntelligenceRouteClassifier> classifier, QObject* parent)
    : IntelligenceRouteGrounder(
          [classifier = std::move(classifier)](const std::vector<std::string>& texts) {
              return classifier ? classifier->grounding(texts) : IntelligenceRouteGrounding{};
          },
          parent)
{
}

IntelligenceRouteGrounder::~IntelligenceRouteGrounder() = default;

void IntelligenceRouteGrounder::request(std::vector<std::string> texts)
{
    if (texts.size() > maxTexts)
        texts.resize(maxTexts);
    const uint64_t generation = ++m_generation;
    const QPointer<IntelligenceRouteGrounder> self(this);
    backgroundPool().start([compute = m_compute, texts = std::move(texts), generation, self] {
        auto grounding = std::make_shared<const IntelligenceRouteGrounding>(compute(texts));
        postToMain([self, generation, grounding = std::move(grounding)]() mutable {
            if (!self || self->m_generation != generation)
                return; // a newer request, or cleared
            self->m_grounding = std::move(grounding);
            emit self->groundingReady();
        });
    });
}

void IntelligenceRouteGrounder::clear()
{
    ++m_generation;
    m_grounding.reset();
}

} // namespace vorn
