/*
 * Draws the rows of a column search: a type badge, the column's name with the match in bold, its
 * type below and the frame's name at the right. content() turns a column and the search term into
 * the texts and bold range, and paint() lays them out, taking the column from the
 * SearchResultsModel behind the index. The term comes from a callback asked at each paint, so the
 * bold part follows what is being searched without the delegate being told.
 */
#include "VornTrevani/SearchViews/GoToColumnCollectionViewItem.h"

#include "SearchRowPainting.h"

#include "VornTrevani/ControlsViews/ColumnTypeBadge.h"
#include "VornTrevani/ControlsViews/TextWidth.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>

namespace vorn {

namespace {

// Null when the index belongs to another kind of model, the row has no result, or the result holds
// another kind of item. Callers must test for it.
const ColumnSearchItemAdapter* columnItem(const QModelIndex& index)
{
    const auto* model = qobject_cast<const SearchResultsModel*>(index.model());
    const SearchResultItem* result = model ? model->resultAt(index.row()) : nullptr;
    return result ? dynamic_cast<const ColumnSearchItemAdapter*>(result->item.get()) : nullptr;
}

} // namespace

QVariantMap ColumnSearchItemAdapter::metadata() const
{
    return {{QStringLiteral("type"), QString::fromStdString(m_column.column.type.stringTypeRepresentation())}};
}

// Uses the same display name for the type as the row's subtitle, whereas metadata() gives the
// type's string representation.
QString ColumnSearchItemAdapter::accessibleText() const
{
    return GoToColumnCollectionViewItem::tr("%1, %2, in %3")
        .arg(identifier(), QString::fromStdString(typeDisplayName(m_column.column.type, m_column.column.originalTypeName)), m_column.frameName);
}

// Marks the first match only, ignoring case: "price" in "TotalPrice" gives position 5 and length
// 5. With an empty term or no match, boldRange stays unset.
GoToColumnCollectionViewItem::Content GoToColumnCollectionViewItem::content(const FrameColumn& column, const QString& searchTerm)
{
    Content content;
    content.name = QString::fromStdString(column.column.name);
    content.subtitle = QString::fromStdString(typeDisplayName(column.column.type, column.column.originalTypeName));
    content.symbol = explorationColumnTypeSymbol(column.column.type.id);
    content.rightText = column.frameName;
    if (!searchTerm.isEmpty()) {
        // Lower-cased forms compared; their positions are the name's only
        // while lower-casing keeps every length.
        const QString name = content.name.toLower();
        // A name whose lower-case form has another length is still shown, just without bold, since
        // the position found could point at the wrong letters.
        if (name.size() == content.name.size())
            if (const qsizetype at = name.indexOf(searchTerm.toLower()); at >= 0)
                content.boldRange = SearchMatchRange{at, searchTerm.toLower().size()};
    }
    return content;
}

GoToColumnCollectionViewItem::GoToColumnCollectionViewItem(std::function<QString()> searchTerm, QObject* parent)
    : GoToColumnCollectionViewItem(std::move(searchTerm), parent, Configuration())
{
}

// `searchTerm` may be empty; paint() then treats the term as empty. If set, it must stay callable
// as long as the delegate is used.
GoToColumnCollectionViewItem::GoToColumnCollectionViewItem(std::function<QString()> searchTerm, QObject* parent,
    Configuration configuration)
    : QStyledItemDelegate(parent)
    , m_searchTerm(std::move(searchTerm))
    , m_configuration(configuration)
{
}

// The height is the padding plus the taller of the icon and the two text lines: font sizes 13 and
// 11 give 13 + 11 + 8 = 32, which wins over an icon of 28. It does not depend on the row, as the
// panel's list with its uniform item sizes requires.
QSize GoToColumnCollectionViewItem::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const int width = view ? view->viewport()->width() - 2 : option.rect.width();
    const int height = m_configuration.padding.top() + m_configuration.padding.bottom()
        + std::max(m_configuration.iconSize.height(), m_configuration.nameFontSize + m_configuration.subtitleFontSize + 8);
    return {std::max(0, width), height};
}

