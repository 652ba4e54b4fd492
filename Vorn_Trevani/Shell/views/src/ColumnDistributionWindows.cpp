/*
 * Connects the distribution windows of data frame columns to the window registry in both
 * directions. The registry receives a maker that wraps a new window for a column, and the
 * distributions code receives an opener that finds a column by name and asks the registry to show
 * it. A window may go before its wrapper, as the frame's end deletes it too.
 */
#include "VornTrevani/ShellViews/ColumnDistributionWindows.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/DistributionsViews/ColumnDistributionWindow.h"
#include "VornTrevani/DistributionsViews/DataFrameDistributions.h"
#include "VornTrevani/Shell/WindowManager.h"

#include <QPointer>

#include <memory>

namespace vorn {

namespace {

class ColumnDistributionManagedWindow final : public ManagedWindow {
public:
    ColumnDistributionManagedWindow(DataFrame& frame, const SchemaItem& column)
        : m_window(new ColumnDistributionWindow(frame, column.name, column.type))
    {
        // Closed with its frame (the frame's views go with it).
        QObject::connect(&frame, &QObject::destroyed, m_window, &QObject::deleteLater);
    }
    ~ColumnDistributionManagedWindow() override { delete m_window; }
    void showWindow(bool activate) override
    {
        if (!m_window)
            return;
        m_window->show();
        if (activate) {
            m_window->raise();
            m_window->activateWindow();
        }
    }
    void close() override
    {
        if (m_window)
            m_window->close();
    }
    [[nodiscard]] bool isVisible() const override { return m_window && m_window->isVisible(); }

private:
    // Turns null once the window has been deleted with its frame: the methods test it first, and
    // the destructor's delete then does nothing.
    QPointer<ColumnDistributionWindow> m_window;
};

} // namespace

void registerColumnDistributionWindows(WindowManager& windows)
{
    windows.setColumnWindowMaker([](Document&, DataFrame& frame, const SchemaItem& column) {
        return std::make_unique<ColumnDistributionManagedWindow>(frame, column);
    });
    // Holds `windows` by reference, so the registry must outlive the last call of this opener. A
    // frame without a document or schema, or a name that no column has, opens nothing.
    DataFrameDistributions::setColumnWindowOpener([&windows](DataFrame& frame, const std::string& column) {
        Document* document = frame.document();
        const FrameStatePtr state = frame.state();
        if (!document || !state->schema)
            return;
        for (const SchemaItem& item : state->schema->columns)
            if (item.name == column)
                windows.showColumnDistributionWindow(*document, frame, item);
    });
}

} // namespace vorn
