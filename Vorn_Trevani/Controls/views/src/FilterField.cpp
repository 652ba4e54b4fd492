/*
 * A filter field made of a menu button, a strip of tokens, a text field and a clear button.
 * FilterField holds the state for the whole: a change in any part arrives at userChanged, which
 * passes it to show for all parts and then emits one signal. A state set from outside takes the
 * same path through show but emits nothing. Equality checks along the way stop a change from
 * echoing between the parts. The menu, token and text classes can each change their own copy of
 * the state and report it.
 */
#include "VornTrevani/ControlsViews/FilterField.h"

#include "VornTrevani/Controls/FilterTokens.h"
#include "VornTrevani/ControlsViews/KeyDownMonitor.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace vorn {

namespace {

constexpr int symbolSide = 14;

QColor secondary(const QWidget& widget)
{
    return widget.palette().color(QPalette::PlaceholderText);
}

// A rounded rectangle with only the leading or only the trailing corners rounded.
QPainterPath halfRounded(const QRectF& rect, double radius, bool leading)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    QPainterPath square;
    // A square-cornered half is laid over the rounded shape to fill two of its corners. With a
    // width of 20 and `leading` true it covers x from 10 to 20, so the left corners stay round and
    // the right ones become square.
    square.addRect(leading ? rect.adjusted(rect.width() / 2, 0, 0, 0) : rect.adjusted(0, 0, -rect.width() / 2, 0));
    return path.united(square);
}

// The tokens' strip: asks for the tokens' whole width. The plain scroll
// area keeps the size its widget had when first asked, so a token added
// later would get no room of its own.
class TokenArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // The content's hint is asked for anew on each call, which is what lets the strip grow with
    // its tokens.
    QSize sizeHint() const override
    {
        const QSize content = widget() ? widget()->sizeHint() : QSize();
        return QSize(content.width() + 2 * frameWidth(), QScrollArea::sizeHint().height());
    }
};

} // namespace

// ----- FilterMenu -----

FilterMenu::FilterMenu(QWidget* parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("FilterMenu"));
    setAutoRaise(true);
    setIconSize(QSize(symbolSide, symbolSide));
    setFixedSize(22, 20);
    setAccessibleName(tr("Add Filter"));
    setToolTip(tr("Add Filter"));
    setPopupMode(QToolButton::InstantPopup);
    setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    m_menu = new QMenu(this);
    // The entries are also built anew each time the menu is about to open.
    connect(m_menu, &QMenu::aboutToShow, this, &FilterMenu::rebuildMenu);
    rebuildMenu();
    updateLook();
}

void FilterMenu::setFilterOptions(std::vector<FilterOption> options)
{
    m_options = std::move(options);
    rebuildMenu();
    updateLook();
}

void FilterMenu::setFilterState(FilterState state)
{
    m_state = std::move(state);
    updateLook();
}

void FilterMenu::rebuildMenu()
{
    m_menu->clear();
    if (m_options.empty())
        return;
    for (const FilterMenuEntry& entry : filterMenuEntries(m_options)) {
        switch (entry.kind) {
        case FilterMenuEntry::Kind::caption: m_menu->addSection(entry.title); break;
        case FilterMenuEntry::Kind::divider: m_menu->addSeparator(); break;
        case FilterMenuEntry::Kind::add:
        case FilterMenuEntry::Kind::clearAll: {
            QAction* action = m_menu->addAction(entry.title);
            // The entry is captured by value, because the list it comes from is gone once the loop
            // ends. The state is read when the action is triggered, so a choice builds on the
            // filters of that moment.
            connect(action, &QAction::triggered, this, [this, entry] {
                FilterState next = choosingMenuEntry(m_state, m_options, entry);
                // A choice that changes nothing is not reported.
                if (next == m_state)
                    return;
                m_state = next;
                updateLook();
                emit filterStateChanged(m_state);
            });
            break;
        }
        }
    }
}

