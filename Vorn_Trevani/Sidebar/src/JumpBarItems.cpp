/*
 * Turns a file path or a frame's source into the levels a jump bar shows, from the outermost
 * inwards, and lists the entries beside a level. A path becomes a list of ever longer paths,
 * rebuilt whenever the path or its root folder changes. A frame's source is read once, on
 * construction: a local file is handed to such a path list, while services, unions, joins and
 * custom queries become fixed items. Indexes count the path levels first and the fixed items after
 * them.
 */
#include "VornTrevani/Sidebar/JumpBarItems.h"

#include <VornCore/Sources/AthenaFlowSource.h>
#include <VornCore/Sources/BigQueryFlowSource.h>
#include <VornCore/Sources/ClickHouseFlowSource.h>
#include <VornCore/Sources/LocalFlowSource.h>
#include <VornCore/Sources/MotherDuckFlowSource.h>
#include <VornCore/Sources/PostgresFlowSource.h>
#include <VornCore/Sources/SnowflakeFlowSource.h>

#include "VornTrevani/Document/DocumentItem.h"
#include "VornTrevani/Platform/BuildEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace vorn {

namespace {

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

QString jumpBarText(const char* source)
{
    return QCoreApplication::translate("vorn::JumpBarControl", source);
}

// The name the volume goes by; "Computer" when it has none of its own.
QString volumeName()
{
    const QString name = QStorageInfo::root().displayName();
    return name.isEmpty() || name == QStringLiteral("/") ? QCoreApplication::translate("vorn::JumpBarControl", "Computer") : name;
}

// The order a file manager lists names in: runs of digits by their value
// (file2 before file10), letters without regard to case, then the names as
// written to keep the order total.
bool listsBefore(const QString& a, const QString& b)
{
    // Each name has its own position, since two digit runs of equal value can differ in length.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a[endA].isDigit())
                ++endA;
            while (endB < b.size() && b[endB].isDigit())
                ++endB;
            QStringView runA = QStringView(a).sliced(i, endA - i);
            QStringView runB = QStringView(b).sliced(j, endB - j);
            // Leading zeros carry no value, but the last digit stays, so "000" compares as "0".
            while (runA.size() > 1 && runA.front() == QLatin1Char('0'))
                runA = runA.sliced(1);
            while (runB.size() > 1 && runB.front() == QLatin1Char('0'))
                runB = runB.sliced(1);
            // Without leading zeros the longer run is the larger number: 10 beats 2 by two digits
            // to one. Nothing is converted to an integer, so a very long run cannot overflow.
            if (runA.size() != runB.size())
                return runA.size() < runB.size();
            if (const int order = runA.compare(runB); order != 0)
                return order < 0;
            // Equal runs, such as 07 and 7, are passed whole and the comparison goes on behind
            // them.
            i = endA;
            j = endB;
            continue;
        }
        const QChar left = a[i].toCaseFolded();
        const QChar right = b[j].toCaseFolded();
        if (left != right)
            return left < right;
        ++i;
        ++j;
    }
    // What remains is compared, not the full lengths, which may differ through leading zeros
    // alone. A name that ends first comes first.
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    // Reached when the names differ at most in case or leading zeros, as "File07" and "file7" do.
    // Identical names give false, as a sort's comparison must.
    return a < b;
}

// The folder the S3 folder is mounted at, when `path` lies inside it.
std::optional<QString> s3FolderAround(const QString& path)
{
    const std::optional<QString> mountPoint = BuildEnvironment::cloudStoragePath(FileProviderDomain::s3());
    if (!mountPoint)
        return std::nullopt;
    const QString folder = QDir::cleanPath(*mountPoint);
    // The added slash makes the match end at a whole folder name: with /mnt/s3, the path
    // /mnt/s3-old/a is outside. The mount folder itself does not count as inside either.
    if (!QDir::cleanPath(path).startsWith(folder + QLatin1Char('/')))
        return std::nullopt;
    return folder;
}

} // namespace

// --- Local files

void JumpBarLocalFileDataSource::setPath(std::optional<QString> path)
{
    m_path = std::move(path);
    rebuild();
}

void JumpBarLocalFileDataSource::setRootPath(std::optional<QString> rootPath)
{
    m_rootPath = std::move(rootPath);
    rebuild();
}

