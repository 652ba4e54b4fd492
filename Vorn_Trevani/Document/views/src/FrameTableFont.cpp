/*
 * Turns a frame's font settings into the QFont its table is drawn with, or into none when the
 * named family is missing.
 */
#include "VornTrevani/DocumentViews/FrameTableFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

namespace vorn {

bool isFontFamilyInstalled(const QString& family)
{
    // QFontDatabase::hasFamily resolves fontconfig's aliases first, so it
    // answers yes for a family that is only substituted.
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

QString monospacedFamilyName()
{
    // QFontInfo reports the family the platform really matched, which can differ from the one the
    // QFont asks for.
    return QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
}

std::optional<QFont> frameTableFont(const DataFrameSettings& settings)
{
    // Pixels at 96 dpi to points: 16 becomes 12.
    const double pointSize = settings.fontSize * 0.75;
    QFont font;
    switch (settings.font) {
    case FontType::mono: font = QFontDatabase::systemFont(QFontDatabase::FixedFont); break;
    case FontType::system: font = QApplication::font(); break;
    case FontType::timesNewRoman:
    case FontType::calibri: {
        const QString family = settings.font == FontType::calibri ? QStringLiteral("Calibri") : QStringLiteral("Times New Roman");
        if (!isFontFamilyInstalled(family))
            return std::nullopt;
        font = QFont(family);
        break;
    }
    }
    // Qt rejects point sizes of zero or less; such a setting leaves the chosen font at its own
    // size.
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    return font;
}

} // namespace vorn
