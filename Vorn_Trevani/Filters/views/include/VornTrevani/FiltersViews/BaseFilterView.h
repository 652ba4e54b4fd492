#pragma once
// The common base of the typed filter views that sit in a column's filter
// panel: each turns what the user ticks, types or picks into one rule for
// the column (none while the inputs are empty, incomplete or restrict
// nothing), goes back to its neutral state on reset(), and reports every
// change the user makes by `changed` so the panel can recompute its buttons.
// Views never show alerts: invalid input simply yields no rule.
//
// Main thread only. The reader is shared with nobody else (the store makes a
// fresh one per view).

#include <VornCore/Filters/FilterRule.h>

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace vorn {

class DistributionReader;

enum class FilterPanelStyle { standard, popover };

class BaseFilterView : public QWidget {
    Q_OBJECT

public:
    BaseFilterView(std::shared_ptr<DistributionReader> reader, std::optional<FilterRule> existingRule,
        QWidget* parent = nullptr);

    [[nodiscard]] const DistributionReader& reader() const noexcept { return *m_reader; }
    [[nodiscard]] const std::optional<FilterRule>& existingRule() const noexcept { return m_existingRule; }

    [[nodiscard]] virtual std::optional<FilterRule> currentRule() const { return std::nullopt; }
    virtual void reset() { }

    [[nodiscard]] FilterPanelStyle panelStyle() const noexcept { return m_panelStyle; }
    void setPanelStyle(FilterPanelStyle style) { m_panelStyle = style; }
    // Called once by the panel after it set the style.
    virtual void applyPanelStyle() { }

    // The control that takes the keyboard when the view is shown.
    [[nodiscard]] virtual QWidget* preferredFirstResponder() const { return nullptr; }

signals:
    void changed();

protected:
    [[nodiscard]] std::shared_ptr<DistributionReader> sharedReader() const { return m_reader; }
    // A row of a 60-pixel title and its control, at least 28 high.
    [[nodiscard]] static QWidget* labeledRow(const QString& title, QWidget* control, QWidget* parent);
    // A caption over a view's controls: small medium text in the secondary
    // colour, as the row titles are.
    [[nodiscard]] static QLabel* caption(const QString& title, QWidget* parent);

private:
    std::shared_ptr<DistributionReader> m_reader;
    std::optional<FilterRule> m_existingRule;
    FilterPanelStyle m_panelStyle = FilterPanelStyle::standard;
};

} // namespace vorn
