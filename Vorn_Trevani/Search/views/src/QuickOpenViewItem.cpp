/*
 * Turns one Open Quickly hit into a painted row and into accessible text. Painting starts from the
 * model index: the hit is taken from the search results model, content() reduces its source to a
 * name, detail levels, an icon kind and optional facts for the right side, and paint() lays these
 * out. The accessible text is built from the same content(), so what is read out and what is drawn
 * agree. Pictures come from image(), whose static cache is filled through makeImage() and shared
 * by the rows.
 */
#include "VornTrevani/SearchViews/QuickOpenViewItem.h"

#include "SearchRowPainting.h"

#include "VornTrevani/ControlsViews/ServiceLogos.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Controls/SystemColors.h"
#include "VornTrevani/ControlsViews/TextWidth.h"
#include "VornTrevani/S3Folder/FileProviderManager.h"

#include <QListView>
#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QLocale>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include <cmath>

namespace vorn {

namespace {

// The row height less the inset above and below, 56 - 2 * 8, leaves exactly the 40 of iconSide, so
// a change to one of the three calls for a change to another.
constexpr int rowHeight = 56;
constexpr int iconSide = 40;
constexpr int badgeSide = 34;
constexpr int rightColumn = 75;
constexpr int inset = 8;

QString unknownText()
{
    return QuickOpenViewItem::tr("Unknown");
}

// A table's listed value; "Unknown" when the listing lacks it.
QString field(const ExternalTableSnapshot& table, const char* key)
{
    const auto found = table.data.find(QString::fromLatin1(key));
    return found == table.data.end() ? unknownText() : found->second;
}

// The desktop's icon of a file kind by its extension, or none.
QIcon desktopIcon(const QString& extension)
{
    // The file name is made up: MatchExtension judges by the name alone, so no such file has to
    // exist.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("file.") + extension, QMimeDatabase::MatchExtension);
    if (!type.isValid())
        return {};
    // A theme may lack the icon of the exact type, so the type's broader icon is tried next. That
    // one can be null too, and themedOr() then takes its fallback.
    QIcon icon = QIcon::fromTheme(type.iconName());
    return icon.isNull() ? QIcon::fromTheme(type.genericIconName()) : icon;
}

// A page with the kind's short name on it, where the desktop has no icon.
QPixmap labelledPage(const QString& label, const QColor& color, qreal dpr)
{
    QPixmap page = symbolPixmap(QStringLiteral("doc"), QSize(iconSide, iconSide), QColor(140, 140, 146), dpr);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = QApplication::font();
    // A label of more than three letters gets smaller type to fit the band: "JSONL" is set at 7
    // pixels, "CSV" and "PQ" at 9.
    font.setPixelSize(label.size() > 3 ? 7 : 9);
    font.setBold(true);
    painter.setFont(font);
    // Given as shares of the icon's side: at 40 the band starts 8 across and 22.4 down, and is 24
    // wide and 8.8 high.
    const QRectF band(iconSide * 0.2, iconSide * 0.56, iconSide * 0.6, iconSide * 0.22);
    QPainterPath path;
    path.addRoundedRect(band, 2, 2);
    painter.fillPath(path, color);
    painter.setPen(Qt::white);
    painter.drawText(band, Qt::AlignCenter, label);
    return page;
}

// A badge's transparent square, to draw on.
QPixmap clearBadge(qreal dpr)
{
    // Sized in device pixels but drawn on in logical ones: at a ratio of 2 the pixmap has 68 by 68
    // pixels, while a painter works in 34 by 34. The fill is needed because a new pixmap's
    // contents are undefined.
    QPixmap badge(QSize(badgeSide, badgeSide) * dpr);
    badge.setDevicePixelRatio(dpr);
    badge.fill(Qt::transparent);
    return badge;
}

// The fallback is used when the theme has no such icon or the icon yields no pixmap. It is passed
// ready-made, so it has been drawn even where the theme's icon wins; image() limits that cost to
// once per kind and scale.
QPixmap themedOr(const QIcon& icon, const QPixmap& fallback, qreal dpr)
{
    if (icon.isNull())
        return fallback;
    QPixmap pixmap = icon.pixmap(QSize(iconSide, iconSide), dpr);
    return pixmap.isNull() ? fallback : pixmap;
}

// Makes the picture afresh on each call, so rows go through image() instead. Files, folders and
// projects prefer the desktop's icon, databases use their logo, and the two badges are drawn here.
QPixmap makeImage(QuickOpenViewItem::Icon icon, qreal dpr)
{
    using Icon = QuickOpenViewItem::Icon;
    // Made before the switch because several kinds fall back on it when their logo or themed icon
    // is missing.
    const QPixmap generic = themedOr(QIcon::fromTheme(QStringLiteral("text-x-generic")),
        symbolPixmap(QStringLiteral("doc"), QSize(iconSide, iconSide), QColor(140, 140, 146), dpr), dpr);
    switch (icon) {
    case Icon::genericItem: return generic;
    case Icon::folder:
        return themedOr(QIcon::fromTheme(QStringLiteral("folder")),
            symbolPixmap(QStringLiteral("folder.fill"), QSize(iconSide, iconSide), QColor(90, 160, 230), dpr), dpr);
    case Icon::parquet:
        return themedOr(desktopIcon(QStringLiteral("parquet")), labelledPage(QStringLiteral("PQ"), QColor(80, 90, 200), dpr), dpr);
    case Icon::csv:
        return themedOr(desktopIcon(QStringLiteral("csv")), labelledPage(QStringLiteral("CSV"), QColor(40, 150, 90), dpr), dpr);
    case Icon::jsonLines:
        return themedOr(desktopIcon(QStringLiteral("jsonl")), labelledPage(QStringLiteral("JSONL"), QColor(200, 120, 30), dpr), dpr);
    case Icon::excel: {
        // Excel has three steps: the desktop's icon, then the logo, then the plain page.
        const QPixmap logo = serviceLogo(QStringLiteral("Excel"), iconSide, 5, dpr);
        return themedOr(desktopIcon(QStringLiteral("xlsx")), logo.isNull() ? generic : logo, dpr);
    }
    case Icon::project:
        // fromTheme() returns its second argument when the theme lacks the name, so the window
        // icon is tried before the plain page.
        return themedOr(QIcon::fromTheme(QStringLiteral("application-x-vorn-trevani-vornproj"), QApplication::windowIcon()),
            generic, dpr);
    case Icon::athena:
    case Icon::bigQuery:
    case Icon::clickHouse:
    case Icon::motherDuck:
    case Icon::postgres: {
        // Names for the logo lookup, not for display; their letter case differs from the titles in
        // content().
        const QString name = icon == Icon::athena ? QStringLiteral("Athena")
            : icon == Icon::bigQuery             ? QStringLiteral("BigQuery")
            : icon == Icon::clickHouse           ? QStringLiteral("clickhouse")
            : icon == Icon::motherDuck           ? QStringLiteral("motherduck")
                                                 : QStringLiteral("postgres");
        const QPixmap logo = serviceLogo(name, iconSide, 5, dpr);
        return logo.isNull() ? generic : logo;
    }
    case Icon::frameBadge: {
        // The project's frames' mark: a purple square with a white "D".
        QPixmap badge = clearBadge(dpr);
        QPainter painter(&badge);
        painter.setRenderHint(QPainter::Antialiasing);
        // Laid out on a grid of 16 across the badge: at 34 the square starts 4.25 in, is 25.5 wide
        // and has corners of about 5.3.
        const QRectF square(badgeSide * 2.0 / 16, badgeSide * 2.0 / 16, badgeSide * 12.0 / 16, badgeSide * 12.0 / 16);
        QPainterPath path;
        path.addRoundedRect(square, badgeSide * 2.5 / 16, badgeSide * 2.5 / 16);
        painter.fillPath(path, paintColor(systemColors::purple));
        QFont letter = QApplication::font();
        letter.setPixelSize(int(badgeSide * 0.5));
        letter.setBold(true);
        painter.setFont(letter);
        painter.setPen(Qt::white);
        painter.drawText(square, Qt::AlignCenter, QStringLiteral("D"));
        return badge;
    }
    case Icon::chartBadge: {
        QPixmap badge = clearBadge(dpr);
        QPainter painter(&badge);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, badgeSide, badgeSide), 5, 5);
        painter.fillPath(path, Qt::white);
        const qreal glyph = 19;
        // Centred: (34 - 19) / 2 leaves 7.5 on each side of the glyph.
        drawSymbol(painter, QStringLiteral("chart.xyaxis.line"),
            QRectF((badgeSide - glyph) / 2, (badgeSide - glyph) / 2, glyph, glyph), QColor(0, 122, 255));
        return badge;
    }
    }
    return generic;
}

