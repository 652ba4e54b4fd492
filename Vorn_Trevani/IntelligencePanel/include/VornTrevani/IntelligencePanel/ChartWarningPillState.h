#pragma once
// The state of the warning pill over an exploration's chart: the chart
// page's latest warnings, whether the sidebar's structure scope suppresses
// the pill, its title (the count) and whether an open warnings popover must
// close. A report of an equal list (same warnings, same order), or
// suppression set to its current value, changes nothing, so an open popover
// stays open.
//
// `Warning` is the chart page's warning record (equality compares all its
// fields); the views instantiate it with theirs.
//
// Main thread.

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace vorn {

template <class Warning>
class ChartWarningPillState {
public:
    // What an operation asks of the pill's view.
    struct Effects {
        std::optional<QString> title; // set the title to this
        bool closePopover = false;
        std::optional<bool> hidden; // set the hidden flag to this
        friend bool operator==(const Effects&, const Effects&) = default;
    };

    Effects update(const std::vector<Warning>& warnings)
    {
        if (warnings == m_warnings)
            return {};
        m_warnings = warnings;
        Effects effects;
        // Plain digits, also while suppressed, so the count is current when
        // the pill shows again.
        m_title = QString::number(m_warnings.size());
        effects.title = m_title;
        effects.closePopover = closePopover();
        effects.hidden = recomputeHidden();
        return effects;
    }

    Effects setSuppressed(bool suppressed)
    {
        if (suppressed == m_isSuppressed)
            return {};
        m_isSuppressed = suppressed;
        Effects effects;
        effects.closePopover = closePopover();
        effects.hidden = recomputeHidden();
        return effects;
    }

    // The view opened the popover from the pill.
    void popoverOpened() { m_popoverOpen = true; }

    [[nodiscard]] const std::vector<Warning>& warnings() const noexcept { return m_warnings; }
    [[nodiscard]] bool isSuppressed() const noexcept { return m_isSuppressed; }
    [[nodiscard]] bool isHidden() const noexcept { return m_isHidden; }
    [[nodiscard]] bool isPopoverOpen() const noexcept { return m_popoverOpen; }
    // Empty until a list was stored.
    [[nodiscard]] const QString& title() const noexcept { return m_title; }

private:
    // Closed whether or not it is shown at that moment; the pill forgets it.
    bool closePopover() { return std::exchange(m_popoverOpen, false); }
    bool recomputeHidden()
    {
        m_isHidden = m_warnings.empty() || m_isSuppressed;
        return m_isHidden;
    }

    std::vector<Warning> m_warnings;
    bool m_isSuppressed = false;
    bool m_isHidden = true;
    bool m_popoverOpen = false;
    QString m_title;
};

} // namespace vorn