void FilterMenu::updateLook()
{
    const bool hasOptions = !m_options.empty();
    // Filters without options do not count as active, since there is then no menu to change them
    // with.
    m_showsActive = hasOptions && !m_state.filters.empty();
    // With InstantPopup a click opens whatever menu is set, so taking the menu away leaves a
    // button that opens nothing.
    setMenu(hasOptions ? m_menu : nullptr);
    // Without options the symbol only says what the field is for.
    setFocusPolicy(hasOptions ? Qt::TabFocus : Qt::NoFocus);
    // The button stays enabled even without options, so the magnifying glass is not greyed; mouse
    // events are let through to the field behind it instead.
    setEnabled(true);
    setAttribute(Qt::WA_TransparentForMouseEvents, !hasOptions);
    const QString symbol = !hasOptions ? QStringLiteral("magnifyingglass")
        : m_showsActive                ? QStringLiteral("line.3.horizontal.decrease.circle.fill")
                                       : QStringLiteral("line.3.horizontal.decrease.circle");
    const QColor color = m_showsActive ? palette().color(QPalette::Highlight) : secondary(*this);
    setIcon(symbolIcon(symbol, color, QSize(symbolSide, symbolSide)));
    setProperty("symbolName", symbol);
}

void FilterMenu::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    // The icon has its colour drawn in, so a new palette needs a new icon.
    if (event->type() == QEvent::PaletteChange)
        updateLook();
}

// ----- FilterItem -----

FilterItem::FilterItem(Filter filter, QWidget* parent)
    : QWidget(parent)
    , m_filter(std::move(filter))
{
    setObjectName(QStringLiteral("FilterItem"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuButton = new QToolButton(this);
    m_menuButton->setObjectName(QStringLiteral("FilterItemMenu"));
    m_menuButton->setAutoRaise(true);
    m_menuButton->setFixedSize(20, 15);
    m_menuButton->setIconSize(QSize(8, 8));
    m_menuButton->setIcon(symbolIcon(QStringLiteral("chevron.down"), palette().color(QPalette::WindowText), QSize(8, 8)));
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setStyleSheet(QStringLiteral(
        "QToolButton { border: none; background: transparent; } QToolButton::menu-indicator { image: none; width: 0; }"));
    m_menu = new QMenu(m_menuButton);
    m_menuButton->setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &FilterItem::rebuildMenu);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("FilterItemLabel"));
    QFont small = m_label->font();
    // A label font of 10 points becomes 8.5, to suit the token's height of 15 pixels.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_label->setFont(small);
    m_label->setFixedHeight(15);
    m_label->setContentsMargins(4, 0, 4, 0);
    m_label->setTextFormat(Qt::PlainText);
    layout->addWidget(m_menuButton);
    layout->addWidget(m_label);
    // setFilter takes its argument by value and so works on a copy of the member; this first call
    // fills in the label, the accessible name and the menu.
    setFilter(m_filter);
}

void FilterItem::setFilter(Filter filter)
{
    m_filter = std::move(filter);
    const QString label = filterItemLabel(m_filter);
    m_label->setText(label);
    // A label that is blank after trimming would leave the name without an ending, so words stand
    // in for it.
    m_menuButton->setAccessibleName(tr("Filter %1").arg(label.trimmed().isEmpty() ? tr("without a value") : label.trimmed()));
    m_menuButton->setToolTip(tr("Change this filter"));
    rebuildMenu();
}

QString FilterItem::labelText() const
{
    return m_label->text();
}

void FilterItem::rebuildMenu()
{
    m_menu->clear();
    for (const FilterItemMenuEntry& entry : filterItemMenu(m_filter)) {
        if (entry.kind == FilterItemMenuEntry::Kind::divider) {
            m_menu->addSeparator();
            continue;
        }
        QAction* action = m_menu->addAction(entry.title);
        // Captions here are disabled actions, so they can be read but not chosen, and no handler
        // is connected to them.
        if (entry.kind == FilterItemMenuEntry::Kind::caption) {
            action->setEnabled(false);
            continue;
        }
        connect(action, &QAction::triggered, this, [this, entry] {
            Filter next = choosingEntry(m_filter, entry);
            if (next == m_filter)
                return;
            setFilter(next);
            emit filterChanged(m_filter);
        });
    }
}

void FilterItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The two halves are painted behind the child widgets, from the places the layout gave them;
    // the button's style sheet keeps its own background transparent so that its half shows
    // through.
    const QRectF menuPart = QRectF(m_menuButton->geometry());
    const QRectF labelPart = QRectF(m_label->geometry());
    painter.setBrush(palette().color(QPalette::Mid));
    painter.drawPath(halfRounded(menuPart, 4, true));
    painter.setBrush(palette().color(QPalette::Window));
    painter.drawPath(halfRounded(labelPart, 4, false));
}

// ----- FilterTextField -----

