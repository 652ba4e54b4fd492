#include "VornTrevani/FiltersViews/TokenLineEdit.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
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
    setFocusProxy(m_editor);
    // The owner's completions are already the offer: the completer shows them as they are.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setWidget(m_editor);
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& picked) {
        m_editor->clear();
        addTokens({picked});
    });
    connect(m_editor, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.endsWith(u',')) {
            m_editor->setText(text.chopped(1));
            commitEditor();
            return;
        }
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
    return index >= 0 && size_t(index) < m_chips.size() ? m_chips[size_t(index)] : nullptr;
}

void TokenLineEdit::setPlaceholderText(const QString& text) { m_editor->setPlaceholderText(text); }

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
    if (accepted.isEmpty())
        return;
    m_tokens += accepted;
    rebuildChips();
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
    if (!completions || typed.isEmpty()) {
        m_completionModel->setStringList({});
        if (m_completer->popup())
            m_completer->popup()->hide();
        return;
    }
    m_completionModel->setStringList(completions(typed));
    if (m_completionModel->rowCount() > 0)
        m_completer->complete(completionRect());
    else if (m_completer->popup())
        m_completer->popup()->hide();
}

void TokenLineEdit::setCompletionsBelow(QWidget* widget)
{
    m_completionsBelow = widget;
}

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

void TokenLineEdit::rebuildChips()
{
    for (QToolButton* chip : m_chips)
        chip->deleteLater();
    m_chips.clear();
    for (const QString& token : m_tokens) {
        auto* chip = new QToolButton(this);
        chip->setText(displayText ? displayText(token) : token);
        chip->setAutoRaise(false);
        chip->setFocusPolicy(Qt::NoFocus);
        chip->setAccessibleName(tr("Token %1").arg(chip->text()));
        connect(chip, &QToolButton::clicked, this,
            [this, token, chip] { emit tokenMenuRequested(token, chip->mapToGlobal(QPoint(0, chip->height()))); });
        m_chipLayout->addWidget(chip);
        m_chips.push_back(chip);
    }
}

bool TokenLineEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Backspace && m_editor->text().isEmpty() && !m_tokens.isEmpty()) {
                removeLastToken();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            emit focusChanged(true);
        } else if (event->type() == QEvent::FocusOut) {
            emit focusChanged(false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vorn
