#pragma once
// The floating search-field panel the Go to Column, Jump to Row and
// lightning filter commands open over the user's window: a frameless,
// rounded, shadowed panel with a search field above a list of results. The
// panel is the field's delegate: the keys that end or steer a search reach
// doCommand() before the field sees them.
//
// Showing it (showPanel) places it once per showing, centred across the
// window the user works in and in its upper part, makes it the active
// window and focuses the field. It hides (hidePanel) when the user chooses a
// result, presses Escape, clicks into another window, or when it stops being
// the active window; each hiding reports the same way (willHide, then
// didHide with the chosen result or none), and the window it floated over
// becomes the active window again.
//
// Subclasses handle the commands they own and leave the rest to this class.
// Main thread only. The data source and delegate are not owned and must
// outlive the panel or be replaced first.

#include "VornTrevani/SearchViews/SearchPanelConfiguration.h"

#include <QTimer>
#include <QWidget>

#include <optional>
#include <vector>

class QLineEdit;
class QListWidget;

namespace vorn {

class AbstractSearchPanel;

// What the panel lists for a query.
class SearchPanelDataSource {
public:
    virtual ~SearchPanelDataSource() = default;
    [[nodiscard]] virtual std::vector<QString> searchResults(const AbstractSearchPanel& panel, const QString& query) = 0;
};

// Told when the panel shows and hides.
class SearchPanelDelegate {
public:
    virtual ~SearchPanelDelegate() = default;
    virtual void searchPanelWillShow(AbstractSearchPanel&) { }
    virtual void searchPanelDidShow(AbstractSearchPanel&) { }
    virtual void searchPanelWillHide(AbstractSearchPanel&) { }
    // `chosen`: the row of the result the user chose; none when the panel
    // hid without a choice.
    virtual void searchPanelDidHide(AbstractSearchPanel&, std::optional<int> /*chosen*/) { }
};

// The commands the field's keys stand for.
enum class SearchFieldCommand { insertNewline, cancelOperation, moveUp, moveDown };

class AbstractSearchPanel : public QWidget {
    Q_OBJECT

public:
    // `parent` is the window the panel floats over (none: a panel of its own).
    explicit AbstractSearchPanel(SearchPanelConfiguration configuration, QWidget* parent = nullptr);
    ~AbstractSearchPanel() override;

    [[nodiscard]] const SearchPanelConfiguration& configuration() const noexcept { return m_configuration; }
    SearchPanelDataSource* searchDataSource = nullptr;
    SearchPanelDelegate* searchDelegate = nullptr;

    [[nodiscard]] QLineEdit* searchField() const noexcept { return m_searchField; }
    [[nodiscard]] QListWidget* resultsList() const noexcept { return m_resultsList; }
    [[nodiscard]] bool hasCalculatedIntendedPosition() const noexcept { return m_hasCalculatedIntendedPosition; }

    void showPanel();
    void hidePanel(std::optional<int> chosen = std::nullopt);
    // Lists what the data source finds for the field's text (nothing without one).
    void performSearch();

    // Answers whether the command was handled; unhandled ones go to the field.
    // Up and down move the selection in the results, Return chooses the
    // selected result, Escape hides.
    virtual bool doCommand(SearchFieldCommand command);

signals:
    // After every hiding, whatever hid the panel.
    void panelDidHide();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placePanel();
    void removeEventMonitor();
    void updateResultsHeight();

    SearchPanelConfiguration m_configuration;
    QLineEdit* m_searchField = nullptr;
    QListWidget* m_resultsList = nullptr;
    QTimer m_searchTimer;
    bool m_hasCalculatedIntendedPosition = false;
    bool m_eventMonitorInstalled = false;
    bool m_wasActive = false;
};

} // namespace vorn
