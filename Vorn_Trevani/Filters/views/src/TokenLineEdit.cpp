/*
 * Shows a list of tokens as chips in front of a line editor, with a popup of completions. Typed
 * text becomes a token on Enter, on a comma or by a pick from the popup, and passes through
 * addTokens, where acceptTokens may refuse it. User changes emit tokensChanged or editTextChanged,
 * while setTokens and setStringValue stay silent. The popup is placed by placeCompletions and then
 * stretched by fitCompletionsToRows when the rows beneath it would be cut.
 */
#include "VornTrevani/FiltersViews/TokenLineEdit.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>
#include <QToolButton>

#include <algorithm>

namespace vorn {

TokenLineEdit::TokenLineEdit(QWidget* parent)
    : QWidget(parent)
    , m_chipLayout(new QHBoxLayout)
    , m_editor(new QLineEdit(this))
    , m_completionModel(new QStringListModel(this))
    , m_completer(new QCompleter(m_completionModel, this))
{
    m_chipLayout->setContentsMargins(0, 0, 0, 0);
    m_chipLayout->setSpacing(3);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addLayout(m_chipLayout);
    layout->addWidget(m_editor, 1);
    m_editor->setFrame(false);
    m_editor->installEventFilter(this);
    // Giving this widget the focus puts the cursor in the editor.
    setFocusProxy(m_editor);
    // The owner's completions are already the offer: the completer shows them as they are.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    // The completer is attached with setWidget and not with QLineEdit::setCompleter, which would
    // make the editor open the popup and insert the pick by itself.
    m_completer->setWidget(m_editor);
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& picked) {
        // The typed part goes first, because listeners read stringValue during tokensChanged. With
        // "Os" typed and "Oslo" picked, they would otherwise see "Oslo, Os".
        m_editor->clear();
        addTokens({picked});
    });
    // The textEdited signal fires for the user's edits and not for setText or clear, so the calls
    // made from here do not come back into this handler.
    connect(m_editor, &QLineEdit::textEdited, this, [this](const QString& text) {
        // A closing comma ends the token: "Oslo," is cut to "Oslo" and committed. A lone comma
        // leaves empty text, which commitEditor drops.
        if (text.endsWith(u',')) {
            m_editor->setText(text.chopped(1));
            commitEditor();
            return;
        }
        // Completions are refreshed before the signal, since a listener may depend on what the
        // completions callback did, as StringFilterView does with its reader.
        refreshCompletions(text);
        emit editTextChanged(text);
    });
    connect(m_editor, &QLineEdit::returnPressed, this, [this] {
        if (m_editor->text().trimmed().isEmpty())
            emit returnPressedWhileEmpty();
        else
            commitEditor();
    });
}

// Replaces the tokens as given, without asking acceptTokens.
void TokenLineEdit::setTokens(const QStringList& tokens)
{
    m_tokens = tokens;
    rebuildChips();
}

QString TokenLineEdit::stringValue() const
{
    QStringList parts = m_tokens;
    if (!m_editor->text().isEmpty())
        parts.push_back(m_editor->text());
    return parts.join(QStringLiteral(", "));
}

// Reads the form that stringValue writes, but text that was still being typed comes back as a
// token. Blank parts are dropped, so "a, ,b" gives the tokens a and b.
void TokenLineEdit::setStringValue(const QString& text)
{
    QStringList tokens;
    for (const QString& part : text.split(u','))
        if (const QString trimmed = part.trimmed(); !trimmed.isEmpty())
            tokens.push_back(trimmed);
    m_editor->clear();
    setTokens(tokens);
}

QToolButton* TokenLineEdit::chip(int index) const
{
    // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
    return index >= 0 && size_t(index) < m_chips.size() ? m_chips[size_t(index)] : nullptr;
}

void TokenLineEdit::setPlaceholderText(const QString& text) { m_editor->setPlaceholderText(text); }

void TokenLineEdit::setBordered(bool bordered)
{
    if (m_bordered == bordered)
        return;
    m_bordered = bordered;
    // The box's border and a little room inside it.
    layout()->setContentsMargins(bordered ? QMargins(3, 1, 3, 1) : QMargins());
    update();
}

