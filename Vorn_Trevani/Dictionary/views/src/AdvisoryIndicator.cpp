/*
 * Shows how many advisories of one category count in a document, as a small icon button that calls
 * showProjectIssues when clicked. Changes to the centre's advisories, to the document's items or
 * to the widget's own tooltip all lead to refresh(), which rebuilds the count, text, tip and
 * visibility from scratch rather than adjusting them. The static helpers turn a category into its
 * symbol and colour, and the advisory sheets draw their headings with them too.
 */
#include "VornTrevani/DictionaryViews/AdvisoryIndicator.h"

#include "VornTrevani/Controls/NumberDisplayFormatting.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Dictionary/AdvisoryIndicators.h"
#include "VornTrevani/Dictionary/AdvisoryTree.h"
#include "VornTrevani/Dictionary/DocumentAdvisoryCenterManager.h"
#include "VornTrevani/Document/Document.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QToolButton>

namespace vorn {

AdvisoryIndicator::AdvisoryIndicator(Document& document, DocumentAdvisoryCenterManager& centre,
                                     AdvisoryCategory category, QWidget* parent)
    : DocumentWidget(document, parent)
    , m_centre(centre)
    , m_category(category)
{
    // A string_view need not end in a null character, so its size is passed along with its data.
    const std::string_view name = caseName(category);
    setObjectName(QStringLiteral("advisoryIndicator-") + QString::fromLatin1(name.data(), qsizetype(name.size())));
    m_button = new QToolButton(this);
    m_button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_button->setAutoRaise(true);
    m_button->setIcon(categoryIcon(category, QSize(14, 14)));
    m_button->setIconSize(QSize(14, 14));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    connect(m_button, &QToolButton::clicked, this, [this] { showProjectIssues(this->document()); });
    connect(&m_centre, &DocumentAdvisoryCenterManager::advisoriesChanged, this, &AdvisoryIndicator::refresh);
    // Hiding or removing a frame changes which advisories count.
    connect(&document, &Document::itemsChanged, this, &AdvisoryIndicator::refresh);
    // The signals announce only later changes, so the starting state is read here. This has to
    // come after m_button is made, because refresh() uses it unchecked.
    refresh();
}

QString AdvisoryIndicator::symbolName(AdvisoryCategory category)
{
    return QString::fromLatin1(advisoryCategoryLook(category).symbol);
}

QColor AdvisoryIndicator::categoryColor(AdvisoryCategory category)
{
    const AdvisoryCategoryLook look = advisoryCategoryLook(category);
    return QColor(look.red, look.green, look.blue);
}

QIcon AdvisoryIndicator::categoryIcon(AdvisoryCategory category, QSize size)
{
    return paletteSymbolIcon(symbolName(category), categoryColor(category), Qt::white, size);
}

bool AdvisoryIndicator::event(QEvent* event)
{
    // A host may set the tooltip after construction, and refresh() copies it into the button's
    // tip. That writes the button's tooltip, not this widget's, so this event is not raised again.
    if (event->type() == QEvent::ToolTipChange && m_button)
        refresh();
    return DocumentWidget::event(event);
}

void AdvisoryIndicator::refresh()
{
    m_count = visibleAdvisoryCount(document(), m_centre.advisories(), m_category);
    m_button->setText(formatGroupedInteger(int64_t(m_count), applicationLocaleName()));
    // What its host calls it ("Show Errors"), then the advisories themselves.
    QStringList tip = visibleAdvisorySummaries(document(), m_centre.advisories(), m_category);
    if (!toolTip().isEmpty())
        tip.prepend(toolTip());
    m_button->setToolTip(tip.join(QLatin1Char('\n')));
    // Shown only inside its host: a parentless widget would become a window.
    if (parentWidget() || m_count == 0)
        setVisible(m_count > 0);
}

} // namespace vorn
