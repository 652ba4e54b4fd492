#pragma once
// The grounding of the focused frame for the route classifier, computed off
// the main thread: the panel copies the frame's texts (names, descriptions,
// preview values) on the main thread and hands them over; embedding them
// (up to `maxTexts`) runs on backgroundPool(), and the newest request's
// result arrives on the main thread. An older request's result is dropped.
//
// Main thread, except the compute function.

#include <VornTrevani/Intelligence/IntelligenceRouteClassifier.h>

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class IntelligenceRouteGrounder final : public QObject {
    Q_OBJECT

public:
    static constexpr size_t maxTexts = 1500;
    using Compute = std::function<IntelligenceRouteGrounding(const std::vector<std::string>& texts)>;

    // `compute` runs on a worker; it holds what it needs (the classifier).
    explicit IntelligenceRouteGrounder(Compute compute, QObject* parent = nullptr);
    // The classifier's own grounding.
    explicit IntelligenceRouteGrounder(std::shared_ptr<const IntelligenceRouteClassifier> classifier, QObject* parent = nullptr);
    ~IntelligenceRouteGrounder() override;

    void request(std::vector<std::string> texts);
    // Forgets the grounding (the focus left the frame); a running request's
    // result is dropped.
    void clear();
    // Shared, not copied: each classification hands it to a worker.
    [[nodiscard]] const std::shared_ptr<const IntelligenceRouteGrounding>& grounding() const noexcept { return m_grounding; }

signals:
    void groundingReady();

private:
    Compute m_compute;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    uint64_t m_generation = 0;
    std::shared_ptr<const IntelligenceRouteGrounding> m_grounding;
};

} // namespace vorn