void JumpBarLocalFileDataSource::rebuild()
{
    m_components.clear();
    if (!m_path)
        return;
    const QString root = m_rootPath ? QDir::cleanPath(*m_rootPath) : QString();
    QString current = QDir::cleanPath(*m_path);
    // Climbs from the path to the top, inserting each level in front. Without a root folder,
    // /a/b.csv gives "/", "/a", "/a/b.csv"; with the root /a it gives "/a", "/a/b.csv" and stops
    // there.
    while (!current.isEmpty() && current != QStringLiteral("/")) {
        m_components.insert(m_components.begin(), current);
        const QString parent = QFileInfo(current).path();
        if (!root.isEmpty() && parent == root) {
            m_components.insert(m_components.begin(), parent);
            return;
        }
        // A relative path climbs to ".", which is its own parent; without this stop the loop would
        // not end.
        if (parent == current)
            break;
        current = parent;
    }
    // "/" is added only when no root folder is set.
    if (root.isEmpty() && (m_components.empty() || m_components.front() != QStringLiteral("/")))
        m_components.insert(m_components.begin(), QStringLiteral("/"));
}

JumpBarItem JumpBarLocalFileDataSource::itemForPath(const QString& path)
{
    JumpBarItem item;
    item.path = path;
    if (path == QStringLiteral("/")) {
        item.title = volumeName();
        item.icon.kind = JumpBarIcon::Kind::volume;
        return item;
    }
    const QFileInfo info(path);
    item.title = info.fileName();
    // The file system is asked here, so a path that does not exist gets the file icon.
    item.icon.kind = info.isDir() ? JumpBarIcon::Kind::folder : JumpBarIcon::Kind::file;
    return item;
}

JumpBarItem JumpBarLocalFileDataSource::item(int index) const
{
    return itemForPath(m_components.at(size_t(index)));
}

std::vector<JumpBarItem> JumpBarLocalFileDataSource::siblings(int index) const
{
    const QString& component = m_components.at(size_t(index));
    const QString parent = QFileInfo(component).path();
    if (component == QStringLiteral("/") || parent == component)
        return {};
    // The parent's listing includes the component itself, unless it is hidden and hidden files are
    // not shown.
    return items(parent);
}

std::vector<JumpBarItem> JumpBarLocalFileDataSource::items(const QString& folder) const
{
    QDir directory(folder);
    // A missing or unreadable folder gives an empty list.
    if (!directory.exists() || !directory.isReadable())
        return {};
    QDir::Filters filters = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System;
    if (m_showsHiddenFiles)
        filters |= QDir::Hidden;
    QFileInfoList entries = directory.entryInfoList(filters, QDir::NoSort);
    // Folders come before files whatever their names: a folder "b" precedes a file "a.csv".
    std::stable_sort(entries.begin(), entries.end(), [](const QFileInfo& a, const QFileInfo& b) {
        if (a.isDir() != b.isDir())
            return a.isDir();
        return listsBefore(a.fileName(), b.fileName());
    });
    std::vector<JumpBarItem> listed;
    listed.reserve(size_t(entries.size()));
    for (const QFileInfo& entry : entries)
        listed.push_back(itemForPath(entry.absoluteFilePath()));
    return listed;
}

// --- A frame's source

