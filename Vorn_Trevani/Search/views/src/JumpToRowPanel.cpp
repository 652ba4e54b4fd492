/*
 * Takes a row number typed into the shared search panel and passes it to a callback when Return is
 * pressed. The text goes through the locale-aware parser first, and a failed parse keeps the panel
 * open for another try. Other commands go to the base class.
 */
#include "VornTrevani/SearchViews/JumpToRowPanel.h"

#include "VornTrevani/FrameView/RowNumberEntry.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>

namespace vorn {

namespace {

SearchPanelConfiguration jumpToRowConfiguration(SearchPanelConfiguration configuration)
{
    configuration.panelTitle = JumpToRowPanel::tr("Jump to Row");
    configuration.placeholderText = JumpToRowPanel::tr("Row Number");
    configuration.maxResults = 50;
    configuration.panelWidth = 500;
    configuration.itemHeight = 50;
    return configuration;
}

} // namespace

JumpToRowPanel::JumpToRowPanel(SearchPanelConfiguration configuration, QWidget* parent)
    : AbstractSearchPanel(jumpToRowConfiguration(std::move(configuration)), parent)
{
    setObjectName(QStringLiteral("JumpToRowPanel"));
}

std::optional<int64_t> JumpToRowPanel::parseRowNumber(const QString& text)
{
    // The user's locale as Qt knows it ("en_US"), which ICU reads the same way.
    return vorn::parseRowNumber(text, QLocale().name().toStdString());
}

bool JumpToRowPanel::doCommand(SearchFieldCommand command)
{
    switch (command) {
    case SearchFieldCommand::insertNewline: {
        const QString text = searchField()->text().trimmed();
        // Return on an empty or blank field counts as handled: no sound, no callback, and the
        // panel stays open.
        if (text.isEmpty())
            return true;
        const std::optional<int64_t> row = parseRowNumber(text);
        if (!row) {
            // With the text selected, the next keystroke replaces the rejected entry.
            searchField()->selectAll();
            if (beep)
                beep();
            else
                QApplication::beep();
            return true;
        }
        if (onLineProvided)
            onLineProvided(*row);
        // Hidden after the callback has run, since hiding can set off the panel's deletion, as it
        // does in showJumpToRowPanel().
        hidePanel();
        return true;
    }
    default:
        return AbstractSearchPanel::doCommand(command);
    }
}

} // namespace vorn