FilterTextField::FilterTextField(QWidget* parent)
    : QLineEdit(parent)
{
    setObjectName(QStringLiteral("FilterTextField"));
    setPlaceholderText(tr("Filter"));
    setAccessibleName(tr("Filter"));
    setFrame(false);
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    connect(this, &QLineEdit::returnPressed, this, &FilterTextField::submit);
    // textEdited is emitted for the user's edits but not for setText, so setFilterState and submit
    // have to call valueDidChange themselves.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_state.value = text;
        emit filterStateChanged(m_state);
        valueDidChange(text);
    });
    // The monitor listens to the whole application, not just to this field, which is why
    // deletePressed checks the focus.
    m_deleteKey = new KeyDownMonitor(Qt::Key_Backspace, deleteThrottleMs, [this] { deletePressed(); }, this);
}

QSize FilterTextField::sizeHint() const
{
    const QSize hint = QLineEdit::sizeHint();
    // Asks for at most 60 pixels, so that the tokens beside it can have their width; the field's
    // stretch in the layout gives it what is left over.
    return QSize(std::min(hint.width(), 60), hint.height());
}

void FilterTextField::setFilterState(const FilterState& state)
{
    const bool valueChanged = state.value != m_state.value;
    m_state = state;
    // After the user types, the same text comes back here by way of FilterField. Setting it again
    // would move the cursor to the end, so an equal text is left alone.
    if (text() != state.value)
        setText(state.value);
    if (valueChanged)
        valueDidChange(state.value);
}

void FilterTextField::submit()
{
    // No result means that there is nothing to submit, and the text stays as it is.
    if (const std::optional<FilterState> next = submittingText(m_state)) {
        m_state = *next;
        setText(QString());
        emit filterStateChanged(m_state);
        valueDidChange(m_state.value);
    }
}

void FilterTextField::valueDidChange(const QString& value)
{
    // The flag falls at once but rises only after a delay, so a field that has just been emptied
    // does not yet count as empty.
    if (!value.isEmpty())
        m_isTextFieldEmpty = false;
    else
        markEmptySoon();
}

void FilterTextField::markEmptySoon()
{
    // Never cancelled, as a newer change does not cancel an older one: the
    // flag turns true 0.1 s after the text last became empty.
    QTimer::singleShot(emptyDelayMs, this, [this] { m_isTextFieldEmpty = true; });
}

void FilterTextField::deletePressed()
{
    // The delayed flag keeps the Backspace that removes the last letter from taking a token as
    // well: right after that letter goes, the flag is still false.
    if (!hasFocus() || !m_isTextFieldEmpty || m_state.filters.empty())
        return;
    m_state.filters.pop_back();
    // Lowered again after each token, so the next one can go only once the delay has passed.
    m_isTextFieldEmpty = false;
    emit filterStateChanged(m_state);
    markEmptySoon();
}

// ----- FilterField -----

FilterField::FilterField(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FilterField"));
    setMinimumHeight(24);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 4, 0);
    layout->setSpacing(4);
    m_menu = new FilterMenu(this);
    m_tokenArea = new TokenArea(this);
    m_tokenArea->setObjectName(QStringLiteral("FilterTokens"));
    m_tokenArea->setFrameShape(QFrame::NoFrame);
    m_tokenArea->setFocusPolicy(Qt::NoFocus);
    m_tokenArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tokenArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tokenArea->setWidgetResizable(true);
    m_tokenArea->setFixedHeight(18);
    m_tokenArea->viewport()->setAutoFillBackground(false);
    // Made without a parent, since setWidget below hands it to the scroll area.
    m_tokens = new QWidget;
    m_tokens->setAutoFillBackground(false);
    m_tokenLayout = new QHBoxLayout(m_tokens);
    m_tokenLayout->setContentsMargins(0, 0, 0, 0);
    m_tokenLayout->setSpacing(4);
    m_tokenArea->setWidget(m_tokens);
    m_tokenArea->hide();
    m_text = new FilterTextField(this);
    // The frame is painted by this widget but depends on the text field's focus, so the focus
    // events are watched from here.
    m_text->installEventFilter(this);
    m_clear = new QToolButton(this);
    m_clear->setObjectName(QStringLiteral("FilterClear"));
    m_clear->setAutoRaise(true);
    m_clear->setIconSize(QSize(symbolSide, symbolSide));
    m_clear->setIcon(symbolIcon(QStringLiteral("xmark.circle.fill"), palette().color(QPalette::WindowText),
        QSize(symbolSide, symbolSide)));
    m_clear->setAccessibleName(tr("Clear Filter"));
    m_clear->setToolTip(tr("Clear Filter"));
    m_clear->setFocusPolicy(Qt::TabFocus);
    m_clear->hide();
    layout->addWidget(m_menu);
    layout->addWidget(m_tokenArea, 0);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_clear);

    connect(m_menu, &FilterMenu::filterStateChanged, this, &FilterField::userChanged);
    connect(m_text, &FilterTextField::filterStateChanged, this, &FilterField::userChanged);
    // Works on a copy, because userChanged compares the new state with m_state: clearing the
    // member directly would make the two equal and nothing would be shown or emitted.
    connect(m_clear, &QToolButton::clicked, this, [this] {
        FilterState cleared = m_state;
        cleared.value.clear();
        cleared.filters.clear();
        userChanged(cleared);
    });
}

