/*
 * Shows one data frame's dictionary as a page: a header, a label for generation problems, the
 * dataset's description, and a table of columns whose cells a delegate paints, measures and edits.
 * DictionaryPage holds the data; the view writes the dataset's text to it and shows it again on
 * its signals. Generation is optional: makeGeneration leaves m_generation unset when the document
 * has no description model, and the button and menu test for that. The build methods have to run
 * before wireEditing, makeGeneration and the show methods, which use the widgets they create.
 */
#include "VornTrevani/DictionaryViews/DictionaryPageView.h"

#include "VornTrevani/ControlsViews/ScrollViews.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/ControlsViews/SystemQColors.h"
#include "VornTrevani/ControlsViews/TextWidth.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Dictionary/DictionaryPage.h"
#include "VornTrevani/DictionaryDiscovery/DescriptionGenerationController.h"
#include "VornTrevani/DictionaryDiscovery/DocumentDescriptionModel.h"
#include "VornTrevani/Intelligence/IntelligenceProvider.h"
#include "VornTrevani/IntelligenceViews/IntelligenceConsentSheet.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/FrameController.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

namespace {

// The columns' widths: what a new table gives each, and the least a user
// may narrow it to.
struct ColumnWidths {
    int width;
    int minimum;
};
// Indexed by the model's column numbers, so an entry has to stand at its column's position. A
// column added without an entry would get zeros, that is, no width and no minimum.
constexpr ColumnWidths columnWidths[DictionaryColumnModel::ColumnCount] = {{140, 80}, {80, 50}, {300, 120}, {80, 60}};

// A row: 28 px, or as tall as its description wraps to plus 8.
constexpr int rowHeight = 28;

QColor statusColor(DictionaryColumnStatus status)
{
    switch (status) {
    case DictionaryColumnStatus::fresh: return paintColor(systemColors::blue);
    case DictionaryColumnStatus::stale: return paintColor(systemColors::orange);
    case DictionaryColumnStatus::upToDate: break;
    }
    // Green serves upToDate and also a number outside the enum, which the compiler can't rule out
    // because paintChip casts the status from an int.
    return paintColor(systemColors::green);
}

QColor withAlpha(QColor color, float alpha)
{
    // This replaces the colour's alpha and does not multiply it: a colour at 0.5 passed with 0.3
    // comes out at 0.3.
    color.setAlphaF(alpha);
    return color;
}

// The cells of the columns table: the name in 13 px medium, the type in 12 px
// secondary text, the description in 12 px wrapped by words with the
// placeholder while it has no text and who wrote it as a small icon at its
// top trailing corner (a person, or the model's sparkles, its tool tip saying
// so), the state as a small coloured chip. A selected row is one rounded
// band in the accent colour; its cells keep their own text colours.
class DictionaryRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Painting, row measuring, the editor's geometry and the tool tip's hit area share this size,
    // so that text, editor and icon keep clear of each other when it changes.
    static constexpr int sourceIconSide = 10;

    // Where the author's icon sits in a description cell.
    [[nodiscard]] static QRect sourceIconRect(const QRect& cell)
    {
        // QRect::right() is the last pixel inside the cell, not the one after it. In a cell 300 px
        // wide starting at 0 it is 299, so the icon starts at 287 and covers pixels 287 to 296.
        return {cell.right() - 2 - sourceIconSide, cell.top() + 6, sourceIconSide, sourceIconSide};
    }

    // One font for drawing, measuring and editing a description. If one of them used another size,
    // the text would wrap at other places than the row's height was measured for.
    [[nodiscard]] static QFont descriptionFont(const QFont& base)
    {
        QFont font = base;
        font.setPixelSize(12);
        return font;
    }

    // The chip of a state: its label 6 px in from the sides, 2 px from top and bottom.
    [[nodiscard]] static QRect chipRect(const QRect& cell, const QString& text, const QFont& font)
    {
        // A text 30 px wide in a font 12 px high gives a chip of 42 by 16 px. paintChip takes the
        // same padding off again to place the text, so the two have to change together.
        return {cell.left() + 4, cell.top() + 4, textWidth(font, text) + 12, QFontMetrics(font).height() + 4};
    }