// Places the badge from the left and the frame's name from the right, then gives the name and type
// what remains between `x` and `right`.
void GoToColumnCollectionViewItem::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ColumnSearchItemAdapter* item = columnItem(index);
    const bool selected = option.state & QStyle::State_Selected;
    const Configuration& c = m_configuration;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (selected) {
        QPainterPath background;
        background.addRoundedRect(QRectF(option.rect), c.cornerRadius, c.cornerRadius);
        painter->fillPath(background, option.palette.color(QPalette::Active, QPalette::Highlight));
    }
    // Reads the Active colours whatever the view's state, because the list does not take the focus
    // while the user types. On a selected row the secondary texts take the highlighted colour too,
    // to stay readable.
    const QColor label = option.palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text);
    const QColor secondary = selected ? label : option.palette.color(QPalette::Active, QPalette::PlaceholderText);
    const QRect inner = option.rect.marginsRemoved(c.padding);
    // A row without a column shows its selection background at most. The painter must be restored
    // on this way out as well.
    if (!item) {
        painter->restore();
        return;
    }
    const Content shown = content(item->column(), m_searchTerm ? m_searchTerm() : QString());
    int x = inner.left();
    if (c.showTypeIcon) {
        const QRect square(x, inner.center().y() - c.iconSize.height() / 2, c.iconSize.width(), c.iconSize.height());
        // The columns list's badge at the row's size: the symbol 60 % of it.
        drawColumnTypeBadge(*painter, QRectF(square), c.iconCornerRadius,
            std::min(c.iconSize.width(), c.iconSize.height()) * 0.6, shown.symbol);
        // QRect::right() is the last pixel inside, hence the + 1: an icon 28 wide at x = 10 ends
        // at 37, and with a spacing of 8 the text starts at 46.
        x = square.right() + 1 + c.spacing;
    }
    // The frame's name at the trailing edge, at most a third of the row.
    int right = inner.right() + 1;
    QFont rightFont = option.font;
    rightFont.setPixelSize(c.rightTextFontSize);
    if (c.showRightText) {
        const QFontMetrics metrics(rightFont);
        // In a row 450 wide inside its padding, the frame's name gets 150 at most and is shortened
        // in the middle, so its beginning and end stay readable.
        const int width = std::min(textWidth(rightFont, shown.rightText), inner.width() / 3);
        const QRect area(right - c.rightTextPadding - width, inner.top(), width, inner.height());
        painter->setFont(rightFont);
        painter->setPen(secondary);
        painter->drawText(area, Qt::AlignVCenter | Qt::AlignRight, metrics.elidedText(shown.rightText, Qt::ElideMiddle, width));
        // Moves the limit for the name and subtitle to the left of the frame's name, so the texts
        // cannot overlap.
        right = area.left() - c.spacing;
    }
    // The badge column holds no badge: it takes no room.
    QFont nameFont = option.font;
    nameFont.setPixelSize(c.nameFontSize);
    QFont subtitleFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    subtitleFont.setPixelSize(c.subtitleFontSize);
    const int nameHeight = QFontMetrics(nameFont).height();
    const int subtitleHeight = QFontMetrics(subtitleFont).height();
    // Centres both lines as one block with a gap of 2: heights of 16 and 14 make 32, so the name
    // starts 16 above the middle.
    const int top = inner.center().y() - (nameHeight + 2 + subtitleHeight) / 2;
    // Zero when the badge and frame name leave no room. From here on this name hides the
    // textWidth() function used above.
    const int textWidth = std::max(0, right - x);
    std::vector<SearchMatchRange> bold;
    if (shown.boldRange)
        bold.push_back(*shown.boldRange);
    drawHighlightedText(*painter, QRect(x, top, textWidth, nameHeight), shown.name, bold, nameFont, label, Qt::ElideRight);
    painter->setFont(subtitleFont);
    painter->setPen(secondary);
    painter->drawText(QRect(x, top + nameHeight + 2, textWidth, subtitleHeight), Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetrics(subtitleFont).elidedText(shown.subtitle, Qt::ElideRight, textWidth));
    painter->restore();
}

} // namespace vorn
