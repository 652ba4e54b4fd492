#include "VornTrevani/ControlsViews/MenuAccelerators.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include <algorithm>
#include <vector>

namespace vorn {

namespace {

// The index of the character a single '&' marks; -1 when none is marked.
qsizetype markedIndex(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i; // "&&": a literal ampersand
            continue;
        }
        return i + 1;
    }
    return -1;
}

// The indexes of `text` (which marks no letter) in the order they are
// offered: the first letter or digit of each word, then every other one.
QList<qsizetype> candidateIndexes(const QString& text)
{
    QList<qsizetype> starts;
    QList<qsizetype> others;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text[i].isLetterOrNumber())
            continue;
        const bool startsWord = i == 0 || !text[i - 1].isLetterOrNumber();
        (startsWord ? starts : others).append(i);
    }
    return starts + others;
}

const char* const hookedProperty = "vornAcceleratorLettersKept";

// Watches every object of the application for a menu being prepared for
// the screen (polished, before its first aboutToShow) or shown.
class EveryMenuLetters final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Polish && type != QEvent::Show)
            return false;
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu)
            return false;
        if (type == QEvent::Polish)
            keepAcceleratorLetters(*menu);
        else // an owner that wrote its entries after the menu was polished
            giveAcceleratorLetters(menu->actions());
        return false;
    }
};

} // namespace

QString withoutAcceleratorLetter(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i; // "&x" reads "x", "&&" reads "&"
        } else if (text[i] == QLatin1Char('&')) {
            continue; // a trailing mark marks nothing
        }
        plain.append(text[i]);
    }
    return plain;
}

QChar acceleratorLetter(const QString& text)
{
    const qsizetype index = markedIndex(text);
    return index < 0 ? QChar() : text[index].toLower();
}

QString escapeAmpersands(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void giveAcceleratorLetters(const QList<QAction*>& entries)
{
    const auto takesALetter = [](const QAction* entry) {
        return entry && entry->isVisible() && !entry->isSeparator() && !entry->text().isEmpty();
    };
    QSet<QChar> used;
    for (const QAction* entry : entries)
        if (takesALetter(entry))
            if (const QChar letter = acceleratorLetter(entry->text()); !letter.isNull())
                used.insert(letter);

    struct Unlettered {
        QAction* entry;
        QList<qsizetype> candidates;
        qsizetype chosen = -1;
    };
    std::vector<Unlettered> unlettered;
    for (QAction* entry : entries)
        if (takesALetter(entry) && acceleratorLetter(entry->text()).isNull())
            unlettered.push_back({entry, candidateIndexes(entry->text())});
    const auto letterAt = [](const Unlettered& item, qsizetype index) { return item.entry->text()[index].toLower(); };

    // In menu order, each takes its first free candidate.
    for (Unlettered& item : unlettered)
        for (const qsizetype index : item.candidates)
            if (!used.contains(letterAt(item, index))) {
                item.chosen = index;
                used.insert(letterAt(item, index));
                break;
            }
    // One left without: an earlier entry holding one of its letters moves to
    // another free letter of its own ("Zoom" after "Zoom In" and "Zoom Out").
    for (Unlettered& item : unlettered) {
        if (item.chosen >= 0)
            continue;
        for (const qsizetype wanted : item.candidates) {
            const QChar letter = letterAt(item, wanted);
            const auto holder = std::find_if(unlettered.begin(), unlettered.end(), [&](const Unlettered& other) {
                return other.chosen >= 0 && letterAt(other, other.chosen) == letter;
            });
            if (holder == unlettered.end())
                continue;
            const auto other = std::find_if(holder->candidates.begin(), holder->candidates.end(),
                [&](qsizetype index) { return !used.contains(letterAt(*holder, index)); });
            if (other == holder->candidates.end())
                continue;
            holder->chosen = *other;
            used.insert(letterAt(*holder, *other));
            item.chosen = wanted;
            break;
        }
    }
    for (const Unlettered& item : unlettered) {
        if (item.chosen < 0)
            continue;
        QString marked = item.entry->text();
        marked.insert(item.chosen, QLatin1Char('&'));
        item.entry->setText(marked);
    }
}

void keepAcceleratorLetters(QMenu& menu)
{
    if (menu.property(hookedProperty).toBool())
        return;
    menu.setProperty(hookedProperty, true);
    const auto give = [&menu] {
        giveAcceleratorLetters(menu.actions());
        // Submenus made or replaced since the last showing are looked after
        // from now on; each gives its own letters when it shows.
        for (QAction* entry : menu.actions())
            if (QMenu* submenu = entry->menu())
                keepAcceleratorLetters(*submenu);
    };
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, give);
    give();
}

void keepAcceleratorLettersInEveryMenu(QCoreApplication& application)
{
    if (application.property(hookedProperty).toBool())
        return;
    application.setProperty(hookedProperty, true);
    application.installEventFilter(new EveryMenuLetters(&application));
}

void keepAcceleratorLetters(QMenuBar& bar)
{
    giveAcceleratorLetters(bar.actions());
    for (QAction* title : bar.actions())
        if (QMenu* menu = title->menu())
            keepAcceleratorLetters(*menu);
}

} // namespace vorn
