#pragma once
// The application's texts in the user's language: at start-up, a translator
// for the system locale is installed from the first folder that has one
// ("vorn-trevani_<locale>.qm", e.g. vorn-trevani_de.qm or
// vorn-trevani_pt_BR.qm), and Qt's own translations of its dialogs where the
// system has them. A locale without a translation keeps the source texts.
//
// The English translation (vorn-trevani_en.qm) is installed for every
// locale, below the locale's own: it holds only the singular and plural of
// the counted texts (tr("%n stops", nullptr, n) reads "1 stop", "2 stops"),
// which the source texts alone cannot give. A text the locale's translation
// lacks reads in English with its count right.
//
// Main thread, once, after the QCoreApplication is made; the translators
// live as long as the application.

#include <QLocale>
#include <QStringList>

namespace vorn {

// The folders this application's translations are looked for in: beside
// the executable (translations/, where the build puts them) and in the
// installed share folder (../share/vorn-trevani/translations).
[[nodiscard]] QStringList translationFolders();

// Installs the translators for `locale` found in `folders`, and answers the
// files installed (the English one alone when no folder has a translation
// for the locale).
QStringList installTranslations(const QLocale& locale = QLocale::system(), const QStringList& folders = translationFolders());

} // namespace vorn
