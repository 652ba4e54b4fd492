#pragma once
// Where the equal-value field finds the values it completes the typed text
// from and resolves Return against. The values may come after the field is
// shown (they are computed elsewhere); until then the field holds Return and
// resolves it when they come, so the same keys give the same value however
// fast they were typed.
//
// Main thread only. Owned by its field.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vorn {

class DistributionReader;

class EqualValueSource {
public:
    virtual ~EqualValueSource() = default;

    // Whether the values are there; completions() may be asked only then.
    [[nodiscard]] virtual bool isReady() const = 0;
    // The completions of the typed text (equalValueCompletions' rule).
    [[nodiscard]] virtual QStringList completions(const QString& typed) = 0;
    // `ready` runs once, on the main thread, when the values come; never
    // when they are there already (ask isReady() first).
    virtual void whenReady(std::function<void()> ready) = 0;
};

// Over a column's value counts that are there: ready at once.
class ReaderEqualValueSource final : public EqualValueSource {
public:
    // The reader is searched by every completion (the field's own reader).
    explicit ReaderEqualValueSource(std::shared_ptr<DistributionReader> reader);

    [[nodiscard]] bool isReady() const override { return m_reader != nullptr; }
    [[nodiscard]] QStringList completions(const QString& typed) override;
    void whenReady(std::function<void()> ready) override { (void)ready; }

private:
    std::shared_ptr<DistributionReader> m_reader;
};

} // namespace vorn
