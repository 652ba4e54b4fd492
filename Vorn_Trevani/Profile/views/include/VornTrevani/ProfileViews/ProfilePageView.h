#pragma once
// A frame's profile tab. From the top: a header that stays in place (the
// frame's name with "Go to frame", which shows the frame's own tab, the
// run's state, "Stale" once the frame changed after its profile, Re-run,
// Stop, View Profile Cases…, Choose Cases…, and under them "Profiling
// Report"), then a
// scrolling page: two tiles side by side — the overview (its summary of
// column types, rows and the three frame statistics, or its alerts, a row
// of which jumps to its column's card) and the correlations (heatmap or
// table) — and below them the column cards two to a row (ProfileCardGrid:
// only the rows near the view have cards), under a header that stays
// pinned at the top while they scroll: the cards' kind filter (also picked
// in the overview's donut) and a search of their names.
//
// The page profiles its frame by itself the first time it is shown when the
// frame has no profile (asking first above 25,000,000 rows, or when the
// frame's row count could not be had). Closing the tab does not stop a run.
//
// Main thread. The frame must belong to a document with a ProfileController.

#include "VornTrevani/Profile/ColumnTypeDistribution.h"
#include "VornTrevani/Profile/ProfileCardText.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;

namespace vorn {

class DataFrame;
class ColumnTypeDonut;
class ProfileCardGrid;
class ProfileColumnCard;
class ProfileController;
class ProfileCorrelationView;
class ProfileStatsTable;
class ProfileTabModel;
class ProfileTileSection;
class ScopeSegmentedControl;

class ProfilePageView final : public QWidget {
    Q_OBJECT

public:
    ProfilePageView(std::shared_ptr<DataFrame> frame, ProfileController& controller, QWidget* parent = nullptr);
    ~ProfilePageView() override;

    [[nodiscard]] ProfileTabModel& model() const noexcept { return *m_model; }
    [[nodiscard]] QTreeWidget* alertList() const noexcept { return m_alerts; }
    // The alerts' search (the column's name, the alert, its message) and
    // what shows when there are none or none match.
    [[nodiscard]] QLineEdit* alertSearchField() const noexcept { return m_alertSearch; }
    [[nodiscard]] QLabel* noAlertsLabel() const noexcept { return m_noAlerts; }
    // The overview tile's switch: 0 the summary, 1 the alerts.
    [[nodiscard]] ScopeSegmentedControl* overviewControl() const noexcept { return m_overviewMode; }
    [[nodiscard]] ProfileCorrelationView* correlations() const noexcept { return m_correlations; }
    [[nodiscard]] ProfileStatsTable* statisticsTable() const noexcept { return m_statisticsTable; }
    [[nodiscard]] QScrollArea* scrollArea() const noexcept { return m_scroll; }
    [[nodiscard]] QLabel* staleChip() const noexcept { return m_stale; }
    [[nodiscard]] QLabel* titleLabel() const noexcept { return m_title; }
    [[nodiscard]] QLabel* subtitleLabel() const noexcept { return m_subtitle; }
    [[nodiscard]] QToolButton* goToFrameButton() const noexcept { return m_goToFrame; }
    [[nodiscard]] QToolButton* rerunButton() const noexcept { return m_rerun; }
    [[nodiscard]] QToolButton* viewCasesButton() const noexcept { return m_cases; }
    [[nodiscard]] ProfileCardGrid* cardGrid() const noexcept { return m_cardGrid; }
    [[nodiscard]] QWidget* columnsHeader() const noexcept { return m_columnsHeader; }
    // The card of a column shown near the view (null when filtered out or
    // far from the view).
    [[nodiscard]] ProfileColumnCard* card(const std::string& column) const;
    // The columns whose cards the filters leave, in order.
    [[nodiscard]] std::vector<std::string> shownColumns() const;
    // Clears the filters, scrolls the column's card under the pinned header
    // (an alert's jump) and flashes it.
    void scrollToColumn(const std::string& column);
    // The kind filter (none: every column) and the name search of the cards.
    void setTypeCategory(std::optional<ColumnTypeCategory> category);
    void setSearchText(const QString& text);

    // The sheets and the confirmation, as their buttons open them.
    void showCasesSheet();
    void showCaseSelectionSheet();
    void confirmLargeProfile(std::optional<uint64_t> rowCount);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void buildTitle();
    void buildRunControls();
    void updateHeader();
    void updateSummary();
    void updateAlerts();
    void filterAlerts();
    void updateCorrelations();
    void updateCards();
    void updateAttachment();
    void buildColumnsHeader(QWidget* content);
    // The constructor's sections, from the top of the page down.
    ProfileTileSection* buildOverview(QWidget* content);
    void buildSummary(QWidget* overview, QVBoxLayout& overviewLayout);
    void buildAlertsPane(QWidget* overview, QVBoxLayout& overviewLayout);
    ProfileTileSection* buildCorrelations(QWidget* content);
    void buildCardGrid(QVBoxLayout& page, QWidget* content);
    void buildScroll(QWidget* content);
    void wireModel();
    void pinColumnsHeader();
    void flash(const std::string& column);

    std::shared_ptr<DataFrame> m_frame;
    ProfileTabModel* m_model = nullptr;
    bool m_wasShown = false;

    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QToolButton* m_goToFrame = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_stale = nullptr;
    QToolButton* m_rerun = nullptr;
    QPushButton* m_stop = nullptr;
    QToolButton* m_cases = nullptr;
    QPushButton* m_choose = nullptr;
    QScrollArea* m_scroll = nullptr;
    ScopeSegmentedControl* m_overviewMode = nullptr;
    QWidget* m_summary = nullptr;
    QWidget* m_alertsPane = nullptr;
    ColumnTypeDonut* m_types = nullptr;
    QLabel* m_rows = nullptr;
    ProfileStatsTable* m_statisticsTable = nullptr;
    QTreeWidget* m_alerts = nullptr;
    QLabel* m_noAlerts = nullptr;
    QLineEdit* m_alertSearch = nullptr;
    ProfileCorrelationView* m_correlations = nullptr;
    // The pinned header follows this placeholder's place in the page.
    QWidget* m_columnsAnchor = nullptr;
    QWidget* m_columnsHeader = nullptr;
    ScopeSegmentedControl* m_kind = nullptr;
    QLineEdit* m_search = nullptr;
    ProfileCardGrid* m_cardGrid = nullptr;
    std::optional<ColumnTypeCategory> m_kindFilter;
    QString m_searchText;
};

} // namespace vorn