// Null when the index belongs to another kind of model, the row has no result or the item is of
// another type. The pointer is borrowed from the result's shared item, so it must not outlive that
// item.
const OpenQuicklySearchItem* hitOf(const QModelIndex& index)
{
    const auto* model = qobject_cast<const SearchResultsModel*>(index.model());
    const SearchResultItem* result = model ? model->resultAt(index.row()) : nullptr;
    return result ? dynamic_cast<const OpenQuicklySearchItem*>(result->item.get()) : nullptr;
}

// The levels with a chevron between neighbours; elided in the middle as
// plain text where they do not fit.
void drawDetail(QPainter& painter, const QRect& rect, const QStringList& levels, const QFont& font, const QColor& color)
{
    constexpr int chevron = 12;
    const QFontMetrics metrics(font);
    int needed = 0;
    for (const QString& level : levels)
        needed += textWidth(font, level);
    // Each gap takes the chevron's 12 plus 3 on either side, so three levels need their text
    // widths plus 36. The max keeps an empty list from giving a negative width.
    needed += std::max<int>(0, int(levels.size()) - 1) * (chevron + 6);
    painter.setFont(font);
    painter.setPen(color);
    if (needed > rect.width()) {
        painter.drawText(rect, Qt::AlignVCenter | Qt::AlignLeft,
            metrics.elidedText(levels.join(QStringLiteral(" \u203A ")), Qt::ElideMiddle, rect.width()));
        return;
    }
    int x = rect.left();
    for (qsizetype i = 0; i < levels.size(); ++i) {
        if (i > 0) {
            drawSymbol(painter, QStringLiteral("chevron.compact.right"),
                QRectF(x + 3, rect.center().y() - chevron / 2.0 + 1, chevron, chevron), color);
            x += chevron + 6;
        }
        const int width = textWidth(font, levels[i]);
        painter.drawText(QRect(x, rect.top(), width, rect.height()), Qt::AlignVCenter | Qt::AlignLeft, levels[i]);
        x += width;
    }
}

} // namespace

