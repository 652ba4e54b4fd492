#include "VornTrevani/WindowViews/DocumentBodyView.h"

#include "VornTrevani/ControlsViews/AlertSheet.h"
#include "VornTrevani/Dictionary/AdvisorySheets.h"
#include "VornTrevani/DictionaryViews/AdvisorySheetDialogs.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/SidebarViews/GoToColumnSheet.h"
#include "VornTrevani/TabsViews/TabBarContainer.h"
#include "VornTrevani/WindowViews/DocumentBodyContentView.h"
#include "VornTrevani/WindowViews/ErrorSheets.h"
#include "VornTrevani/WindowViews/RenameFramePrompt.h"
#include "VornTrevani/SheetsViews/SheetPresenter.h"

#include <QVBoxLayout>

namespace vorn {

DocumentBodyView::DocumentBodyView(Document& document, DocumentWindowHost* host, QWidget* parent)
    : DocumentWidget(document, parent)
{
    setObjectName(QStringLiteral("DocumentBody"));
    // First, so that the views below find the sheets they may request.
    m_sheets = new SheetPresenter(document, this);
    m_sheets->registerSheet<SheetAlertItem>(
        [](const SheetAlertItem& item, Document&, QWidget* window) { return makeAlertSheet(item, window); });
    m_sheets->registerSheet<SheetErrorItem>(&makeErrorSheet);
    m_sheets->registerSheet<AdvisorySheetItem>(&makeAdvisorySheet);
    m_sheets->registerSheet<MissingDescriptionsSheetItem>(&makeMissingDescriptionsSheet);
    m_sheets->registerSheet<GoToColumnSheetItem>(&makeGoToColumnSheet);
    QPointer<Document> guard(&document);
    m_tabBar = new TabBarContainer(document, [guard](const Uuid& id) {
        if (guard)
            promptRenameFrame(*guard, id);
    }, this);
    m_content = new DocumentBodyContentView(document, host, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabBar);
    layout->addWidget(m_content, 1);
}

} // namespace vorn
