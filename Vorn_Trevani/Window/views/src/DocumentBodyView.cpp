/*
 * Assembles the body of a document window: the tab bar on top, a note when charts cannot run, and
 * the content view below. It also creates the sheet presenter and registers a maker for each kind
 * of sheet item, so that a request made on the document finds its dialog. After construction the
 * parts work on their own through the document they share; this class only builds and arranges
 * them.
 */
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

#include <VornCharts/Views/ChartView.h>
#include <VornCharts/Views/ChartWebEngine.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <QVBoxLayout>

namespace vorn {

namespace {

// One line over the content, with a button that hides it for this window.
QWidget* makeChartsUnavailableNote(const QString& noteName, const QString& dismissTitle, const QString& dismissName, QWidget* parent)
{
    auto* note = new QFrame(parent);
    note->setObjectName(QStringLiteral("ChartsUnavailableNote"));
    note->setFrameShape(QFrame::StyledPanel);
    // Without this the background role set below would not be painted, and the note would show its
    // parent's background.
    note->setAutoFillBackground(true);
    note->setBackgroundRole(QPalette::ToolTipBase);
    auto* layout = new QHBoxLayout(note);
    layout->setContentsMargins(10, 4, 4, 4);
    auto* text = new QLabel(charts::ChartView::chartsUnavailableText(), note);
    text->setWordWrap(true);
    // Plain text keeps QLabel from guessing the format and reading the message as rich text.
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setAccessibleName(noteName);
    text->setForegroundRole(QPalette::ToolTipText);
    auto* dismiss = new QToolButton(note);
    dismiss->setObjectName(QStringLiteral("DismissChartsUnavailableNote"));
    dismiss->setText(dismissTitle);
    dismiss->setAccessibleName(dismissName);
    dismiss->setAutoRaise(true);
    // Only hides the note: the layout then gives its height to the content, and a newly built body
    // shows it again if charts still cannot run.
    QObject::connect(dismiss, &QToolButton::clicked, note, &QWidget::hide);
    layout->addWidget(text, 1);
    layout->addWidget(dismiss, 0, Qt::AlignTop);
    return note;
}

} // namespace

DocumentBodyView::DocumentBodyView(Document& document, DocumentWindowHost* host, QWidget* parent)
    : DocumentWidget(document, parent)
{
    setObjectName(QStringLiteral("DocumentBody"));
    // First, so that the views below find the sheets they may request.
    m_sheets = new SheetPresenter(document, this);
    // Wrapped in a lambda because makeAlertSheet takes no document, while a registered maker is
    // called with item, document and window.
    m_sheets->registerSheet<SheetAlertItem>(
        [](const SheetAlertItem& item, Document&, QWidget* window) { return makeAlertSheet(item, window); });
    m_sheets->registerSheet<SheetErrorItem>(&makeErrorSheet);
    m_sheets->registerSheet<AdvisorySheetItem>(&makeAdvisorySheet);
    m_sheets->registerSheet<MissingDescriptionsSheetItem>(&makeMissingDescriptionsSheet);
    m_sheets->registerSheet<GoToColumnSheetItem>(&makeGoToColumnSheet);
    QPointer<Document> guard(&document);
    m_tabBar = new TabBarContainer(document, [guard](const Uuid& id) {
        // The tab bar keeps this callback, so the document is checked when a rename is asked for,
        // not when the callback is made.
        if (guard)
            promptRenameFrame(*guard, id);
    }, this);
    m_content = new DocumentBodyContentView(document, host, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabBar);
    // Said here once, not only in the place of each chart (a card's small
    // chart has no room for it).
    if (!charts::chartWebEngineCanRun()) {
        m_chartsNote = makeChartsUnavailableNote(tr("Why charts are blank"), tr("Dismiss"), tr("Dismiss the note about charts"), this);
        layout->addWidget(m_chartsNote);
    }
    // The only part with a stretch factor, so it takes the spare height while the tab bar and the
    // note keep the height they ask for.
    layout->addWidget(m_content, 1);
}

} // namespace vorn
