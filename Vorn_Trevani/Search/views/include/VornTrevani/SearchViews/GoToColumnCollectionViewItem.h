#pragma once
// The row of the column search panels (Go to Column): one column of one
// frame — the column's type badge, drawn as the exploration's columns list
// draws it (explorationColumnTypeSymbol, drawColumnTypeBadge), the column's
// name with the first occurrence of the search term in bold (letter case
// aside), the column's type by its display name (the one name the
// application gives a type everywhere) under it in a small monospaced
// font, an empty badge column, and the frame's name at the right edge. A selected row takes the selection
// colour, its texts the selected text colour.
//
// The sizes and fonts come from a Configuration whose defaults are what the
// panels use (points read as logical pixels).
//
// ColumnSearchItemAdapter is a column in the form the panel lists
// (identifier and text: the column's name; metadata "type").
//
// Main thread only (GUI); the content is pure.

#include "VornTrevani/Controls/ColumnTypeSymbol.h"
#include "VornTrevani/Search/ColumnSearch.h"
#include "VornTrevani/Search/SearchPanelResults.h"

#include <QMargins>
#include <QSize>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

namespace vorn {

class ColumnSearchItemAdapter final : public SearchableItem {
public:
    explicit ColumnSearchItemAdapter(FrameColumn column)
        : m_column(std::move(column))
    {
    }
    [[nodiscard]] const FrameColumn& column() const noexcept { return m_column; }
    [[nodiscard]] QString identifier() const override { return QString::fromStdString(m_column.column.name); }
    [[nodiscard]] QString searchableText() const override { return identifier(); }
    [[nodiscard]] QVariantMap metadata() const override;
    // "amount, DECIMAL(10,2), in orders".
    [[nodiscard]] QString accessibleText() const override;

private:
    FrameColumn m_column;
};

class GoToColumnCollectionViewItem final : public QStyledItemDelegate {
    Q_OBJECT

public:
    struct Configuration {
        int spacing = 12; // between the parts of the row
        QMargins padding{12, 8, 12, 8};
        QSize iconSize{32, 32};
        qreal iconCornerRadius = 6;
        int nameFontSize = 14;
        int subtitleFontSize = 9; // monospaced
        int badgeMaxWidth = 80;
        qreal cornerRadius = 6; // the row's own corners
        bool showBadges = true;
        bool showTypeIcon = true;
        int rightTextFontSize = 10;
        int rightTextPadding = 8;
        bool showRightText = true;
    };

    // What a row shows of a column for a search term.
    struct Content {
        QString name;
        std::optional<SearchMatchRange> boldRange; // in the name
        QString subtitle;                          // the type's display name
        ColumnTypeSymbol symbol;
        QString rightText; // the frame's name
    };
    [[nodiscard]] static Content content(const FrameColumn& column, const QString& searchTerm);

    // `searchTerm` gives the panel's current text at each drawing.
    explicit GoToColumnCollectionViewItem(std::function<QString()> searchTerm, QObject* parent = nullptr);
    GoToColumnCollectionViewItem(std::function<QString()> searchTerm, QObject* parent, Configuration configuration);

    [[nodiscard]] const Configuration& configuration() const noexcept { return m_configuration; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::function<QString()> m_searchTerm;
    Configuration m_configuration;
};

} // namespace vorn
