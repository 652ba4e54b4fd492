#pragma once
// The body of a column's filter panel: "Filter", the modes the column's kind
// offers (hidden when there is only one), the typed view of the chosen mode,
// and Clear and Apply (the default button: Return applies). Apply writes the
// view's rule into the store and is enabled only while the view yields a
// rule that differs from the stored one; Clear removes the stored rule and
// resets the view, and is enabled while a rule is stored. Choosing a mode
// remembers it for the column's kind ("FilterPanel.lastModeTag.<kind>").
//
// The kind comes from the frame's value counts when the panel is made.
// While the frame has no counts of the column the panel shows a spinner;
// the view appears as soon as they arrive.
//
// Main thread only. The frame must outlive the panel (the window that holds
// it is closed with the frame's view).

#include "VornTrevani/FiltersViews/BaseFilterView.h"

#include <VornTrevani/Filters/ColumnFilterDataType.h>
#include <VornTrevani/Filters/FilterRuleStore.h>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSettings;
class QVBoxLayout;

namespace vorn {

class DataFrame;

class FilterPanelMainView : public QWidget {
    Q_OBJECT

public:
    // The frame's own filters as the store, the standard style.
    FilterPanelMainView(DataFrame& frame, std::string columnName, QWidget* parent = nullptr);
    FilterPanelMainView(std::unique_ptr<FilterRuleStore> store, DataFrame& frame, std::string columnName,
        FilterPanelStyle style, QWidget* parent = nullptr);
    ~FilterPanelMainView() override;

    [[nodiscard]] const std::string& columnName() const noexcept { return m_columnName; }
    [[nodiscard]] ColumnFilterDataType kind() const noexcept { return m_kind; }
    [[nodiscard]] FilterRuleStore& store() const noexcept { return *m_store; }
    [[nodiscard]] BaseFilterView* currentFilterView() const noexcept { return m_currentView; }
    [[nodiscard]] int currentModeTag() const;
    [[nodiscard]] QComboBox* modePopup() const noexcept { return m_modePopup; }
    [[nodiscard]] QPushButton* applyButton() const noexcept { return m_applyButton; }
    [[nodiscard]] QPushButton* clearButton() const noexcept { return m_clearButton; }
    [[nodiscard]] bool isWaitingForValues() const noexcept { return m_spinner != nullptr; }

    // The mode of `tag` as if chosen in the menu (remembered for the kind).
    void chooseMode(int tag);
    void apply();
    void clear();
    void updateButtonStates();

    // Told after Apply or Clear changed the stored rule (the table's owner
    // turns the frame's filters on, so the preview shows the filtered rows).
    std::function<void()> onRuleChanged;

    // The settings the mode memory lives in (the application's by default).
    static void setSettingsFactory(std::function<std::unique_ptr<QSettings>()> factory);

signals:
    // The preferred size changed (another mode): a window host refits.
    void contentSizeChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setUpModes();
    void showView(int tag);
    [[nodiscard]] BaseFilterView* makeView(int tag, std::shared_ptr<DistributionReader> reader);
    void waitForValues();

    std::unique_ptr<FilterRuleStore> m_store;
    QPointer<DataFrame> m_frame;
    std::string m_columnName;
    FilterPanelStyle m_style;
    ColumnFilterDataType m_kind;
    QLabel* m_headerLabel;
    QComboBox* m_modePopup;
    QWidget* m_content;
    QVBoxLayout* m_contentLayout;
    QPushButton* m_clearButton;
    QPushButton* m_applyButton;
    BaseFilterView* m_currentView = nullptr;
    QWidget* m_spinner = nullptr;
    QMetaObject::Connection m_waitConnection;
};

} // namespace vorn
