#pragma once
// What an impacted node's popover says: the problem's kind under its symbol,
// why the node breaks, the missing columns in a short list (five rows show,
// more scroll) and, for a missing column the page can mend, a Fix button.
// Built once from its impact; a new impact means a new view.
//
// Main thread only.

#include <VornCore/Analyses/NodeImpact.h>

#include <QColor>
#include <QWidget>

class QLabel;
class QListView;
class QPushButton;

namespace vorn {

class NodeImpactPopoverView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int padding = 12;
    static constexpr int columnRowHeight = 20;

    NodeImpactPopoverView(NodeImpact impact, bool showsFixButton, QWidget* parent = nullptr);

    [[nodiscard]] const NodeImpact& impact() const noexcept { return m_impact; }
    [[nodiscard]] QString title() const;
    // Empty when the body says nothing (a missing column with none named).
    [[nodiscard]] QString message() const;
    // The symbol of the problem's kind and its tint.
    [[nodiscard]] const QString& symbolName() const noexcept { return m_symbol; }
    [[nodiscard]] const QColor& tint() const noexcept { return m_tint; }
    [[nodiscard]] QListView* columnList() const noexcept { return m_columns; }
    [[nodiscard]] QPushButton* fixButton() const noexcept { return m_fix; }

signals:
    void fixRequested();

private:
    NodeImpact m_impact;
    QString m_symbol;
    QColor m_tint;
    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
    QListView* m_columns = nullptr;
    QPushButton* m_fix = nullptr;
};

// The symbol and tint of a problem's kind.
[[nodiscard]] QString impactSymbolName(ImpactErrorCategory category);
[[nodiscard]] QColor impactTint(ImpactErrorCategory category);

} // namespace vorn
