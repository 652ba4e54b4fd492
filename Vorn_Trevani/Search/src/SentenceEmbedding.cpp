#include "VornTrevani/Search/SentenceEmbedding.h"

#include <QString>

namespace vorn {

std::shared_ptr<SentenceEmbedding> SentenceEmbedding::shared()
{
    static const auto instance = std::make_shared<SentenceEmbedding>();
    return instance;
}

std::optional<std::vector<double>> SentenceEmbedding::vector(const std::string& text)
{
    if (const auto cached = m_cache.find(text); cached != m_cache.end())
        return cached->second;
    std::optional<std::vector<double>> answer;
    if (m_backend)
        answer = m_backend(QString::fromStdString(text).toLower().toStdString());
    m_cache.emplace(text, answer);
    return answer;
}

} // namespace vorn