void TokenLineEdit::paintEvent(QPaintEvent*)
{
    if (!m_bordered)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool focused = m_editor->hasFocus();
    painter.setPen(QPen(palette().color(focused ? QPalette::Highlight : QPalette::Mid), 1));
    painter.setBrush(palette().color(QPalette::Base));
    // Half of the one-pixel pen is kept inside the widget on each side.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

void TokenLineEdit::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The chips' style sheets hold fixed colour values, so they do not follow a new palette until
    // they are written again.
    if (event->type() == QEvent::PaletteChange)
        for (QToolButton* chip : m_chips)
            styleChip(*chip);
}

void TokenLineEdit::styleChip(QToolButton& chip) const
{
    // A rounded token in a light tint of the accent colour, as high as a line of text.
    const QColor accent = palette().color(QPalette::Highlight);
    QColor fill = accent;
    fill.setAlphaF(0.18);
    QColor border = accent;
    border.setAlphaF(0.45);
    // The corner radius is half of this height, which gives round ends: a font height of 16 gives
    // 18 and a radius of 9.
    const int height = fontMetrics().height() + 2;
    chip.setFixedHeight(height);
    chip.setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: %2px; background: %3; color: %4; "
                                      "padding: 0px 6px; }")
                           .arg(border.name(QColor::HexArgb))
                           .arg(height / 2)
                           .arg(fill.name(QColor::HexArgb), palette().color(QPalette::Text).name()));
}

// Turns the trimmed text into one token. The popup closes even for blank text, and the editor is
// emptied even when acceptTokens then refuses the token.
void TokenLineEdit::commitEditor()
{
    const QString typed = m_editor->text().trimmed();
    if (m_completer->popup())
        m_completer->popup()->hide();
    if (typed.isEmpty())
        return;
    m_editor->clear();
    addTokens({typed});
}

void TokenLineEdit::addTokens(const QStringList& candidates)
{
    const QStringList accepted = acceptTokens ? acceptTokens(candidates) : candidates;
    // When nothing is accepted, the chips stay as they are and no signal goes out.
    if (accepted.isEmpty())
        return;
    m_tokens += accepted;
    rebuildChips();
    // Sent last, so a listener finds the tokens and chips already matching. It carries the whole
    // list and not just the additions.
    emit tokensChanged(m_tokens);
}

void TokenLineEdit::removeLastToken()
{
    if (m_tokens.isEmpty())
        return;
    m_tokens.removeLast();
    rebuildChips();
    emit tokensChanged(m_tokens);
}

void TokenLineEdit::refreshCompletions(const QString& typed)
{
    // Empty text closes the popup without asking the owner for completions.
    if (!completions || typed.isEmpty()) {
        m_completionModel->setStringList({});
        if (m_completer->popup())
            m_completer->popup()->hide();
        return;
    }
    m_completionModel->setStringList(completions(typed));
    if (m_completionModel->rowCount() > 0) {
        placeCompletions();
    } else if (m_completer->popup()) {
        m_completer->popup()->hide();
    }
}

void TokenLineEdit::placeCompletions()
{
    m_completer->complete(completionRect());
    // Remembers the popup's place before any stretching. Each later fit starts from it, so
    // repeated fits do not add up.
    m_completionsPlaced = m_completer->popup()->geometry();
    fitCompletionsToRows();
}

void TokenLineEdit::setCompletionsBelow(QWidget* widget)
{
    if (m_completionsBelow)
        m_completionsBelow->removeEventFilter(this);
    m_completionsBelow = widget;
    // The line may move once the typed text has changed it (its count).
    if (widget)
        widget->installEventFilter(this);
}

// Moves the watching from the old view to the new one; null just ends it. The model's signals are
// taken from the model the view has now, so the view needs its model before this call.
void TokenLineEdit::setCompletionsOver(QAbstractItemView* view)
{
    if (m_completionsOver) {
        m_completionsOver->removeEventFilter(this);
        if (m_completionsOver->model())
            disconnect(m_completionsOver->model(), nullptr, this, nullptr);
        disconnect(m_completionsOver->verticalScrollBar(), nullptr, this, nullptr);
    }
    m_completionsOver = view;
    if (!view)
        return;
    // The rows change under a list already shown: their owner refills them
    // once the completions are placed (they show what the typed text
    // finds), they scroll, or the view moves.
    view->installEventFilter(this);
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &TokenLineEdit::fitCompletionsToRows);
    if (QAbstractItemModel* model = view->model()) {
        connect(model, &QAbstractItemModel::modelReset, this, &TokenLineEdit::fitCompletionsToRows);
        connect(model, &QAbstractItemModel::layoutChanged, this, &TokenLineEdit::fitCompletionsToRows);
        connect(model, &QAbstractItemModel::rowsInserted, this, &TokenLineEdit::fitCompletionsToRows);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &TokenLineEdit::fitCompletionsToRows);
    }
}