    [[nodiscard]] static QFont chipFont(const QFont& base)
    {
        QFont font = base;
        font.setPixelSize(10);
        font.setWeight(QFont::DemiBold);
        return font;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Drawing works on a copy, as the rect is shrunk and the state changed on the way;
        // paintSelection gets the untouched option because the band needs the cell's whole rect.
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        if (cell.state & QStyle::State_Selected) {
            // The band marks the row (also the current one): no cell box on it.
            paintSelection(*painter, option);
            cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        }
        switch (index.column()) {
        case DictionaryColumnModel::DescriptionColumn: paintDescription(*painter, cell, index); return;
        case DictionaryColumnModel::StatusColumn: paintChip(*painter, cell, index); return;
        default: break;
        }
        // A label's text 6 px below the cell's top.
        cell.rect.adjust(1, 6, -1, 0);
        // The widget's own style draws the cell, so the option has to carry the view as its
        // widget, as the options a QTableView passes do.
        cell.widget->style()->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
    }

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // From the base hint the width alone is used; the height is worked out here for each
        // column, with rowHeight as the least.
        QSize hint = QStyledItemDelegate::sizeHint(option, index);
        if (index.column() == DictionaryColumnModel::StatusColumn) {
            const QFont font = chipFont(option.font);
            const QRect chip = chipRect({}, index.data().toString(), font);
            // The chip starts 4 px into the cell, and the 8 leaves the same 4 px after it: a chip
            // 42 px wide asks for 50.
            return {std::max(hint.width(), chip.width() + 8), rowHeight};
        }
        if (index.column() != DictionaryColumnModel::DescriptionColumn)
            return {hint.width(), rowHeight};
        // While it is edited, the text as typed.
        const QString text = m_typed.index == index ? m_typed.text : index.data().toString();
        if (text.isEmpty())
            return {hint.width(), rowHeight};
        const auto* view = qobject_cast<const QTableView*>(option.widget);
        // At the default 300 px this gives 300 - 8 - 10 - 4 = 278 px. The icon's room is taken off
        // even when the cell has no author, so a row keeps its height when an icon appears or
        // goes.
        const int width = (view ? view->columnWidth(DictionaryColumnModel::DescriptionColumn) : 300) - 8 - sourceIconSide - 4;
        // The huge height leaves the width as the one limit on the wrapping, and the width is kept
        // at 1 px or more in a very narrow column. A text 15 px high gives 23 and the row stays at
        // 28; one of 45 px gives a row of 53.
        const QRect used = QFontMetrics(descriptionFont(option.font))
                               .boundingRect(QRect(0, 0, std::max(1, width), 1 << 20), Qt::TextWordWrap, text);
        return {hint.width(), std::max(rowHeight, used.height() + 8)};
    }

    // A description is edited as it is shown: wrapped by words over as many
    // lines as it takes, its row growing as the user types. Return ends the
    // edit (Alt+Return starts a new line), Escape drops it.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The other columns get the base class's editor, and the overrides below hand such editors
        // back to the base class too.
        if (index.column() != DictionaryColumnModel::DescriptionColumn)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* editor = new QPlainTextEdit(parent);
        editor->setObjectName(QStringLiteral("DescriptionEditor"));
        editor->setFrameShape(QFrame::NoFrame);
        editor->setFont(descriptionFont(option.font));
        // A word longer than the line is broken anywhere, as with both scroll bars off there would
        // be no bar to reach its end.
        editor->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editor->setTabChangesFocus(true);
        // The inset comes from updateEditorGeometry; a document margin on top of it would shift
        // the text as editing starts.
        editor->document()->setDocumentMargin(0);
        editor->setPlaceholderText(DictionaryPageView::tr("Add description\u2026"));
        editor->setAccessibleName(DictionaryPageView::tr("Column description"));
        // The handler runs long after this call, and rows may have moved by then. A persistent
        // index follows its cell, where a plain QModelIndex would go stale.
        const QPersistentModelIndex edited(index);
        connect(editor, &QPlainTextEdit::textChanged, this, [this, editor, edited] {
            // The text is kept before the signal goes out, because the view answers
            // sizeHintChanged by asking sizeHint, which reads m_typed. The const_cast is needed as
            // createEditor is const and the signal is not.
            m_typed = {edited, editor->toPlainText()};
            emit const_cast<DictionaryRowDelegate*>(this)->sizeHintChanged(edited);
        });
        // Once the editor is gone the row is measured by the model's text again. Without this, a
        // text dropped with Escape would go on setting the row's height.
        connect(editor, &QObject::destroyed, this, [this] { m_typed = {}; });
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* text = qobject_cast<QPlainTextEdit*>(editor)) {
            // The view can call this again while the editor is open, when the cell's data changes.
            // Setting an equal text would throw the cursor back to the start and clear the undo
            // history, so it is skipped.
            if (text->toPlainText() != index.data(Qt::EditRole).toString())
                text->setPlainText(index.data(Qt::EditRole).toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* text = qobject_cast<QPlainTextEdit*>(editor)) {
            model->setData(index, text->toPlainText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() != DictionaryColumnModel::DescriptionColumn) {
            QStyledItemDelegate::updateEditorGeometry(editor, option, index);
            return;
        }
        // The editor lies over the text and leaves the author's icon in view: in a cell of 300 by
        // 40 px it is 282 px wide and 32 px high, with 14 px free at the trailing side.
        editor->setGeometry(option.rect.adjusted(4, 4, -(sourceIconSide + 4), -4));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* text = qobject_cast<QPlainTextEdit*>(watched);
        if (text && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // The view installs the delegate as an event filter on its editors, so this sees a key
            // before the text edit does. The base class leaves Return to multi-line editors, which
            // is why it is handled here.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::AltModifier)) {
                // The commit has to come before the close, which would otherwise discard the text.
                // Returning true then swallows the key, so no line break is typed.
                emit commitData(text);
                emit closeEditor(text, QAbstractItemDelegate::NoHint);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override
    {
        // The role is invalid for a description with no author to show; paintDescription tests the
        // same value, so a tool tip appears just where an icon is drawn. The hit area is the icon
        // grown by 2 px on each side, 14 by 14 px.
        const QVariant source = index.data(DictionaryColumnModel::SourceRole);
        if (event->type() == QEvent::ToolTip && index.column() == DictionaryColumnModel::DescriptionColumn
            && source.isValid() && sourceIconRect(option.rect).adjusted(-2, -2, 2, 2).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), DictionaryPageView::authorText(DescriptionSource(source.toInt())), view);
            return true;
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // Both paint and the base sizeHint come through here, so the fonts set below count for the
        // measured width as well as for the drawing.
        QStyledItemDelegate::initStyleOption(option, index);
        switch (index.column()) {
        case DictionaryColumnModel::NameColumn:
            option->font.setPixelSize(13);
            option->font.setWeight(QFont::Medium);
            break;
        case DictionaryColumnModel::TypeColumn:
            option->font.setPixelSize(12);
            option->palette.setColor(QPalette::Text, option->palette.color(QPalette::PlaceholderText));
            break;
        case DictionaryColumnModel::DescriptionColumn:
            option->font = descriptionFont(option->font);
            option->features |= QStyleOptionViewItem::WrapText;
            break;
        default:
            break;
        }
        option->displayAlignment = Qt::AlignLeft | Qt::AlignTop;
    }

private:
    // The row's band, this cell's part of it: the row inset 4 px from the
    // sides and 1 px from top and bottom, its corners rounded by 6 px.
    static void paintSelection(QPainter& painter, const QStyleOptionViewItem& option)
    {
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        // Each cell draws the band of the entire row, clipped to its own rect, so the pieces join
        // into one shape and the rounded corners show at the row's ends alone. In a viewport 600
        // px wide the band runs from 4 to 596, and a cell from 140 to 220 shows a straight piece
        // of it.
        const QRect row(0, option.rect.top(), view ? view->viewport()->width() : option.rect.right(), option.rect.height());
        // The accent needs both an active window and the focus in the table; otherwise the band
        // turns to the palette's muted Mid colour.
        const bool emphasized = (option.state & QStyle::State_Active) && view && view->hasFocus();
        // The accent of the application's palette: the table's own highlight
        // is clear, so that the style draws no solid row under the band.
        const QColor fill = emphasized ? withAlpha(QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight), 0.14f)
                                       : withAlpha(option.palette.color(QPalette::Mid), 0.35f);
        painter.save();
        painter.setClipRect(option.rect);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(row).adjusted(4, 1, -4, -1), 6, 6);
        painter.restore();
    }

    static void paintDescription(QPainter& painter, QStyleOptionViewItem& cell, const QModelIndex& index)
    {
        const QVariant source = index.data(DictionaryColumnModel::SourceRole);
        // The icon is placed by the rect as it was before the shrinking below. helpEvent works
        // from the same full cell, so the tool tip's area matches the icon drawn.
        const QRect whole = cell.rect;
        // The text 4 px in from the top and bottom, 2 px short of the icon.
        cell.rect.adjust(1, 4, source.isValid() ? -(sourceIconSide + 4) : 0, -4);
        // The placeholder goes into this copy of the option and never into the model, so an empty
        // description stays empty for sizing, editing and copying.
        if (cell.text.isEmpty()) {
            cell.text = DictionaryPageView::tr("Add description\u2026");
            cell.palette.setColor(QPalette::Text, cell.palette.color(QPalette::PlaceholderText));
        }
        cell.widget->style()->drawControl(QStyle::CE_ItemViewItem, &cell, &painter, cell.widget);
        if (source.isValid()) {
            const bool byModel = DescriptionSource(source.toInt()) == DescriptionSource::llm;
            QColor tertiary = cell.palette.color(QPalette::PlaceholderText);
            // Here the alpha is scaled, not replaced: a placeholder colour at 0.5 gives an icon at
            // 0.4, fainter than the text beside it.
            tertiary.setAlphaF(tertiary.alphaF() * 0.8f);
            drawSymbol(painter, byModel ? QStringLiteral("sparkles") : QStringLiteral("person.fill"), sourceIconRect(whole),
                tertiary);
        }
    }

    // The state's text in its colour, on that colour at 10 % with a 1 px
    // border at 30 % and corners rounded by 4 px.
    static void paintChip(QPainter& painter, const QStyleOptionViewItem& cell, const QModelIndex& index)
    {
        const QString text = index.data().toString();
        const QColor color = statusColor(DictionaryColumnStatus(index.data(DictionaryColumnModel::StatusRole).toInt()));
        const QFont font = chipFont(cell.font);
        const QRect chip = chipRect(cell.rect, text, font);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(withAlpha(color, 0.3f), 1));
        painter.setBrush(withAlpha(color, 0.1f));
        // A 1 px pen is centred on its path, so the path is moved in by half a pixel: the border
        // then fills whole pixels inside the chip and is not blurred over two.
        painter.drawRoundedRect(QRectF(chip).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(chip.adjusted(6, 2, -6, -2), Qt::AlignCenter, text);
        painter.restore();
    }

    // The text being typed and the cell it belongs to, kept for sizeHint while a description's
    // editor is open. With no editor the index is invalid and equals no real cell, so the model's
    // text is measured.
    struct Typed {
        QPersistentModelIndex index;
        QString text;
    };
    // Mutable because createEditor is const, and the handlers it connects write here.
    mutable Typed m_typed;
};

