// The desktop integration shipped with the application names the same
// project type and link schemes that the application handles.

#include "VornTrevani/Document/OpenableFileTypes.h"
#include "VornTrevani/Shell/IncomingLinks.h"

#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Reads a shipped file as UTF-8 from the directory in VORN_DESKTOP_FILES. A file that can't be
// opened fails the test but does not stop it, and the caller goes on with empty text.
QString read(const QString& name)
{
    QFile file(QStringLiteral(VORN_DESKTOP_FILES "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The value of `key` in the desktop entry's main group.
QString entryValue(const QString& entry, const QString& key)
{
    // The first match wins and group headers are not looked at, so the main group has to come
    // first. For "Exec", the line "Exec=vorn-trevani %U" gives "vorn-trevani %U".
    for (const QString& line : entry.split(u'\n'))
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    return {};
}

} // namespace

TEST(DesktopEntry, OpensProjectsAndTheApplicationsLinksAndHandsThemAllToOneLaunch)
{
    const QString entry = read(QStringLiteral("vorn-trevani.desktop"));
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_EQ(entryValue(entry, "Exec"), QStringLiteral("vorn-trevani %U")) << "links and files, several per launch";
    EXPECT_EQ(entryValue(entry, "Icon"), QStringLiteral("vorn-trevani"));
    // The list may end in a semicolon, and the empty piece after it is dropped.
    const QStringList types = entryValue(entry, "MimeType").split(u';', Qt::SkipEmptyParts);
    EXPECT_TRUE(types.contains(fileTypes::vornProject));
    EXPECT_TRUE(types.contains(QStringLiteral("x-scheme-handler/") + QLatin1String(IncomingLinks::scheme)));
    EXPECT_FALSE(types.contains(QStringLiteral("x-scheme-handler/s3"))) << "s3:// links go to the S3 folder's tray agent";
}

TEST(DesktopEntry, TheProjectTypeIsDeclaredByItsExtensionWhateverItsCase)
{
    QXmlStreamReader xml(read(QStringLiteral("vorn-trevani-mime.xml")));
    QString declared;
    QStringList globs;
    // Starts as true, so a file without any glob fails the last check.
    bool caseSensitive = true;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"mime-type")
            declared = xml.attributes().value("type").toString();
        if (xml.name() == u"glob") {
            globs.append(xml.attributes().value("pattern").toString());
            // A glob without the attribute also counts as case-sensitive, since its empty value is
            // not "false".
            caseSensitive = xml.attributes().value("case-sensitive") != u"false";
        }
    }
    // The loop ends on a parse error too, so a broken file has to be told apart from one read to
    // its end.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(declared, fileTypes::vornProject);
    EXPECT_EQ(globs, QStringList{"*.vornproj"});
    EXPECT_FALSE(caseSensitive) << "Report.VORNPROJ is a project too";
}