void FilterField::setFilterOptions(std::vector<FilterOption> options)
{
    m_menu->setFilterOptions(std::move(options));
}

// For a state that comes from the owner: the parts are updated, but no signal goes back.
void FilterField::setFilterState(FilterState state)
{
    if (state == m_state)
        return;
    show(state);
}

QList<FilterItem*> FilterField::tokenViews() const
{
    QList<FilterItem*> views;
    for (int index = 0; index < m_tokenLayout->count(); ++index)
        if (auto* view = qobject_cast<FilterItem*>(m_tokenLayout->itemAt(index)->widget()))
            views.append(view);
    return views;
}

// The way in for changes made by the user. The state is stored and shown before the signal goes
// out, so a listener that sets the same state again is stopped by the comparison in
// setFilterState.
void FilterField::userChanged(FilterState state)
{
    if (state == m_state)
        return;
    show(state);
    emit filterStateChanged(m_state);
}

void FilterField::show(const FilterState& state)
{
    // Compared before m_state is overwritten. Typing changes the value but not the filters, so the
    // tokens are not built again at every letter.
    const bool tokensChanged = state.filters != m_state.filters;
    m_state = state;
    m_menu->setFilterState(m_state);
    m_text->setFilterState(m_state);
    m_clear->setVisible(!m_state.isEmpty());
    if (tokensChanged)
        rebuildTokens();
}

void FilterField::rebuildTokens()
{
    while (QLayoutItem* item = m_tokenLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (size_t index = 0; index < m_state.filters.size(); ++index) {
        auto* view = new FilterItem(m_state.filters[index], m_tokens);
        connect(view, &FilterItem::filterChanged, this, [this, index](const Filter& filter) {
            // A token removed meanwhile takes no writes.
            if (index >= m_state.filters.size())
                return;
            // A changed copy again, so that userChanged can see the difference.
            FilterState next = m_state;
            next.filters[index] = filter;
            userChanged(next);
        });
        m_tokenLayout->addWidget(view);
        // Shown now, not on the layout's later turn: the width the tokens
        // want is measured below, and a hidden token would count for none.
        view->show();
    }
    m_tokenArea->setVisible(!m_state.filters.empty());
    m_tokens->adjustSize();
    // The tokens take the room they need and give it up to the text when the
    // field is narrow (scrolled so the newest stays in view).
    const int wanted = m_tokens->sizeHint().width();
    m_tokenArea->setMaximumWidth(wanted);
    // Tokens that want 200 pixels may shrink to 60 and scroll; tokens that want 40 are kept at
    // exactly 40.
    m_tokenArea->setMinimumWidth(std::min(wanted, 60));
    m_tokenArea->updateGeometry();
    // Left to the next turn of the event loop, as the scroll bar's range follows the new widths
    // only after the layout has run. The area is the timer's context, so nothing runs if it is
    // destroyed first.
    QTimer::singleShot(0, m_tokenArea, [area = m_tokenArea] {
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    });
}

bool FilterField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void FilterField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half the 0.5 pen, so the whole stroke falls inside the widget.
    const QRectF bounds = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QColor primary = palette().color(QPalette::WindowText);
    QColor fill = m_text->hasFocus() ? palette().color(QPalette::Button) : primary;
    // Without focus the fill is a 6 % tint of the text colour; with focus it is the palette's
    // button colour as it stands.
    if (!m_text->hasFocus())
        fill.setAlphaF(0.06);
    QColor stroke = primary;
    stroke.setAlphaF(0.2);
    painter.setPen(QPen(stroke, 0.5));
    painter.setBrush(fill);
    painter.drawRoundedRect(bounds, 6, 6);
}

} // namespace vorn