// A section's title: 13 px semibold in the label colour.
QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

} // namespace

DictionaryPageView::DictionaryPageView(DataFrame& frame, QWidget* parent)
    : QWidget(parent)
    , m_frame(&frame)
{
    setObjectName(QStringLiteral("DictionaryPage"));
    // The page comes first, as the table's model is built on it and buildColumnTable needs that
    // model in turn.
    m_page = new DictionaryPage(frame, this);
    m_model = new DictionaryColumnModel(*m_page, this);

    QLayout* header = buildHeader();
    auto* sections = new QVBoxLayout;
    sections->setContentsMargins(24, 16, 24, 16);
    sections->setSpacing(0);
    // The order of these calls is the order on the page from top to bottom, since each one appends
    // its widgets to the same layout.
    buildProblem(*sections);
    buildDescription(*sections);
    buildColumnTable(*sections);
    buildLayout(header, sections);
    wireEditing(frame);

    // This comes before showGenerationState, which decides the button's state by whether
    // m_generation was made.
    makeGeneration();
    showFrameName();
    showDescription();
    showGenerationState();
}

QLayout* DictionaryPageView::buildHeader()
{
    // The header: the frame's name with the button to its tab, "Data
    // Dictionary" under it, the generate button at the trailing edge.
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("DictionaryTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(24);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    // It may shrink below its text: showFrameName cuts the text to fit.
    m_title->setMinimumWidth(1);
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_goToFrame = new QToolButton(this);
    m_goToFrame->setObjectName(QStringLiteral("DictionaryGoToFrame"));
    m_goToFrame->setAutoRaise(true);
    m_goToFrame->setIcon(symbolIcon(QStringLiteral("arrow.right.circle"), palette().color(QPalette::PlaceholderText), QSize(18, 18)));
    m_goToFrame->setIconSize(QSize(18, 18));
    m_goToFrame->setToolTip(tr("Go to frame"));
    m_goToFrame->setAccessibleName(tr("Go to frame"));
    auto* subtitle = new QLabel(tr("Data Dictionary"), this);
    subtitle->setObjectName(QStringLiteral("DictionarySubtitle"));
    QFont subtitleFont = subtitle->font();
    subtitleFont.setPixelSize(14);
    subtitle->setFont(subtitleFont);
    // A palette role rather than a fixed colour, so the text follows when the palette changes.
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    m_generate = new QPushButton(tr("Generate Missing Descriptions\u2026"), this);
    m_generate->setObjectName(QStringLiteral("GenerateDescriptions"));
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(m_title, 0);
    titleRow->addWidget(m_goToFrame, 0);
    // The stretch takes the spare width, which keeps the arrow right behind the name instead of
    // out at the far edge.
    titleRow->addStretch(1);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addLayout(titleRow);
    titles->addWidget(subtitle);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addLayout(titles, 1);
    header->addWidget(m_generate, 0, Qt::AlignVCenter);
    return header;
}

void DictionaryPageView::buildProblem(QVBoxLayout& sections)
{
    // What the last run of the model could not do, and what to do about it.
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("DictionaryGenerationProblem"));
    m_problem->setWordWrap(true);
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_problem->setStyleSheet(QStringLiteral("QLabel { background: rgba(255, 149, 0, 36); border: 1px solid rgba(255, 149, 0, 110);"
                                            " border-radius: 6px; padding: 6px 8px; margin-bottom: 8px; }"));
    // Hidden until problemChanged brings a text; a hidden widget takes no room in the layout, so
    // the sections below move up.
    m_problem->hide();
    sections.addWidget(m_problem);
}

