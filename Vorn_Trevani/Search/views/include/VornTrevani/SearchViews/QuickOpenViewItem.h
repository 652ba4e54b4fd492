#pragma once
// One row of Open Quickly's list: an icon on the left (the file kind's icon,
// a folder, the project file's, a service's logo, or a badge for an item of
// the open project), the found name with its matched characters in bold, a
// line under it that says where the thing lives (the file's path from the
// top, "S3" first inside the S3 folder; the service and the levels of a
// table; "Frame" or "Chart" for a project item), and a narrow column on the
// right with a "Folder" badge and a short fact: a file's size, a table's
// region (Athena, BigQuery), size (ClickHouse) or host (PostgreSQL).
//
// The images are made once per process. Every row is 56 points high.
//
// OpenQuicklySearchItem is a hit in the form the panel lists.
//
// Main thread only (GUI); content() and formatSize() are pure.

#include "VornTrevani/Search/OpenQuicklyResults.h"
#include "VornTrevani/Search/SearchPanelResults.h"

#include <QPixmap>
#include <QStringList>
#include <QStyledItemDelegate>

#include <optional>

namespace vorn {

class OpenQuicklySearchItem final : public SearchableItem {
public:
    explicit OpenQuicklySearchItem(OQSearchResultItem result)
        : m_result(std::move(result))
    {
    }
    [[nodiscard]] const OQSearchResultItem& result() const noexcept { return m_result; }
    [[nodiscard]] QString identifier() const override { return m_result.usageIdentityKey(); }
    [[nodiscard]] QString searchableText() const override { return m_result.name(); }
    // The name, where it lives and the fact of the right column.
    [[nodiscard]] QString accessibleText() const override;

private:
    OQSearchResultItem m_result;
};

class QuickOpenViewItem final : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Icon {
        genericItem,
        folder,
        parquet,
        csv,
        jsonLines,
        excel,
        project,
        athena,
        bigQuery,
        clickHouse,
        motherDuck,
        postgres,
        frameBadge,
        chartBadge,
    };

    struct Content {
        Icon icon = Icon::genericItem;
        QString name;
        std::vector<SearchMatchRange> boldRanges; // in the name
        QStringList detail;                       // the location, level by level
        bool folderBadge = false;
        std::optional<QString> rightText;         // none: the column's fact is hidden
    };
    [[nodiscard]] static Content content(const OQSearchResultItem& result);

    // The right column's text for a size: kilobytes and up (kB, MB, GB, TB),
    // the next unit from 1000 on, at most one fraction digit, half up, in
    // the user's locale ("2.5 kB", "0.5 kB", "1.5 MB").
    [[nodiscard]] static QString formatSize(double bytes);
    // "Chart" for an exploration or a canvas chart, "Frame" for any other.
    [[nodiscard]] static QString itemKindText(DocumentItemType type);
    // The icon at 40 points (the badges at 34), made once.
    [[nodiscard]] static QPixmap image(Icon icon, qreal dpr = 1.0);

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace vorn
