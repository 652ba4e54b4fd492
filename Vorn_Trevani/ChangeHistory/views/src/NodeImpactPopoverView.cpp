/*
 * Builds the content of a popover that says why a step no longer works, from one NodeImpact. The
 * constructor does the work: it takes the impact over, derives symbol and tint from its category,
 * then stacks a header, a message and, for a missing column, the list of columns and an optional
 * Fix button. Message, list and button exist just when there is something to show, so their
 * pointers double as the answer to whether that part is present. A click on Fix is passed on as
 * fixRequested; nothing is repaired or closed here.
 */
#include "VornTrevani/ChangeHistoryViews/NodeImpactPopoverView.h"

#include <VornTrevani/ChangeHistory/ChangeHistoryTexts.h>
#include <VornTrevani/ControlsViews/DecorativeViews.h>
#include <VornTrevani/ControlsViews/SymbolIcons.h>
#include <VornTrevani/ControlsViews/SystemQColors.h>

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

namespace {

// Caps the message label's width, so a long text wraps below this instead of stretching the
// popover.
constexpr int messageWidth = 276;

} // namespace

// The switch has no default, so compilers that warn about unhandled enumerators can point here
// when a category is added. internalError leaves the switch and shares the final return with
// values outside the enumeration.
QString impactSymbolName(ImpactErrorCategory category)
{
    switch (category) {
    case ImpactErrorCategory::missingColumn: return QStringLiteral("exclamationmark.triangle.cutout");
    case ImpactErrorCategory::sourceRemoved: return QStringLiteral("xmark.circle.fill");
    case ImpactErrorCategory::columnTypeMismatch: return QStringLiteral("arrow.left.arrow.right.circle.fill");
    case ImpactErrorCategory::schemaResolutionFailed: return QStringLiteral("exclamationmark.octagon.fill");
    case ImpactErrorCategory::internalError: break;
    }
    return QStringLiteral("exclamationmark.circle.fill");
}

QColor impactTint(ImpactErrorCategory category)
{
    // Two categories are orange and the rest red, so a category added later shows red until it is
    // listed here.
    const bool warning = category == ImpactErrorCategory::missingColumn || category == ImpactErrorCategory::columnTypeMismatch;
    return warning ? QColor(0xff, 0x95, 0x00) : QColor(0xff, 0x3b, 0x30);
}

// The symbol and the tint are computed from m_impact, not from the parameter, which has been moved
// from by then. Members initialise in declaration order, so m_impact must stay declared before
// m_symbol and m_tint.
NodeImpactPopoverView::NodeImpactPopoverView(NodeImpact impact, bool showsFixButton, QWidget* parent)
    : QWidget(parent)
    , m_impact(std::move(impact))
    , m_symbol(impactSymbolName(m_impact.errorCategory()))
    , m_tint(impactTint(m_impact.errorCategory()))
{
    setObjectName(QStringLiteral("NodeImpactPopover"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(8);
    // The padding is added on top of both limits, which leaves the content between 200 and 300
    // wide.
    setMinimumWidth(200 + 2 * padding);
    setMaximumWidth(300 + 2 * padding);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(symbolPixmap(m_symbol, QSize(16, 16), m_tint, devicePixelRatioF()));
    symbol->setFixedSize(16, 16);
    m_title = new QLabel(this);
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(12);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    // Whole, on as many lines as it takes: an elided title ("A required
    // column is missing…") leaves out what the popover is about.
    m_title->setText(impactErrorCategoryText(m_impact.errorCategory()));
    m_title->setWordWrap(true);
    // 22 is the 16 of the symbol plus the 6 of spacing, so symbol and title together stay within
    // the 300 of content width.
    m_title->setMaximumWidth(300 - 22);
    // Aligned to the top, the symbol stays beside the first line when the title wraps.
    header->addWidget(symbol, 0, Qt::AlignTop);
    header->addWidget(m_title, 1);
    layout->addLayout(header);
    layout->addWidget(new HorizontalDivider(this));

    const auto addMessage = [this, layout](const QString& text) {
        m_message = new QLabel(text, this);
        m_message->setWordWrap(true);
        m_message->setMaximumWidth(messageWidth);
        QFont font = m_message->font();
        font.setPointSizeF(11);
        m_message->setFont(font);
        m_message->setForegroundRole(QPalette::PlaceholderText);
        layout->addWidget(m_message);
    };
    const bool missing = m_impact.errorCategory() == ImpactErrorCategory::missingColumn;
    // The text is empty for a missing column without names; then no label is made and message()
    // answers with an empty string.
    if (const QString text = impactMessage(m_impact); !text.isEmpty())
        addMessage(text);
    if (missing && !m_impact.affectedColumns().empty()) {
        layout->addSpacing(2); // 10 below the message in all
        QStringList names;
        for (const std::string& column : m_impact.affectedColumns())
            names << QString::fromStdString(column);
        m_columns = new QListView(this);
        m_columns->setObjectName(QStringLiteral("ImpactColumns"));
        // The list owns its model, so both go together.
        auto* model = new QStringListModel(names, m_columns);
        m_columns->setModel(model);
        m_columns->setSelectionMode(QAbstractItemView::NoSelection);
        m_columns->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_columns->setUniformItemSizes(true);
        m_columns->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Up to five rows fit; only a longer list scrolls.
        m_columns->setVerticalScrollBarPolicy(names.size() > 5 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        m_columns->setTextElideMode(Qt::ElideRight);
        m_columns->viewport()->setAutoFillBackground(false);
        // A one-point border: the rows fill the height below exactly.
        m_columns->setStyleSheet(QStringLiteral("QListView { background: transparent; border: 1px solid palette(mid); }"
                                                " QListView::item { height: %1px; padding: 0 6px; }")
                                     .arg(columnRowHeight));
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSizeF(11);
        mono.setWeight(QFont::Medium);
        m_columns->setFont(mono);
        m_columns->setAccessibleName(tr("Missing columns"));
        // Five rows show; a longer list scrolls.
        m_columns->setFixedHeight(columnRowHeight * std::min<int>(static_cast<int>(names.size()), 5) + 2);
        layout->addWidget(m_columns);
    }
    // Asking for the button is not enough: a type mismatch or a removed source gets none even with
    // showsFixButton set. A missing column without names still gets it.
    if (missing && showsFixButton) {
        layout->addWidget(new HorizontalDivider(this));
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        m_fix = new QPushButton(tr("Fix"), this);
        m_fix->setObjectName(QStringLiteral("ImpactFixButton"));
        m_fix->setToolTip(tr("Update the step to read the column under its new name"));
        // Keeps Return from pressing the button when the popover's content sits in a dialog.
        m_fix->setAutoDefault(false);
        // The one action of the popover reads in the system blue.
        QPalette blue = m_fix->palette();
        blue.setColor(QPalette::ButtonText, paintColor(systemColors::blue));
        m_fix->setPalette(blue);
        row->addWidget(m_fix);
        layout->addLayout(row);
        connect(m_fix, &QPushButton::clicked, this, &NodeImpactPopoverView::fixRequested);
    }
}

QString NodeImpactPopoverView::title() const { return m_title->text(); }

QString NodeImpactPopoverView::message() const { return m_message ? m_message->text() : QString(); }

} // namespace vorn