void DictionaryPageView::buildDescription(QVBoxLayout& sections)
{
    auto* descriptionLabel = sectionTitle(tr("Description"), this);
    descriptionLabel->setObjectName(QStringLiteral("DatasetDescriptionTitle"));
    auto* descriptionHint = new QLabel(tr("Describe the purpose and contents of this dataset."), this);
    descriptionHint->setObjectName(QStringLiteral("DatasetDescriptionHint"));
    descriptionHint->setWordWrap(true);
    QFont hintFont = descriptionHint->font();
    hintFont.setPixelSize(12);
    descriptionHint->setFont(hintFont);
    descriptionHint->setForegroundRole(QPalette::PlaceholderText);
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("DatasetDescription"));
    m_description->setAccessibleName(tr("Dataset description"));
    m_description->setAccessibleDescription(descriptionHint->text());
    QFont editorFont = m_description->font();
    editorFont.setPixelSize(13);
    m_description->setFont(editorFont);
    m_description->document()->setDocumentMargin(8);
    m_description->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_description->setFixedHeight(80);
    // Tab moves on to the next widget; as typed text it would hold keyboard users in the field.
    m_description->setTabChangesFocus(true);
    m_description->installEventFilter(this);
    descriptionLabel->setBuddy(m_description);
    sections.addWidget(descriptionLabel);
    sections.addSpacing(2);
    sections.addWidget(descriptionHint);
    sections.addSpacing(8);
    sections.addWidget(m_description);
}