QString OpenQuicklySearchItem::accessibleText() const
{
    const QuickOpenViewItem::Content content = QuickOpenViewItem::content(m_result);
    QStringList parts{content.name, content.detail.join(QStringLiteral(" \u203A "))};
    if (content.folderBadge)
        parts.append(QuickOpenViewItem::tr("Folder"));
    if (content.rightText)
        parts.append(*content.rightText);
    return parts.join(QStringLiteral(", "));
}

// The source is tried as local, then external, then document item, and the first one present
// settles the content. A result that is none of these has its name and bold ranges, with Content's
// defaults for the rest.
QuickOpenViewItem::Content QuickOpenViewItem::content(const OQSearchResultItem& result)
{
    Content content;
    content.name = result.name();
    content.boldRanges = writtenRanges(result.name(), result.matchResult().matchedParts);
    if (const auto* local = result.local()) {
        content.detail = FileProviderManager::s3PathBreadcrumb(QUrl::fromLocalFile(local->path));
        content.folderBadge = local->isFolder;
        // The order decides: a folder shows as a folder even if a file type is known for it, and
        // the project flag beats the type. With no flag and no type, the icon stays at Content's
        // default.
        if (local->isFolder)
            content.icon = Icon::folder;
        else if (local->isFlowFile)
            content.icon = Icon::project;
        else if (local->underlyingType) {
            switch (*local->underlyingType) {
            case UsedSource::SourceFileType::ParquetSingle: content.icon = Icon::parquet; break;
            case UsedSource::SourceFileType::CSV: content.icon = Icon::csv; break;
            case UsedSource::SourceFileType::JSONLines: content.icon = Icon::jsonLines; break;
            case UsedSource::SourceFileType::Excel: content.icon = Icon::excel; break;
            case UsedSource::SourceFileType::ParquetPartitioned:
            case UsedSource::SourceFileType::ArrowIPC: content.icon = Icon::genericItem; break;
            }
        }
        if (local->size)
            content.rightText = formatSize(*local->size);
        return content;
    }
    if (const auto* external = result.external()) {
        const ExternalTableSnapshot& table = external->externalTable;
        switch (table.accountType) {
        case AccountType::aws:
            content.icon = Icon::athena;
            content.detail = {QStringLiteral("Athena"), field(table, "catalog"), field(table, "database")};
            content.rightText = field(table, "region");
            break;
        case AccountType::google:
            content.icon = Icon::bigQuery;
            content.detail = {QStringLiteral("BigQuery"), field(table, "projectId"), field(table, "dataset")};
            content.rightText = field(table, "region");
            break;
        case AccountType::clickHouse: {
            content.icon = Icon::clickHouse;
            content.detail = {QStringLiteral("ClickHouse"), field(table, "database")};
            const auto size = table.data.find(QStringLiteral("size"));
            bool ok = false;
            // The size is listed as text. A missing or unreadable one counts as 0 and shows as "0
            // kB", not as "Unknown" like the fields read through field().
            const double bytes = size == table.data.end() ? 0 : size->second.toDouble(&ok);
            content.rightText = formatSize(ok ? bytes : 0);
            break;
        }
        case AccountType::motherDuck:
            // The listing names no region or host of a MotherDuck table.
            content.icon = Icon::motherDuck;
            content.detail = {QStringLiteral("MotherDuck"), field(table, "database")};
            break;
        case AccountType::postgres:
            content.icon = Icon::postgres;
            content.detail = {QStringLiteral("Postgres"), field(table, "database"), field(table, "schema")};
            content.rightText = field(table, "host");
            break;
        }
        return content;
    }
    if (const auto* item = result.documentItem()) {
        content.detail = {itemKindText(item->itemType)};
        content.icon = item->itemType == DocumentItemType::Frame ? Icon::frameBadge : Icon::chartBadge;
    }
    return content;
}

