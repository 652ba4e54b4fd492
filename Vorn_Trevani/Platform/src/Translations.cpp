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
    const auto install = [&installed](QTranslator* translator) {
        if (!translator || installed.contains(translator->filePath())) {
            delete translator;
            return;
        }
        QCoreApplication::installTranslator(translator);
        installed.append(translator->filePath());
    };
    // A translator installed later is asked first: the locale's translation,
    // then the English singular and plural of the counted texts (what every
    // text the locale's translation lacks reads in), then Qt's own.
    install(loadTranslator(locale, QStringLiteral("qtbase"), {QLibraryInfo::path(QLibraryInfo::TranslationsPath)}));
    install(loadTranslator(QLocale(QLocale::English), QStringLiteral("vorn-trevani"), folders));
    install(loadTranslator(locale, QStringLiteral("vorn-trevani"), folders));
    return installed;
}

} // namespace vorn
