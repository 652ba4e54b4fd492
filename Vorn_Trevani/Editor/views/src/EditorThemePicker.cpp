/*
 * Builds a small fixed-size button whose menu sets a document's editor theme. A click runs
 * showMenu, which refreshes the check marks before the menu opens; a chosen item passes its
 * integer to chooseTheme, which validates it, hands it to the document's layout manager and marks
 * the menu again. The layout manager holds the theme, so the menu keeps no copy beyond its check
 * marks.
 */
#include "VornTrevani/EditorViews/EditorThemePicker.h"

#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"

#include <QEvent>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

EditorThemePicker::EditorThemePicker(Document& document, QWidget* parent)
    : DocumentWidget(document, parent)
{
    setObjectName(QStringLiteral("EditorThemePicker"));
    setFixedSize(size, size);
    m_menu = new QMenu(this);
    m_menu->setAccessibleName(tr("Editor theme"));
    m_button = new AccessoryBarIconButton(QStringLiteral("switch.2"), [this] { showMenu(); }, this);
    m_button->setButtonToolTip(tr("Editor Settings"));
    m_button->button()->setAccessibleName(tr("Editor Settings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);

    QAction* title = m_menu->addAction(tr("Editor theme"));
    title->setEnabled(false);
    // The order is a contract: the index becomes the raw EditorTheme value, so Dark mode at index
    // 2 is chosen as 2. Reordering the entries would make a label choose another theme.
    const std::array<std::pair<QString, const char*>, 3> entries = {{
        {tr("System"), "desktopcomputer"},
        {tr("Light mode"), "sun.max.fill"},
        {tr("Dark mode"), "moon.fill"},
    }};
    const QColor tint = palette().color(QPalette::Text);
    for (size_t i = 0; i < entries.size(); ++i) {
        QAction* item = m_menu->addAction(symbolIcon(QString::fromLatin1(entries[i].second), tint), entries[i].first);
        item->setCheckable(true);
        item->setData(int(i));
        connect(item, &QAction::triggered, this, [this, raw = int(i)] { chooseTheme(raw); });
        m_items[i] = item;
    }
}

void EditorThemePicker::changeEvent(QEvent* event)
{
    DocumentWidget::changeEvent(event);
    // The symbol in the secondary text colour of the bar it sits in, also
    // when the bar turns dark or light.
    if (event->type() == QEvent::PaletteChange && m_button)
        m_button->setColor(palette().color(QPalette::PlaceholderText));
}

// Sets every item instead of toggling, since no action group keeps the items exclusive. Without a
// layout manager, System is marked.
void EditorThemePicker::markCurrentTheme()
{
    const DocumentLayoutManager* layout = document().layoutManager();
    const int current = layout ? int(layout->editorTheme()) : int(EditorTheme::system);
    for (QAction* item : m_items)
        item->setChecked(item->data().toInt() == current);
}

void EditorThemePicker::showMenu()
{
    markCurrentTheme();
    m_menu->popup(mapToGlobal(QPoint(0, height())));
}

void EditorThemePicker::chooseTheme(int rawValue)
{
    // An unknown value or a missing layout manager ends the call before anything is written.
    const std::optional<EditorTheme> theme = editorThemeFromRawValue(rawValue);
    DocumentLayoutManager* layout = document().layoutManager();
    if (!theme || !layout)
        return;
    // Choosing the current theme writes it again as the user's default.
    layout->setEditorTheme(*theme);
    markCurrentTheme();
}

} // namespace vorn
