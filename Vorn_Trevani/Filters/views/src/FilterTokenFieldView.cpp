/*
 * Draws a rounded filter box around a token field and a button whose menu offers type filters and
 * recent filters. Typing and token edits reach textChanged, which reads the whole filter text,
 * passes it to onFilterChanged and stores it among the recent filters unless it is empty. Menu
 * picks go through enterFromMenu instead: setting the field from code sends no signal, so that
 * method calls the callbacks itself. A click on a token opens a menu of match modifiers, and the
 * choice is kept in m_tokenModifiers.
 */
#include "VornTrevani/FiltersViews/FilterTokenFieldView.h"

#include "VornTrevani/FiltersViews/TokenLineEdit.h"

#include <VornTrevani/ControlsViews/SymbolIcons.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace vorn {

namespace {
const QString filterSymbol = QStringLiteral("line.3.horizontal.decrease.circle");
} // namespace

FilterTokenFieldView::FilterTokenFieldView(QWidget* parent)
    : QWidget(parent)
    , m_tokenField(new TokenLineEdit(this))
    , m_filterButton(new QToolButton(this))
    , m_filterMenu(new QMenu(this))
{
    // The rounded box leaves the corners unpainted, so Qt must still fill the background behind
    // this widget.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_filterButton->setAutoRaise(true);
    updateFilterSymbol();
    m_filterButton->setAccessibleName(tr("Filter"));
    m_filterButton->setToolTip(tr("Filter"));
    m_filterButton->setFixedSize(20, 20);
    m_tokenField->setPlaceholderText(tr("Filter"));
    m_tokenField->setAccessibleName(tr("Filter"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(4);
    layout->addWidget(m_filterButton);
    layout->addWidget(m_tokenField, 1);

    buildFilterMenu();
    connect(m_filterButton, &QToolButton::clicked, this, [this] {
        // The exec call blocks until the menu closes, so onFilterButtonClicked runs after the menu
        // and not before it. The menu opens two pixels below the button's left edge.
        m_filterMenu->exec(m_filterButton->mapToGlobal(QPoint(0, m_filterButton->height() + 2)));
        if (onFilterButtonClicked)
            onFilterButtonClicked();
    });
    // Both signals carry arguments that textChanged ignores. It reads the field again, because a
    // filter joins tokens and typed text: tokens a and b with c being typed give "a, b, c".
    connect(m_tokenField, &TokenLineEdit::editTextChanged, this, &FilterTokenFieldView::textChanged);
    connect(m_tokenField, &TokenLineEdit::tokensChanged, this, &FilterTokenFieldView::textChanged);
    connect(m_tokenField, &TokenLineEdit::focusChanged, this, &FilterTokenFieldView::updateFocusAppearance);
    connect(m_tokenField, &TokenLineEdit::tokenMenuRequested, this, [this](const QString& token, const QPoint& at) {
        QMenu* menu = makeTokenMenu(token, this);
        // A fresh menu is built for each request, so it has to delete itself on closing or the
        // menus would pile up as children of this view.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(at);
    });
}

void FilterTokenFieldView::buildFilterMenu()
{
    QAction* heading = m_filterMenu->addAction(tr("Add Type Filter"));
    heading->setEnabled(false);
    m_filterMenu->addSeparator();
    for (const QString& type : filterTypeNames()) {
        const QString text = typeFilterText(type);
        QAction* item = m_filterMenu->addAction(type);
        item->setData(text);
        // The text is captured by value because the loop variables are gone when the item is
        // triggered. The pick is stored first, then entered, as enterFromMenu does not touch the
        // recent filters.
        connect(item, &QAction::triggered, this, [this, text] {
            addRecentFilter(text);
            enterFromMenu(text);
        });
    }
    rebuildRecentFiltersSection();
}

// Removes the section's old actions and appends new ones at the end of the menu, so the type
// filters above stay in place. With no recent filters the section disappears, heading and
// separators included.
void FilterTokenFieldView::rebuildRecentFiltersSection()
{
    for (QAction* action : m_recentSection) {
        m_filterMenu->removeAction(action);
        // "Clear Recents" runs this method from its own triggered signal, so deleting the action
        // at once would destroy the sender during its call.
        action->deleteLater();
    }
    m_recentSection.clear();
    if (m_recents.texts().isEmpty())
        return;
    m_recentSection.push_back(m_filterMenu->addSeparator());
    QAction* heading = m_filterMenu->addAction(tr("Recent Filters"));
    heading->setEnabled(false);
    m_recentSection.push_back(heading);
    for (const QString& text : m_recents.texts()) {
        QAction* item = m_filterMenu->addAction(tr("Matching \"%1\"").arg(text));
        // The prefix tells a recent item's data from a type item's, which is the bare filter text.
        // The handler uses the captured text and not this data.
        item->setData(QStringLiteral("RECENT:") + text);
        // The list keeps its order: a recent filter entered again is not moved.
        connect(item, &QAction::triggered, this, [this, text] { enterFromMenu(text); });
        m_recentSection.push_back(item);
    }
    m_recentSection.push_back(m_filterMenu->addSeparator());
    QAction* clear = m_filterMenu->addAction(tr("Clear Recents"));
    connect(clear, &QAction::triggered, this, [this] {
        m_recents.clear();
        rebuildRecentFiltersSection();
    });
    m_recentSection.push_back(clear);
}

void FilterTokenFieldView::addRecentFilter(const QString& text)
{
    m_recents.add(text);
    rebuildRecentFiltersSection();
}

// Replaces the field's tokens and any typed text, then reports the change before the selection.
void FilterTokenFieldView::enterFromMenu(const QString& text)
{
    m_tokenField->setStringValue(text);
    if (onFilterChanged)
        onFilterChanged(text);
    if (onFilterSelected)
        onFilterSelected(text);
}

void FilterTokenFieldView::textChanged()
{
    const QString text = m_tokenField->stringValue();
    if (onFilterChanged)
        onFilterChanged(text);
    // Clearing the field is reported above as an empty filter but leaves no entry in the menu.
    if (!text.isEmpty())
        addRecentFilter(text);
}

QMenu* FilterTokenFieldView::makeTokenMenu(const QString& token, QWidget* parent)
{
    // A token whose menu has not been opened starts as "contains". That default is stored at once,
    // so modifierOf returns a value from then on, even if nothing is picked. The key is the
    // token's text, so two equal tokens share one modifier.
    const TextSearchOptionModifier chosen = m_tokenModifiers.value(token, TextSearchOptionModifier::contains);
    m_tokenModifiers.insert(token, chosen);
    auto* menu = new QMenu(parent);
    for (TextSearchOptionModifier modifier : textSearchOptionModifiers()) {
        QAction* item = menu->addAction(menuTitle(modifier));
        item->setCheckable(true);
        item->setChecked(modifier == chosen);
        connect(item, &QAction::triggered, this, [this, token, modifier] { m_tokenModifiers.insert(token, modifier); });
    }
    return menu;
}

// An empty result means that no menu has been built for this token yet, which differs from a
// stored "contains".
std::optional<TextSearchOptionModifier> FilterTokenFieldView::modifierOf(const QString& token) const
{
    const auto found = m_tokenModifiers.constFind(token);
    return found == m_tokenModifiers.constEnd() ? std::nullopt : std::optional(*found);
}

void FilterTokenFieldView::updateFocusAppearance(bool focused)
{
    m_focused = focused;
    update();
}

void FilterTokenFieldView::paintEvent(QPaintEvent*)
{
    // A rounded box, lighter while the field has the focus.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen border(palette().color(QPalette::Mid));
    border.setWidthF(0.5);
    painter.setPen(border);
    painter.setBrush(palette().color(m_focused ? QPalette::Base : QPalette::Button));
    // The inset is half of the 0.5 pen width, which keeps the whole stroke inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 6, 6);
}

// Tinted from the palette, so it follows a change of appearance as the box
// beside it, which paints from the palette, does.
void FilterTokenFieldView::updateFilterSymbol()
{
    m_filterButton->setIcon(symbolIcon(filterSymbol, palette().color(QPalette::PlaceholderText), QSize(16, 16)));
    m_filterButton->setProperty("symbolName", filterSymbol);
}

void FilterTokenFieldView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The icon is drawn with a fixed colour, so it has to be made again when the palette changes.
    if (event->type() == QEvent::PaletteChange)
        updateFilterSymbol();
}

} // namespace vorn