void DictionaryPageView::buildColumnTable(QVBoxLayout& sections)
{
    auto* columnsLabel = sectionTitle(tr("Columns"), this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("DictionaryColumns"));
    m_table->setAccessibleName(tr("Column descriptions"));
    m_table->setModel(m_model);
    // The view does not take ownership of a delegate, so the table is made its parent to have it
    // deleted along with the table.
    m_table->setItemDelegate(new DictionaryRowDelegate(m_table));
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // A single click is not among the triggers, as it would open an editor in whichever editable
    // cell was hit; wireEditing adds it for the description column alone.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    m_table->setWordWrap(true);
    m_table->setShowGrid(false);
    {
        // A selected row is the delegate's rounded band (its cells keep
        // their colours): the style's own row highlight is made clear.
        QPalette clear = m_table->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            clear.setColor(group, QPalette::Highlight, Qt::transparent);
            clear.setColor(group, QPalette::HighlightedText, clear.color(group, QPalette::Text));
        }
        m_table->setPalette(clear);
    }
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A description that wraps makes its row taller.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The same 28 px that sizeHint never goes below, so header and delegate agree on the least
    // height.
    m_table->verticalHeader()->setMinimumSectionSize(rowHeight);
    new OverlayScroller(*m_table);
    QHeaderView* columns = m_table->horizontalHeader();
    columns->setSectionsMovable(false);
    columns->setStretchLastSection(false);
    // A header has one minimum for all its sections, so it gets the smallest of the columns'
    // minimums, 50 px. The larger ones are enforced by the resize handler below.
    columns->setMinimumSectionSize(columnWidths[DictionaryColumnModel::TypeColumn].minimum);
    // The widths are set before sectionResized is connected, so no fitting runs over a table with
    // half its widths in place.
    for (int column = 0; column < DictionaryColumnModel::ColumnCount; ++column) {
        columns->setSectionResizeMode(column, QHeaderView::Interactive);
        m_table->setColumnWidth(column, columnWidths[column].width);
    }
    // No column narrower than its least; the description takes what the
    // table gains or loses in width, and its rows are measured again.
    connect(columns, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        // Setting a width emits sectionResized again, so this handler runs nested. A name column
        // dragged to 60 px is put back to 80; the nested call finds 80 no longer too small and
        // fits the description, whose own change of width then measures the rows. It ends there,
        // as measuring rows changes no column.
        if (width < columnWidths[column].minimum)
            m_table->setColumnWidth(column, columnWidths[column].minimum);
        else if (column != DictionaryColumnModel::DescriptionColumn)
            fitDescriptionColumn();
        else
            m_table->resizeRowsToContents();
    });
    m_table->viewport()->installEventFilter(this);
    m_table->installEventFilter(this);
    sections.addSpacing(20);
    sections.addWidget(columnsLabel);
    sections.addSpacing(8);
    sections.addWidget(m_table, 1);
}

