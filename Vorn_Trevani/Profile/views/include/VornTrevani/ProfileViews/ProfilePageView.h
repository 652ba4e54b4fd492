#pragma once
// A frame's profile tab. From the top: a header that stays in place (the
// frame's name, the run's state, "Stale" once the frame changed after its
// profile, Re-run, Stop, View Profile Cases…, Choose Cases…), then a
// scrolling page with the summary (column types, rows, the three frame
// statistics), the alerts (a row jumps to its column's card), the
// correlations as a coloured matrix, and the column cards in two columns,
// filtered by kind (the scope bar, or a pick in the overview's donut) and by
// a search of their names.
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

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QTreeWidget;

namespace vorn {

class DataFrame;
class ColumnTypeDonut;
class ProfileColumnCard;
class ProfileController;
class ProfileTabModel;
class ScopeSegmentedControl;

class ProfilePageView final : public QWidget {
    Q_OBJECT

public:
    ProfilePageView(std::shared_ptr<DataFrame> frame, ProfileController& controller, QWidget* parent = nullptr);
    ~ProfilePageView() override;

    [[nodiscard]] ProfileTabModel& model() const noexcept { return *m_model; }
    [[nodiscard]] QTreeWidget* alertList() const noexcept { return m_alerts; }
    [[nodiscard]] QTableWidget* correlationTable() const noexcept { return m_correlations; }
    [[nodiscard]] QScrollArea* scrollArea() const noexcept { return m_scroll; }
    [[nodiscard]] QLabel* staleChip() const noexcept { return m_stale; }
    [[nodiscard]] ProfileColumnCard* card(const std::string& column) const;
    // Brings the column's card into view (an alert's jump).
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

private:
    void buildHeader();
    void updateHeader();
    void updateSummary();
    void updateAlerts();
    void updateCorrelations();
    void updateCards();
    void feedCharts();
    void updateAttachment();

    std::shared_ptr<DataFrame> m_frame;
    ProfileTabModel* m_model = nullptr;
    bool m_wasShown = false;

    QLabel* m_title = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_stale = nullptr;
    QPushButton* m_rerun = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_cases = nullptr;
    QPushButton* m_choose = nullptr;
    QScrollArea* m_scroll = nullptr;
    ColumnTypeDonut* m_types = nullptr;
    QLabel* m_rows = nullptr;
    std::vector<std::pair<QLabel*, QLabel*>> m_statistics;
    QTreeWidget* m_alerts = nullptr;
    QLabel* m_noAlerts = nullptr;
    QTableWidget* m_correlations = nullptr;
    QLabel* m_noCorrelations = nullptr;
    ScopeSegmentedControl* m_kind = nullptr;
    QLineEdit* m_search = nullptr;
    QGridLayout* m_cardGrid = nullptr;
    std::map<std::string, ProfileColumnCard*> m_cards;
    std::optional<ColumnTypeCategory> m_kindFilter;
    QString m_searchText;
};

} // namespace vorn
