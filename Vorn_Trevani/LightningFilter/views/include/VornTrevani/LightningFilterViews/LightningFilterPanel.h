#pragma once
// The quick filter's floating prompt: a search-style panel with a yellow
// bolt, the field "Filter with AI…" and a small spinner, and no results.
// Return hands the trimmed sentence to `onQuerySubmitted` (not while a
// request runs, not when empty); Escape dismisses, which calls `onDismiss`
// (the owner cancels its request). The owner switches the processing state,
// shakes the panel when no filter came back and dismisses it on success.
//
// Main thread only.

#include <VornTrevani/SearchViews/AbstractSearchPanel.h>

#include <functional>

class QPropertyAnimation;

namespace vorn {

class StatusSpinner;

class LightningFilterPanel final : public AbstractSearchPanel {
    Q_OBJECT

public:
    explicit LightningFilterPanel(QWidget* parent = nullptr);

    std::function<void(const QString& sentence)> onQuerySubmitted;
    std::function<void()> onDismiss;

    [[nodiscard]] bool isProcessing() const noexcept { return m_processing; }
    // The field is read-only and the spinner turns while processing.
    void setProcessing(bool processing);
    // The failure wiggle; a new one restarts from its first value.
    void shake();
    // Hides the panel and calls onDismiss.
    void dismiss();

    [[nodiscard]] StatusSpinner* spinner() const noexcept { return m_spinner; }
    [[nodiscard]] QPropertyAnimation* shakeAnimation() const noexcept { return m_shake; }

    bool doCommand(SearchFieldCommand command) override;

private:
    StatusSpinner* m_spinner = nullptr;
    QPropertyAnimation* m_shake = nullptr;
    bool m_processing = false;
};

} // namespace vorn