void DictionaryPageView::buildLayout(QLayout* header, QVBoxLayout* sections)
{
    // The header over a one-pixel line across the page; the sections
    // below stand 24 px in from both edges.
    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("DictionaryHeaderSeparator"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Plain);
    separator->setFixedHeight(1);
    separator->setForegroundRole(QPalette::Mid);
    auto* headerBox = new QVBoxLayout;
    headerBox->setContentsMargins(24, 20, 24, 12);
    headerBox->addLayout(header);
    auto* layout = new QVBoxLayout(this);
    // No margins here, so that the line reaches both edges of the page; the inset comes from
    // headerBox and from the sections' own margins.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(headerBox);
    layout->addWidget(separator);
    layout->addLayout(sections, 1);

}

void DictionaryPageView::wireEditing(DataFrame& frame)
{
    // Every change of the text is stored at once: a save or a close right
    // after typing keeps the last keystroke.
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also fires when showDescription puts a text in; m_showing keeps that text
        // from being written back as if the user had typed it.
        if (!m_showing)
            commitDescription();
    });
    connect(m_page, &DictionaryPage::datasetDescriptionChanged, this, &DictionaryPageView::showDescription);
    connect(m_page, &DictionaryPage::columnRevealRequested, this, &DictionaryPageView::revealColumn);
    // The signal connected above can't report a request made before this view existed. Such a
    // request waits in the page and is taken over here.
    if (const auto waiting = m_page->takeColumnToReveal())
        revealColumn(*waiting);
    // A frame without a controller announces no change of name; its title is then brought up to
    // date when the page is next resized.
    if (FrameController* controller = frame.controller())
        connect(controller, &FrameController::stateChanged, this, [this](FrameChanges changes) {
            if (changes & FrameChangeSets::nameDidChange)
                showFrameName();
        });
    // One click in a description starts editing it.
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == DictionaryColumnModel::DescriptionColumn)
            m_table->edit(index);
    });
    connect(m_goToFrame, &QToolButton::clicked, this, &DictionaryPageView::goToFrame);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        // The position comes in the viewport's coordinates, as for other scroll areas, which is
        // what indexAt expects; for the same reason the viewport maps it to the screen below.
        const QModelIndex index = m_table->indexAt(position);
        if (!index.isValid())
            return;
        QMenu* menu = makeColumnMenu(index.row());
        // popup returns at once, so the menu has to outlive this handler. It deletes itself on
        // closing; otherwise one menu for each right click would stay with the page until the page
        // goes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_table->viewport()->mapToGlobal(position));
    });
    connect(m_generate, &QPushButton::clicked, this, [this] {
        if (!m_generation)
            return;
        // The controller works from the page and not from the editor, so a text not yet stored is
        // stored before a run starts.
        commitDescription();
        // The one button both starts and cancels. showGenerationState picks its label by the same
        // test, so what it says and what it does agree.
        if (m_generation->isGeneratingMissing())
            m_generation->cancelGeneration();
        else
            m_generation->generateMissingDescriptions();
    });
}

void DictionaryPageView::makeGeneration()
{
    Document* document = m_frame ? m_frame->document() : nullptr;
    DocumentDescriptionModel* model = document ? documentDescriptionModel(*document) : nullptr;
    // With no document or no model m_generation stays unset, and showGenerationState then disables
    // the button and gives the reason.
    if (!model)
        return;
    DescriptionGenerationServices services;
    IntelligenceProvider* provider = &model->provider();
    // The callbacks keep the provider's bare address, so the provider has to live as long as the
    // controller that holds them.
    services.unavailableReason = [provider](IntelligenceFeature feature) { return provider->unavailableReason(feature); };
    services.makeClient = [provider](IntelligenceFeature feature) { return provider->makeClient(feature); };
    // window() is asked at the time of the call, because the page may not be in its final window
    // yet while it is being built. The model's models(), in contrast, are read once, here.
    services.requireEnabled = [this, provider, models = model->models()](std::function<void()> then) {
        return IntelligenceActivationGate::requireEnabled(window(), *provider, models, std::move(then));
    };
    services.activityCenter = activityCenterManager(*document);
    m_generation = new DescriptionGenerationController(*m_page, std::move(services), this);
    connect(m_generation, &DescriptionGenerationController::generatingChanged, this, &DictionaryPageView::showGenerationState);
    connect(m_generation, &DescriptionGenerationController::problemChanged, this, [this] {
        const QString problem = m_generation->problem();
        m_problem->setText(problem);
        m_problem->setAccessibleName(problem);
        // An empty problem hides the label, so a run that clears its problem also removes the box.
        m_problem->setVisible(!problem.isEmpty());
    });
    connect(model, &DocumentDescriptionModel::availabilityChanged, this, &DictionaryPageView::showGenerationState);
}

