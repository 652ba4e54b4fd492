#include "VornTrevani/Platform/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace vorn {

namespace {

// Loads `name` for `locale` from the first folder that has it, as a
// translator owned by the application; null when none has it.
QTranslator* loadTranslator(const QLocale& locale, const QString& name, const QStringList& folders)
{
    for (const QString& folder : folders) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(locale, name, QStringLiteral("_"), folder, QStringLiteral(".qm")))
            return translator;
        delete translator;
    }
    return nullptr;
}

} // namespace

QStringList translationFolders()
{
    const QDir executable(QCoreApplication::applicationDirPath());
    return {executable.filePath(QStringLiteral("translations")),
        QDir::cleanPath(executable.filePath(QStringLiteral("../share/vorn-trevani/translations")))};
}

QStringList installTranslations(const QLocale& locale, const QStringList& folders)
{
    QStringList installed;
    // Qt's own first: an application translation installed later is asked first.
    const struct {
        QString name;
        QStringList folders;
    } translations[] = {
        {QStringLiteral("qtbase"), {QLibraryInfo::path(QLibraryInfo::TranslationsPath)}},
        {QStringLiteral("vorn-trevani"), folders},
    };
    for (const auto& [name, places] : translations) {
        if (QTranslator* translator = loadTranslator(locale, name, places)) {
            QCoreApplication::installTranslator(translator);
            installed.append(translator->filePath());
        }
    }
    return installed;
}

} // namespace vorn
