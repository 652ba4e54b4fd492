#pragma once
// The keys of a command that the desktop has a standard for (Open, Save,
// Close, Undo, Find…), as this platform binds them: a person's habits from
// other programs hold here too. Where the platform names no key for the
// command (Quit, Save As and Preferences on some desktops), the command keeps
// the one key it would have had.

#include <QKeySequence>
#include <QList>

namespace vorn {

inline QList<QKeySequence> standardKeys(QKeySequence::StandardKey command, const QKeySequence& fallback = {})
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(command);
    if (keys.isEmpty() && !fallback.isEmpty())
        keys.append(fallback);
    return keys;
}

// `keys` with `extra` added unless one of them is `extra` already.
inline QList<QKeySequence> withKey(QList<QKeySequence> keys, const QKeySequence& extra)
{
    if (!keys.contains(extra))
        keys.append(extra);
    return keys;
}

} // namespace vorn