void DictionaryPageView::showGenerationState()
{
    if (!m_generation) {
        m_generate->setEnabled(false);
        m_generate->setToolTip(tr("Generating descriptions needs the assistant's model."));
        return;
    }
    if (m_generation->isGeneratingMissing()) {
        m_generate->setText(tr("Cancel"));
        m_generate->setEnabled(true);
        m_generate->setToolTip(tr("Stop generating descriptions"));
        return;
    }
    // The label is set again each time, since the button may still say Cancel from a run that has
    // just ended.
    m_generate->setText(tr("Generate Missing Descriptions\u2026"));
    const std::optional<QString> reason = m_generation->unavailableReason();
    // While one column's description is generated, isGenerating() is true but
    // isGeneratingMissing() is not: the button is then disabled rather than turned into Cancel,
    // with its usual tool tip.
    m_generate->setEnabled(!reason && !m_generation->isGenerating());
    m_generate->setToolTip(reason.value_or(tr("Ask the model to describe the frame and the columns without a description")));
}

// Returns a new menu that has the page as parent; showing it and having it deleted after use is up
// to the caller.
QMenu* DictionaryPageView::makeColumnMenu(int row)
{
    auto* menu = new QMenu(this);
    // A row outside the page's rows still gives a menu, but with its three actions disabled and
    // unconnected.
    const bool inRange = row >= 0 && size_t(row) < m_page->rows().size();
    const DictionaryColumnRow* shown = inRange ? &m_page->rows()[size_t(row)] : nullptr;
    QAction* copyDescription = menu->addAction(tr("Copy Description"));
    copyDescription->setObjectName(QStringLiteral("CopyColumnDescription"));
    copyDescription->setEnabled(shown && shown->description && !shown->description->empty());
    QAction* copyName = menu->addAction(tr("Copy Name"));
    copyName->setObjectName(QStringLiteral("CopyColumnName"));
    copyName->setEnabled(shown);
    menu->addSeparator();
    QAction* generate = menu->addAction(tr("Generate Description\u2026"));
    generate->setObjectName(QStringLiteral("GenerateColumnDescription"));
    const std::optional<QString> reason = m_generation ? m_generation->unavailableReason() : std::optional<QString>(
        tr("Generating descriptions needs the assistant's model."));
    // reason is set whenever m_generation is null, so the test of !reason before it keeps the last
    // call from going through a null pointer.
    generate->setEnabled(inRange && !reason && !m_generation->isGenerating());
    if (reason) {
        generate->setToolTip(*reason);
        // A menu shows no tool tips for its actions by default, so the reason for the disabled
        // entry would stay unseen.
        menu->setToolTipsVisible(true);
    }
    if (inRange) {
        // The actions fire later, when the page's rows may have changed and shown may point at
        // nothing valid. They therefore hold copies of the name and the description.
        const std::string column = shown->columnName;
        const std::optional<std::string> description = shown->description;
        connect(copyDescription, &QAction::triggered, this, [description] {
            if (description && !description->empty())
                QGuiApplication::clipboard()->setText(QString::fromStdString(*description));
        });
        connect(copyName, &QAction::triggered, this,
            [column] { QGuiApplication::clipboard()->setText(QString::fromStdString(column)); });
        connect(generate, &QAction::triggered, this, [this, column] {
            if (m_generation)
                m_generation->generateDescription(column);
        });
    }
    return menu;
}

QString DictionaryPageView::authorText(DescriptionSource source)
{
    // A source other than llm counts as the user. paintDescription picks the icon by the same
    // comparison, so icon and tool tip tell the same thing.
    return source == DescriptionSource::llm ? tr("Generated by AI") : tr("Written by user");
}

