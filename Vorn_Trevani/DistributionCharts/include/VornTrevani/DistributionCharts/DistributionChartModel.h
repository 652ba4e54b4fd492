#pragma once
// What every distribution chart model of a column offers to code that does
// not know its kind (the column chart of a grid card, the column window):
// whether the null bar shows, forgetting the data while the column's chart
// is recomputed, and taking newly published chart data.
//
// A model announces objectWillChange() before the changes its declarative
// followers need (the option popovers) and posts the notifications of
// DistributionChartNotifications.h after each assignment. The notification
// centre comes through the constructor and must outlive the model.
//
// Main thread only. A model lives as long as the view that made it.

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Preview/TimeValueCountsColumn.h>

#include <QObject>

#include <optional>

namespace vorn {

class NotificationCenter;

// What an update carries besides the data; only the time model reads it.
struct DistributionChartUpdateOptions {
    // The bucket size the time histogram was computed with; none means day.
    std::optional<TimeBucketGranularity> granularity;
};

class DistributionChartModel : public QObject {
    Q_OBJECT

public:
    explicit DistributionChartModel(NotificationCenter& center, QObject* parent = nullptr);

    [[nodiscard]] virtual bool showNulls() const = 0;
    // Announces objectWillChange, stores, posts the model's showNullsDidChange.
    virtual void setShowNulls(bool showNulls) = 0;
    // Announces objectWillChange, drops the data, posts dataDidChange.
    virtual void clearData() = 0;
    // Takes the model's own kind of `data` (none for another kind or none),
    // announcing objectWillChange before and posting dataDidChange after.
    virtual void update(const DistributionChartDataPtr& data, const DistributionChartUpdateOptions& options) = 0;

signals:
    void objectWillChange();

protected:
    [[nodiscard]] NotificationCenter& center() const noexcept { return m_center; }
    void post(const class NotificationName& name);

private:
    NotificationCenter& m_center;
};

} // namespace vorn
