#pragma once
// The state of a date or time column's histogram: its buckets, their size,
// hover, range, the null bar, the plot's geometry and an open menu's
// target; and the positions and dates the body and header derive from them.
// The derived fields (maxCount, minValue, maxValue, sumFreq, nullsCount) are
// recomputed by update(). Main thread only.

#include "VornTrevani/DistributionCharts/ChartGeometry.h"
#include "VornTrevani/DistributionCharts/DistributionChartModel.h"

#include <VornCore/Types/CastableType.h>
#include <VornCore/Values/Date.h>

#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

namespace vorn {

struct DistributionChartTimeSelection {
    // Position of the bucket in the data.
    int64_t index = 0;
    friend bool operator==(const DistributionChartTimeSelection&, const DistributionChartTimeSelection&) = default;
};

struct DistributionChartTimeNullsTarget {
    friend bool operator==(const DistributionChartTimeNullsTarget&, const DistributionChartTimeNullsTarget&) = default;
};
struct DistributionChartTimeRangeTarget {
    friend bool operator==(const DistributionChartTimeRangeTarget&, const DistributionChartTimeRangeTarget&) = default;
};
using DistributionChartTimeMenuTarget =
    std::variant<DistributionChartTimeSelection, DistributionChartTimeNullsTarget, DistributionChartTimeRangeTarget>;

enum class DistributionChartTimeInfo { min, max, nulls };
// "min", "max", "nulls".
[[nodiscard]] std::string_view rawValue(DistributionChartTimeInfo info);
[[nodiscard]] std::optional<DistributionChartTimeInfo> distributionChartTimeInfoFromRawValue(std::string_view text);
using DistributionOptionTimeItem = DistributionChartTimeInfo;

// The start of the bucket after the one starting at `start`: a year,
// quarter, month, day or hour later in the local calendar.
[[nodiscard]] Date nextTimeBucketStart(Date start, TimeBucketGranularity granularity);

class TimeDistributionChartModel final : public DistributionChartModel {
    Q_OBJECT

public:
    using Clock = std::function<Date()>;

    // `clock` answers "now" (the dates of a column without dates); the
    // system clock when none is given.
    TimeDistributionChartModel(CastableType columnType, Clock clock = {},
        QObject* parent = nullptr);

    [[nodiscard]] const CastableType& columnType() const noexcept { return m_columnType; }
    [[nodiscard]] const std::shared_ptr<const TimeValueCountsColumn>& data() const noexcept { return m_data; }
    [[nodiscard]] TimeBucketGranularity granularity() const noexcept { return m_granularity; }
    void setGranularity(TimeBucketGranularity granularity);

    [[nodiscard]] bool isSticky() const noexcept { return m_isSticky; }
    void setIsSticky(bool isSticky);

    [[nodiscard]] bool showNulls() const override { return m_showNulls; }
    void setShowNulls(bool showNulls) override;
    [[nodiscard]] const std::optional<DistributionChartTimeSelection>& hoveredValue() const noexcept { return m_hoveredValue; }
    void setHoveredValue(std::optional<DistributionChartTimeSelection> value);
    [[nodiscard]] const std::optional<DistributionChartTimeSelection>& rangeStartValue() const noexcept { return m_rangeStart; }
    void setRangeStartValue(std::optional<DistributionChartTimeSelection> value);
    [[nodiscard]] const std::optional<DistributionChartTimeSelection>& rangeEndValue() const noexcept { return m_rangeEnd; }
    void setRangeEndValue(std::optional<DistributionChartTimeSelection> value);
    [[nodiscard]] bool isOverNulls() const noexcept { return m_isOverNulls; }
    void setIsOverNulls(bool isOverNulls);
    [[nodiscard]] const std::optional<DistributionChartTimeMenuTarget>& menuTarget() const noexcept { return m_menuTarget; }
    void setMenuTarget(std::optional<DistributionChartTimeMenuTarget> target);
    [[nodiscard]] const std::optional<DistributionOptionTimeItem>& hoveredOption() const noexcept { return m_hoveredOption; }
    void setHoveredOption(std::optional<DistributionOptionTimeItem> item);

    [[nodiscard]] int64_t maxCount() const noexcept { return m_maxCount; }
    [[nodiscard]] Date minValue() const noexcept { return m_minValue; }
    [[nodiscard]] Date maxValue() const noexcept { return m_maxValue; }
    [[nodiscard]] int64_t sumFreq() const noexcept { return m_sumFreq; }
    [[nodiscard]] int64_t nullsCount() const noexcept { return m_nullsCount; }

    void clearData() override;
    // Without time data: only the data goes (granularity and derived fields
    // stay). Otherwise the granularity (day when the options carry none),
    // then the data, then the derived fields.
    void update(const DistributionChartDataPtr& data, const DistributionChartUpdateOptions& options) override;

    // The bucket's start date at `index`; now for a position outside the
    // data or a value that is no date.
    [[nodiscard]] Date date(int64_t index) const;
    // The selected range's dates, earlier first, or none.
    [[nodiscard]] std::optional<std::pair<Date, Date>> dateRange() const;
    // The points right of the plot's domain kept for the null bar while
    // nulls are counted and shown (the x axis's inset on that side).
    static constexpr double nullBarRoom = 10;
    [[nodiscard]] bool keepsNullBarRoom() const noexcept;
    // Where the plot's domain is drawn: the plot's width less the null
    // bar's room. Positions and dates map over it, as the chart draws them.
    [[nodiscard]] double plotWidth() const;
    [[nodiscard]] std::optional<double> xPosition(std::optional<Date> date) const;
    [[nodiscard]] std::optional<Date> date(std::optional<double> x) const;
    // The null bar's dates: the last 5 of the null bar's room, past the
    // domain's end; none without nulls shown or without dates.
    [[nodiscard]] std::optional<std::pair<Date, Date>> nullsBarDomain() const;
    // The dates the plot spans, earlier first, which is also the x axis's
    // domain: the earliest to the latest bucket; for a single bucket the
    // bucket's own span with one such span either side, so the lone bar
    // stands on a readable axis. A column without dates spans nothing (no
    // positions).
    [[nodiscard]] std::pair<Date, Date> plotDomain() const;
    // Whether the data holds dates of one bucket only (drawn a time unit wide).
    [[nodiscard]] bool isSingleBucket() const noexcept { return m_hasDates && !(m_minValue < m_maxValue); }

private:
    void setData(std::shared_ptr<const TimeValueCountsColumn> data);
    void recomputeDerived();
    [[nodiscard]] Date now() const;

    CastableType m_columnType;
    Clock m_clock;
    std::shared_ptr<const TimeValueCountsColumn> m_data;
    bool m_hasDates = false;
    TimeBucketGranularity m_granularity = TimeBucketGranularity::day;
    bool m_isSticky = true;
    bool m_showNulls = true;
    std::optional<DistributionChartTimeSelection> m_hoveredValue;
    std::optional<DistributionChartTimeSelection> m_rangeStart;
    std::optional<DistributionChartTimeSelection> m_rangeEnd;
    bool m_isOverNulls = false;
    std::optional<DistributionChartTimeMenuTarget> m_menuTarget;
    std::optional<DistributionOptionTimeItem> m_hoveredOption;
    int64_t m_maxCount = 0;
    Date m_minValue;
    Date m_maxValue;
    int64_t m_sumFreq = 0;
    int64_t m_nullsCount = 0;
};

// A count cell read as a 64-bit integer: any integer kind that fits; none
// for NULL and for any other kind.
[[nodiscard]] std::optional<int64_t> integerCount(const std::optional<MaterializedCell>& cell);

} // namespace vorn
