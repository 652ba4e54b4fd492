/*
 * Looks a key up in the "Profile" translation context and falls back to the given English text
 * when Qt hands the key back untranslated.
 */
#include "VornTrevani/Profile/ProfileText.h"

#include <QCoreApplication>

namespace vorn {

QString profileText(const QString& key, const QString& english)
{
    const QByteArray source = key.toUtf8();
    const QString translated = QCoreApplication::translate("Profile", source.constData());
    return translated == key ? english : translated;
}

QString profileText(const char* key, const char* english)
{
    return profileText(QString::fromUtf8(key), QString::fromUtf8(english));
}

} // namespace vorn
