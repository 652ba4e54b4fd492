#pragma once
// The projects the user opened recently, newest first, kept in the
// application's settings ("RecentDocuments": a list of absolute paths) so the
// list survives restarts. A project noted again moves to the front; the list
// keeps at most `maximum` entries. Entries whose file was moved or deleted
// stay until they fall off the end or the list is cleared (opening one then
// reports the missing file).
//
// Main thread only.

#include <QString>
#include <QStringList>

class QSettings;

namespace vorn {

class RecentDocuments {
public:
    static constexpr int defaultMaximum = 10;

    // Over the application's settings, or over `settings` (not owned; must
    // outlive this object).
    explicit RecentDocuments(QSettings* settings = nullptr, int maximum = defaultMaximum);

    // Newest first. A stored value that is not a list of texts reads as empty.
    [[nodiscard]] QStringList paths() const;
    void note(const QString& path);
    void clear();

private:
    void store(const QStringList& paths);

    QSettings* m_settings;
    int m_maximum;
};

} // namespace vorn