// Works in steps of 1000, starting at kB: 1234567 bytes become 1234.567 kB, then 1.234567 MB,
// shown as "1.2 MB". Negative input counts as 0, and 40 bytes round down to "0 kB". The decimal
// sign follows the user's locale.
QString QuickOpenViewItem::formatSize(double bytes)
{
    static const char* units[] = {"kB", "MB", "GB", "TB"};
    double value = std::max(0.0, bytes) / 1000.0;
    size_t unit = 0;
    // Stops at the last unit, so larger values stay in TB with a number of 1000 or more.
    while (value >= 1000 && unit + 1 < std::size(units)) {
        value /= 1000;
        ++unit;
    }
    // At most one fraction digit, half up.
    const double rounded = std::floor(value * 10 + 0.5) / 10;
    const QLocale locale;
    // A whole number drops its fraction: 2000 bytes give "2 kB", 2500 give "2.5 kB" in an English
    // locale.
    const bool whole = rounded == std::floor(rounded);
    return locale.toString(rounded, 'f', whole ? 0 : 1) + QLatin1Char(' ') + QString::fromLatin1(units[unit]);
}

QString QuickOpenViewItem::itemKindText(DocumentItemType type)
{
    return type == DocumentItemType::Exploration || type == DocumentItemType::CanvasChart ? tr("Chart") : tr("Frame");
}

QPixmap QuickOpenViewItem::image(Icon icon, qreal dpr)
{
    // Made once per kind and scale: configuring a row loads nothing.
    static QHash<QPair<int, int>, QPixmap> images;
    // The scale is kept in whole hundredths, so 1.25 becomes 125 and tiny floating-point
    // differences don't make a second entry.
    const QPair<int, int> key{int(icon), int(std::lround(dpr * 100))};
    auto found = images.find(key);
    if (found == images.end())
        found = images.insert(key, makeImage(icon, dpr));
    return found.value();
}

// With a viewport 500 wide and a spacing of 2 the row is 496 wide. Outside a list view the
// option's own width is used.
QSize QuickOpenViewItem::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // As wide as the list, less the view's spacing at either side.
    const auto* view = qobject_cast<const QListView*>(option.widget);
    return {view ? std::max(0, view->viewport()->width() - 2 * view->spacing()) : option.rect.width(), rowHeight};
}