FlowSourceJumpBarDataSource::FlowSourceJumpBarDataSource(AnyFlowSource source)
    : m_source(std::move(source))
{
    const JumpBarIcon frameIcon{JumpBarIcon::Kind::symbol, frameIconSymbol(m_source.flowSourceLocation())};
    // The service's name comes first and alone carries the frame's icon; the levels follow without
    // one. Athena thus gives four items: its name, catalog, database and table. These items have
    // no path.
    const auto service = [&](QString name, std::initializer_list<std::string> levels) {
        m_staticItems.push_back({std::move(name), frameIcon, std::nullopt, {}});
        for (const std::string& level : levels)
            m_staticItems.push_back({text(level), {}, std::nullopt, {}});
    };
    switch (m_source.flowSourceType()) {
    case FlowSourceType::local:
        if (const auto* local = m_source.as<LocalFlowSource>()) {
            m_local = std::make_unique<JumpBarLocalFileDataSource>();
            const QString path = text(local->url().path());
            // A file of the S3 folder: "S3", its bucket, its key's folders.
            if (const std::optional<QString> s3 = s3FolderAround(path)) {
                // The root goes in before the path: while no path is set a rebuild only clears the
                // list, so the levels are worked out once, with the root known.
                m_local->setRootPath(*s3);
                m_rootTitle = FileProviderDomain::s3().displayName;
            }
            // The file's levels only: a workbook's sheet is no place in the file system.
            m_local->setPath(path);
        }
        return;
    case FlowSourceType::athena:
        if (const auto* athena = m_source.as<AthenaFlowSource>())
            service(QStringLiteral("Athena"), {athena->catalog(), athena->database(), athena->table()});
        return;
    case FlowSourceType::bigQuery:
        if (const auto* bigQuery = m_source.as<BigQueryFlowSource>())
            service(QStringLiteral("BigQuery"), {bigQuery->projectId(), bigQuery->dataset(), bigQuery->table()});
        return;
    case FlowSourceType::clickhouse:
        if (const auto* clickhouse = m_source.as<ClickHouseFlowSource>())
            service(QStringLiteral("ClickHouse"), {clickhouse->database(), clickhouse->table()});
        return;
    case FlowSourceType::motherduck:
        if (const auto* motherduck = m_source.as<MotherDuckFlowSource>())
            service(QStringLiteral("MotherDuck"), {motherduck->database(), motherduck->schema(), motherduck->table()});
        return;
    case FlowSourceType::postgres:
        if (const auto* postgres = m_source.as<PostgresFlowSource>())
            service(QStringLiteral("Postgres"), {postgres->database(), postgres->schema(), postgres->table()});
        return;
    case FlowSourceType::snowflake:
        if (const auto* snowflake = m_source.as<SnowflakeFlowSource>())
            service(QStringLiteral("Snowflake"), {snowflake->database(), snowflake->schema(), snowflake->table()});
        return;
    case FlowSourceType::union_:
        // Unions, joins and custom queries have a single item and no levels below it. Their titles
        // are translated, unlike the service names.
        m_staticItems.push_back({jumpBarText(QT_TRANSLATE_NOOP("vorn::JumpBarControl", "Union")), frameIcon, std::nullopt, {}});
        return;
    case FlowSourceType::join:
        m_staticItems.push_back({jumpBarText(QT_TRANSLATE_NOOP("vorn::JumpBarControl", "Join")), frameIcon, std::nullopt, {}});
        return;
    case FlowSourceType::userProvidedQuery:
        m_staticItems.push_back({jumpBarText(QT_TRANSLATE_NOOP("vorn::JumpBarControl", "Custom SQL")), frameIcon, std::nullopt, {}});
        return;
    }
}

int FlowSourceJumpBarDataSource::numberOfItems() const
{
    return (m_local ? m_local->numberOfItems() : 0) + int(m_staticItems.size());
}

JumpBarItem FlowSourceJumpBarDataSource::item(int index) const
{
    const int local = m_local ? m_local->numberOfItems() : 0;
    // The mount folder's level keeps its path; only its title and icon are replaced.
    if (index == 0 && local > 0 && m_rootTitle) {
        JumpBarItem root = m_local->item(0);
        root.title = *m_rootTitle;
        root.icon.kind = JumpBarIcon::Kind::volume;
        return root;
    }
    if (index < local)
        return m_local->item(index);
    // Fixed items start where the path levels end. The constructor fills one group or the other,
    // so for a service the offset is 0. An index past the end throws.
    return m_staticItems.at(size_t(index - local));
}

// Fixed items have no siblings. For a file in the S3 folder, index 0 gives nothing and index 1
// lists what the mount folder holds.
std::vector<JumpBarItem> FlowSourceJumpBarDataSource::siblings(int index) const
{
    // A location's root lists nothing: its neighbours are the hidden folder it is mounted in.
    if (m_local && index < m_local->numberOfItems() && !(index == 0 && m_rootTitle))
        return m_local->siblings(index);
    return {};
}

// Titles are taken through item(), so the replaced root title appears here too.
QStringList FlowSourceJumpBarDataSource::titles() const
{
    QStringList all;
    for (int i = 0; i < numberOfItems(); ++i)
        all.append(item(i).title);
    return all;
}

} // namespace vorn