void TokenLineEdit::fitCompletionsToRows()
{
    QAbstractItemView* popup = m_completer->popup();
    // Row changes may arrive while no popup is open, and then there is nothing to fit.
    if (!popup || !popup->isVisible() || m_completionsPlaced.isNull())
        return;
    QRect placed = m_completionsPlaced;
    if (QAbstractItemView* rows = m_completionsOver; rows && rows->isVisible()) {
        const QWidget* viewport = rows->viewport();
        const int top = viewport->mapToGlobal(QPoint(0, 0)).y();
        const int end = top + viewport->height();
        // The first line of the rows the list leaves in sight: the row
        // there, begun above it, would show only its lower part.
        const int firstSeen = placed.bottom() + 1 - top;
        if (firstSeen > 0 && firstSeen < viewport->height()) {
            // The probe is made at the edge where a row begins, which is the right one in a
            // right-to-left layout.
            const int x = rows->isRightToLeft() ? viewport->width() - 1 : 0;
            const QModelIndex cut = rows->indexAt(QPoint(x, firstSeen));
            if (const QRect row = cut.isValid() ? rows->visualRect(cut) : QRect(); row.isValid() && row.top() < firstSeen)
                placed.setBottom(std::min(top + row.bottom(), end - 1));
        }
    }
    // Skips the call when nothing has moved, as this runs on each scroll step and model change.
    if (popup->geometry() != placed)
        popup->setGeometry(placed);
}

// The result is in the editor's coordinates, because QCompleter::complete reads its rectangle
// relative to its widget. An empty result lets the completer place the popup at the editor itself.
// The height is at least 1, so the rectangle stays valid even if the line lies above the field.
QRect TokenLineEdit::completionRect() const
{
    if (!m_completionsBelow || !m_completionsBelow->isVisible())
        return {};
    // As wide as the whole field (its chips too), from the field's top to
    // the bottom of the line it must not cover.
    const QPoint fieldTop = m_editor->mapFromGlobal(mapToGlobal(QPoint(0, 0)));
    const QPoint lineBottom
        = m_editor->mapFromGlobal(m_completionsBelow->mapToGlobal(QPoint(0, m_completionsBelow->height())));
    // The list's top is the rectangle's last row plus one: the first row below the line.
    return QRect(fieldTop, QSize(width(), std::max(1, lineBottom.y() - fieldTop.y() + 1)));
}

// Builds the chips anew so that chip number i stands for token number i. displayText is applied
// here, so a change to it shows at the next rebuild.
void TokenLineEdit::rebuildChips()
{
    for (QToolButton* chip : m_chips)
        chip->deleteLater();
    m_chips.clear();
    for (const QString& token : m_tokens) {
        auto* chip = new QToolButton(this);
        chip->setText(displayText ? displayText(token) : token);
        chip->setAutoRaise(false);
        // Keeps the focus, and with it the typing, in the editor when a chip is clicked.
        chip->setFocusPolicy(Qt::NoFocus);
        chip->setAccessibleName(tr("Token %1").arg(chip->text()));
        styleChip(*chip);
        connect(chip, &QToolButton::clicked, this,
            [this, token, chip] { emit tokenMenuRequested(token, chip->mapToGlobal(QPoint(0, chip->height()))); });
        m_chipLayout->addWidget(chip);
        m_chips.push_back(chip);
    }
}

bool TokenLineEdit::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_completionsBelow || watched == m_completionsOver)
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        if (m_completer->popup() && m_completer->popup()->isVisible())
            placeCompletions();
        return QWidget::eventFilter(watched, event);
    }
    if (watched == m_editor) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Backspace in an empty editor removes the last token. The event is consumed then;
            // with text present or no tokens left, it goes on to the editor.
            if (key->key() == Qt::Key_Backspace && m_editor->text().isEmpty() && !m_tokens.isEmpty()) {
                removeLastToken();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // The border's colour depends on the editor's focus, and this widget is not repainted
            // by itself when its child gains or loses it.
            update();
            emit focusChanged(true);
        } else if (event->type() == QEvent::FocusOut) {
            update();
            emit focusChanged(false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vorn
