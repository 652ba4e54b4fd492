#pragma once
// The popover of one Filter shelf pill: the column's filter panel working on
// the exploration's filter as the tab shows it (read), which the user may
// tear off into a window of its own. Every Apply and Clear is written at
// once (write: the chart is drawn again under it); when the popover closes,
// or its torn-off window does, editing ends: the filter is written once
// more, a column left without a condition taken out of it, and onClose is
// told.
//
// The popover's button is never shown: the popover stands beside the pill it
// was opened from. It lives in the shelf (pills are rebuilt by every refresh,
// the popover stays).
//
// Main thread only. The frame outlives it.

#include "VornTrevani/ControlsViews/Popover.h"
#include "VornTrevani/Exploration/ExplorationFilterRuleStore.h"
#include "VornTrevani/FiltersViews/FilterPanelMainView.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

namespace vorn {

class DataFrame;

class ExplorationFilterPopover final : public QObject {
    Q_OBJECT

public:
    ExplorationFilterPopover(ExplorationFilterRuleStore::Read read, ExplorationFilterRuleStore::Write write,
        std::shared_ptr<DataFrame> sourceFrame, std::string column, QWidget* host, std::function<void()> onClose);
    ~ExplorationFilterPopover() override;

    [[nodiscard]] const std::string& column() const noexcept { return m_column; }
    // Opens beside `anchor` (a pill in the host).
    void show(QWidget* anchor);
    [[nodiscard]] Popover* popover() const noexcept { return m_popover; }
    // The panel of the popover, or of the torn-off window once there is one.
    [[nodiscard]] FilterPanelMainView* panel() const;
    [[nodiscard]] QWidget* detachedWindow() const;
    [[nodiscard]] bool isEditing() const noexcept { return !m_finished; }

private:
    [[nodiscard]] QWidget* makePanel();
    void finishEditing();

    ExplorationFilterRuleStore::Read m_read;
    ExplorationFilterRuleStore::Write m_write;
    std::shared_ptr<DataFrame> m_frame;
    std::string m_column;
    std::function<void()> m_onClose;
    QPointer<Popover> m_popover;
    QPointer<FilterPanelMainView> m_panel;
    QPointer<FilterPanelMainView> m_detachedPanel;
    bool m_finished = false;
};

} // namespace vorn
