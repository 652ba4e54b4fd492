#pragma once
// What the chart's data notice says: why the chart shows no (or old) data and
// the repair it offers. The overlay shows one notice at a time.
//
// Pure values; main thread (texts go through tr()).

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace vorn {

struct ExplorationDataNotice {
    enum class Kind { pointLimit, missingDataset, loadFailure, unreadableChart, missingColumns };
    enum class Action { none, loadAllPoints, chooseDataset };

    Kind kind = Kind::loadFailure;
    QString title;
    QString message;
    // The button's text; empty without an action.
    QString actionTitle;
    Action action = Action::none;

    // About `rowCount` points (grouped in the locale's style).
    [[nodiscard]] static ExplorationDataNotice pointLimit(int64_t rowCount);
    [[nodiscard]] static ExplorationDataNotice missingDataset();
    // `engineText` (when given) is added below the standard text.
    [[nodiscard]] static ExplorationDataNotice loadFailure(const std::optional<QString>& engineText = std::nullopt);
    [[nodiscard]] static ExplorationDataNotice unreadableChart();
    // All names, in the given order.
    [[nodiscard]] static ExplorationDataNotice missingColumns(const QStringList& names);

    friend bool operator==(const ExplorationDataNotice&, const ExplorationDataNotice&) = default;
};

} // namespace vorn
