/*
 * Keeps a list of recently used document paths in the settings, newest first and without
 * duplicates. Every read and write goes to the store, with no copy held in memory. A null settings
 * pointer means the application's default QSettings.
 */
#include "VornTrevani/Shell/RecentDocuments.h"

#include "VornTrevani/Platform/ExactValue.h"

#include <QFileInfo>
#include <QSettings>
#include <QVariant>

#include <algorithm>
#include <optional>

namespace vorn {

namespace {

const QString key = QStringLiteral("RecentDocuments");

} // namespace

RecentDocuments::RecentDocuments(QSettings* settings, int maximum)
    : m_settings(settings)
    , m_maximum(std::max(maximum, 1))
{
}

QStringList RecentDocuments::paths() const
{
    const QVariant stored = m_settings ? m_settings->value(key) : QSettings().value(key);
    // A list of one text reads back from the settings file as that text.
    if (const std::optional<QString> one = exactValue<QString>(stored))
        return one->isEmpty() ? QStringList() : QStringList{*one};
    if (const std::optional<QStringList> list = exactValue<QStringList>(stored))
        return *list;
    return {};
}

void RecentDocuments::note(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList paths = this->paths();
    // Removing before prepending moves a known path to the front. With a maximum of 3, noting b in
    // a, b, c gives b, a, c, and then noting d gives d, b, a.
    paths.removeAll(absolute);
    paths.prepend(absolute);
    while (paths.size() > m_maximum)
        paths.removeLast();
    store(paths);
}

void RecentDocuments::clear()
{
    store({});
}

void RecentDocuments::store(const QStringList& paths)
{
    if (m_settings) {
        m_settings->setValue(key, paths);
        return;
    }
    QSettings().setValue(key, paths);
}

} // namespace vorn
