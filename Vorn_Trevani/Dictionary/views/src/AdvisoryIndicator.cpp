#include "VornTrevani/DictionaryViews/AdvisoryIndicator.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Dictionary/AdvisoryIndicators.h"
#include "VornTrevani/Dictionary/DocumentAdvisoryCenterManager.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Platform/NotificationCenter.h"

#include <QLocale>

namespace vorn {

AdvisoryIndicator::AdvisoryIndicator(Document& document, DocumentAdvisoryCenterManager& centre,
                                     AdvisoryCategory category, QWidget* parent)
    : QToolButton(parent)
    , m_document(document)
    , m_centre(centre)
    , m_category(category)
{
    setObjectName(QStringLiteral("advisoryIndicator-") + QString::fromLatin1(caseName(category).data(), qsizetype(caseName(category).size())));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    setIcon(symbolIcon(symbolName(category), categoryColor(category), QSize(14, 14)));
    setIconSize(QSize(14, 14));
    connect(this, &QToolButton::clicked, this, [this] { showProjectIssues(m_document); });
    NotificationCenter::shared().addObserver(AdvisoryNotifications::advisoriesDidChange(), this,
                                             [this](const Notification&) { refresh(); }, &m_centre);
    // Hiding or removing a frame changes which advisories count.
    connect(&m_document, &Document::itemsChanged, this, &AdvisoryIndicator::refresh);
    refresh();
}

AdvisoryIndicator::~AdvisoryIndicator()
{
    NotificationCenter::shared().removeObservers(this);
}

QString AdvisoryIndicator::symbolName(AdvisoryCategory category)
{
    switch (category) {
    case AdvisoryCategory::suggestion: return QStringLiteral("exclamationmark.square.fill");
    case AdvisoryCategory::error: return QStringLiteral("xmark.octagon.fill");
    case AdvisoryCategory::warning:
    case AdvisoryCategory::optimization: break;
    }
    return QStringLiteral("exclamationmark.triangle.fill");
}

QColor AdvisoryIndicator::categoryColor(AdvisoryCategory category)
{
    switch (category) {
    case AdvisoryCategory::suggestion: return QColor(175, 82, 222);
    case AdvisoryCategory::warning: return QColor(220, 174, 55);
    case AdvisoryCategory::error: return QColor(185, 42, 26);
    case AdvisoryCategory::optimization: break;
    }
    return QColor(0, 122, 255);
}

void AdvisoryIndicator::refresh()
{
    m_count = visibleAdvisoryCount(m_document, m_centre.advisories(), m_category);
    setText(QLocale().toString(m_count));
    // Shown only inside its host: a parentless widget would become a window.
    if (parentWidget() || m_count == 0)
        setVisible(m_count > 0);
}

} // namespace vorn
