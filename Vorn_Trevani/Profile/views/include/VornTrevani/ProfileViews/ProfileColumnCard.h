#pragma once
// One column's card in a profile tab: its name and type, a badge per alert
// of the column, its four figures, and for text columns the most frequent
// values with their counts. Configured again whenever the column's record
// changes; unchanged records are skipped.
//
// Main thread.

#include "VornTrevani/Profile/ProfileColumnData.h"

#include <QFrame>

#include <optional>
#include <vector>

class QGridLayout;
class QHBoxLayout;
class QLabel;

namespace vorn {

class ProfileColumnCard final : public QFrame {
    Q_OBJECT

public:
    explicit ProfileColumnCard(QWidget* parent = nullptr);

    void configure(const ProfileColumnData& column);
    [[nodiscard]] const std::optional<ProfileColumnData>& column() const noexcept { return m_column; }
    // The figures as shown, "title: value" per row (for tests and copying).
    [[nodiscard]] QStringList figureTexts() const;
    [[nodiscard]] QStringList badgeTexts() const;

private:
    std::optional<ProfileColumnData> m_column;
    QLabel* m_name = nullptr;
    QLabel* m_type = nullptr;
    QHBoxLayout* m_badges = nullptr;
    QGridLayout* m_figures = nullptr;
    QLabel* m_values = nullptr;
    std::vector<QLabel*> m_badgeLabels;
    std::vector<std::pair<QLabel*, QLabel*>> m_rows;
};

} // namespace vorn