// Works from the outside in: the icon takes the left, a column of 75 the right, and the text what
// remains. In a row 480 wide starting at 0, the column begins at 397 and the text at 56, which
// leaves 333 for the text after a gap of 8.
void QuickOpenViewItem::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const OpenQuicklySearchItem* hit = hitOf(index);
    if (!hit)
        return;
    const Content shown = content(hit->result());
    const bool selected = option.state & QStyle::State_Selected;
    // Matched by the restore() at the end, so pen, brush and font don't leak into the next row; a
    // return added in between would need its own.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (selected) {
        QPainterPath background;
        background.addRoundedRect(QRectF(option.rect), 4, 4);
        painter->fillPath(background, option.palette.color(QPalette::Active, QPalette::Highlight));
    }
    const QColor nameColor = selected ? QColor(Qt::white) : option.palette.color(QPalette::Active, QPalette::Text);
    const QColor secondary = option.palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::PlaceholderText);
    const QRect inner = option.rect.adjusted(inset, inset, -inset, -inset);

    // The icon, 40 wide, centred in its place.
    const QPixmap picture = image(shown.icon, painter->device()->devicePixelRatioF());
    const QSizeF pictureSize = picture.deviceIndependentSize();
    // The drawn badges are 34 wide, so they start 3 in, while a full 40 starts at the edge.
    painter->drawPixmap(QPointF(inner.left() + (iconSide - pictureSize.width()) / 2,
                            inner.center().y() - pictureSize.height() / 2 + 1),
        picture);

    // The right column: the badge over the fact, each centred.
    const QRect column(inner.right() + 1 - rightColumn, inner.top(), rightColumn, inner.height());
    QFont small = option.font;
    small.setPixelSize(10);
    const QFontMetrics smallMetrics(small);
    const int factHeight = shown.rightText ? smallMetrics.height() : 0;
    const int badgeHeight = shown.folderBadge ? smallMetrics.height() + 4 : 0;
    // The gap of 4 counts when both the badge and the fact are there; one alone is centred by
    // itself.
    const int blockHeight = factHeight + badgeHeight + (factHeight && badgeHeight ? 4 : 0);
    int y = column.center().y() - blockHeight / 2;
    if (shown.folderBadge) {
        QFont light = small;
        light.setWeight(QFont::Light);
        const QString label = tr("Folder");
        const int width = QFontMetrics(light).horizontalAdvance(label) + 24;
        const QRectF badge(column.center().x() - width / 2.0, y, width, badgeHeight);
        painter->setPen(QPen(secondary, 1));
        painter->setBrush(Qt::NoBrush);
        // Moved in by half a pixel so that the stroke, 1 wide, stays inside the badge's bounds.
        painter->drawRoundedRect(badge.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        painter->setFont(light);
        painter->drawText(badge, Qt::AlignCenter, label);
        y += badgeHeight + 4;
    }
    if (shown.rightText) {
        QFont medium = small;
        medium.setWeight(QFont::Medium);
        painter->setFont(medium);
        painter->setPen(secondary);
        // Elided with the medium font's own metrics, since that is the font drawn; long host names
        // lose their middle.
        painter->drawText(QRect(column.left(), y, column.width(), factHeight), Qt::AlignCenter,
            QFontMetrics(medium).elidedText(*shown.rightText, Qt::ElideMiddle, column.width()));
    }

    // The name over where it lives.
    const int textLeft = inner.left() + iconSide + 8;
    // Zero in a very narrow row, where the name and detail have no room, rather than a negative
    // width.
    const int textWidth = std::max(0, column.left() - 8 - textLeft);
    QFont nameFont = option.font;
    nameFont.setPixelSize(14);
    QFont detailFont = option.font;
    detailFont.setPixelSize(11);
    const int nameHeight = QFontMetrics(nameFont).height();
    const int detailHeight = QFontMetrics(detailFont).height();
    const int top = inner.center().y() - (nameHeight + detailHeight) / 2;
    drawHighlightedText(*painter, QRect(textLeft, top, textWidth, nameHeight), shown.name, shown.boldRanges, nameFont,
        nameColor, Qt::ElideMiddle);
    drawDetail(*painter, QRect(textLeft, top + nameHeight, textWidth, detailHeight), shown.detail, detailFont, secondary);
    painter->restore();
}

} // namespace vorn