void DictionaryPageView::revealColumn(const std::string& column)
{
    const auto& rows = m_page->rows();
    // The position in the page's rows is used as the table's row number, so the model has to keep
    // the same order. A name not found leaves selection and scrolling as they are.
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const DictionaryColumnRow& row) { return row.columnName == column; });
    if (found == rows.end())
        return;
    const QModelIndex index = m_model->index(int(found - rows.begin()), DictionaryColumnModel::NameColumn);
    m_table->setCurrentIndex(index);
    m_table->scrollTo(index, QAbstractItemView::PositionAtCenter);
    // A page built just now lays its rows out later: scrolled again then.
    QTimer::singleShot(0, m_table, [table = QPointer<QTableView>(m_table), index = QPersistentModelIndex(index)] {
        if (table && index.isValid())
            table->scrollTo(index, QAbstractItemView::PositionAtCenter);
    });
}

void DictionaryPageView::goToFrame()
{
    // Without a frame, a document or a tab manager the click does nothing.
    Document* document = m_frame ? m_frame->document() : nullptr;
    if (!document)
        return;
    if (DocumentTabBarManager* tabs = tabBarManager(*document))
        tabs->openTab(DocumentTabBarItem::frame(*m_frame), false);
}

DictionaryPageView::~DictionaryPageView()
{
    // The child widgets are deleted by the base classes' destructors, after this body, so the
    // editor and the page can still be used here.
    commitDescription();
}

void DictionaryPageView::showFrameName()
{
    const QString name = m_frame ? QString::fromStdString(m_frame->name()) : QString();
    // A long name is cut, never pushing the buttons out.
    const int room = width() - m_generate->sizeHint().width() - m_goToFrame->sizeHint().width() - 80;
    m_title->setText(m_title->fontMetrics().elidedText(name, Qt::ElideRight, std::max(60, room)));
    m_title->setToolTip(name);
    m_title->setAccessibleName(name);
}

void DictionaryPageView::showDescription()
{
    const QString stored = m_page->datasetDescription();
    // This also runs when the page reports a change that came from typing. If "Sales " is in the
    // editor and the page holds "Sales", the two count as equal and the editor is left alone;
    // otherwise the space would vanish under the user's hands and the cursor jump to the start.
    if (m_description->toPlainText().trimmed() == stored)
        return;
    // setPlainText emits textChanged before it returns, so the flag covers exactly that call; the
    // earlier value is restored after it.
    const bool was = std::exchange(m_showing, true);
    m_description->setPlainText(stored);
    m_showing = was;
}

void DictionaryPageView::commitDescription()
{
    // The comparison ignores white space at both ends, so blanks typed into an empty description
    // write nothing. It also makes repeated calls harmless: typing, loss of focus, the generate
    // button and the destructor all come through here.
    if (m_page && m_page->datasetDescription() != m_description->toPlainText().trimmed())
        m_page->commitDatasetDescription(m_description->toPlainText());
}

void DictionaryPageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The room for the title depends on the page's width, so the name is cut anew at each resize.
    showFrameName();
}

void DictionaryPageView::fitDescriptionColumn()
{
    int others = 0;
    for (int column = 0; column < DictionaryColumnModel::ColumnCount; ++column)
        if (column != DictionaryColumnModel::DescriptionColumn)
            others += m_table->columnWidth(column);
    // With the other columns at 140, 80 and 80 px, a viewport of 700 px leaves 400 for the
    // description. One of 380 px would leave 80, so the least of 120 applies and the columns
    // together are wider than the viewport.
    const int width = std::max(columnWidths[DictionaryColumnModel::DescriptionColumn].minimum,
        m_table->viewport()->width() - others);
    // An unchanged width is not set again. A changed one reaches the sectionResized handler, which
    // for this column measures the rows and does not call back here, so the two can't loop.
    if (width != m_table->columnWidth(DictionaryColumnModel::DescriptionColumn))
        m_table->setColumnWidth(DictionaryColumnModel::DescriptionColumn, width);
}

bool DictionaryPageView::eventFilter(QObject* watched, QEvent* event)
{
    // The description's editor has this filter installed before the table is built, so m_table is
    // tested first here.
    if (m_table && watched == m_table->viewport() && event->type() == QEvent::Resize)
        fitDescriptionColumn();
    // The table's frame may change with its style as it is shown, the
    // viewport's width with it: fitted again once that is done.
    if (m_table && watched == m_table && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        QMetaObject::invokeMethod(this, &DictionaryPageView::fitDescriptionColumn, Qt::QueuedConnection);
    if (watched == m_description && event->type() == QEvent::FocusOut)
        commitDescription();
    // The filter just watches: whatever was done above, the event goes on to the widget it was
    // meant for.
    return QWidget::eventFilter(watched, event);
}

} // namespace vorn
