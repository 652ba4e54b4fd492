/*
 * Builds the two dialogs that explain an advisory: a general sheet with its error details,
 * affected values or unread lines, and a sheet for missing descriptions that leads on to the
 * frame's dictionary. Both start with the same heading and share one table style, then add their
 * own buttons. The functions only build and connect; the dialog is returned without being shown,
 * and its contents are read once and not updated afterwards. Button handlers run later, so they
 * hold the document through a QPointer and copy what they need from the advisory.
 */
#include "VornTrevani/DictionaryViews/AdvisorySheetDialogs.h"

#include "VornTrevani/DictionaryViews/AdvisoryIndicator.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Dictionary/AdvisorySheets.h"
#include "VornTrevani/Dictionary/AdvisoryTree.h"
#include "VornTrevani/Dictionary/DocumentAdvisoryCenterManager.h"
#include "VornTrevani/Dictionary/DictionaryPage.h"
#include "VornTrevani/DictionaryDiscovery/DocumentDescriptionModel.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Intelligence/IntelligenceProvider.h"
#include "VornTrevani/Controls/NumberDisplayFormatting.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Lays out the category's symbol on the left and the title above the description on the right. The
// texts take all the spare width and wrap, while the symbol keeps its size and stays centred
// against them.
QWidget* makeHeading(const Advisory& advisory, QWidget* parent)
{
    auto* heading = new QWidget(parent);
    auto* symbol = new QLabel(heading);
    // A pixmap has a fixed number of pixels, so the screen's ratio is passed in: at a ratio of 2,
    // the 25 px symbol covers 50 device pixels.
    symbol->setPixmap(paletteSymbolPixmap(AdvisoryIndicator::symbolName(advisory.category()), QSize(25, 25),
        AdvisoryIndicator::categoryColor(advisory.category()), Qt::white, parent->devicePixelRatioF()));
    auto* title = new QLabel(QString::fromStdString(advisory.title()), heading);
    title->setObjectName(QStringLiteral("AdvisoryTitle"));
    QFont bold = title->font();
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    title->setWordWrap(true);
    auto* description = new QLabel(QString::fromStdString(advisory.description()), heading);
    description->setObjectName(QStringLiteral("AdvisoryDescription"));
    description->setWordWrap(true);
    // The subheadline: a size below the body's.
    QFont subheadline = description->font();
    subheadline.setPixelSize(11);
    description->setFont(subheadline);
    // A palette role rather than a fixed colour, so the label follows a later change of palette.
    description->setForegroundRole(QPalette::PlaceholderText);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title);
    texts->addWidget(description);
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(15, 15, 15, 15);
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);
    return heading;
}

// Makes a read-only table with one column per header and all its rows created up front, still
// without items. Callers fill cells by row index, which works because sorting stays off and a row
// keeps its place. The table takes ownership of the items it is given.
QTableWidget* makeTable(QWidget* parent, const QStringList& headers, int rows)
{
    auto* table = new QTableWidget(rows, int(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The table is read, not walked cell by cell: Tab goes on to the buttons.
    table->setTabKeyNavigation(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setMinimumSize(450, 200);
    table->setMaximumHeight(500);
    return table;
}

// The error's domain and code, then a line, then its details by key:
// each label right-aligned in 100 px, the value selectable, both in
// the subheadline size; 8 px around and between, 400 px at least.
QWidget* makeErrorDetails(const std::vector<AdvisoryErrorLine>& lines, QWidget* parent)
{
    auto* details = new QWidget(parent);
    details->setObjectName(QStringLiteral("AdvisoryErrorDetails"));
    details->setMinimumWidth(400);
    auto* column = new QVBoxLayout(details);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    QFont subheadline = details->font();
    subheadline.setPixelSize(11);
    for (size_t i = 0; i < lines.size(); ++i) {
        // The first two lines are the domain and code, so the divider goes in before index 2. With
        // three lines it falls between the second and the third; with two or fewer there is no
        // divider.
        if (i == 2) {
            auto* divider = new QFrame(details);
            divider->setObjectName(QStringLiteral("AdvisoryErrorDivider"));
            divider->setFrameShape(QFrame::HLine);
            divider->setFrameShadow(QFrame::Sunken);
            column->addWidget(divider);
        }
        auto* label = new QLabel(lines[i].label, details);
        label->setFont(subheadline);
        label->setForegroundRole(QPalette::PlaceholderText);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setFixedWidth(100);
        auto* value = new QLabel(lines[i].value, details);
        value->setFont(subheadline);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* row = new QHBoxLayout;
        row->addWidget(label, 0, Qt::AlignTop);
        row->addWidget(value, 1);
        column->addLayout(row);
    }
    return details;
}

QTableWidget* makeValuesTable(const std::vector<AdvisoryValueRow>& rows, QWidget* parent)
{
    QTableWidget* table = makeTable(parent, {QObject::tr("Value"), QObject::tr("Affected Rows")}, int(rows.size()));
    table->setObjectName(QStringLiteral("AdvisoryValues"));
    for (int i = 0; i < int(rows.size()); ++i) {
        table->setItem(i, 0, new QTableWidgetItem(rows[size_t(i)].value));
        // The count is turned into text first, because a QTableWidgetItem built from a plain
        // integer takes it as the item's type and shows nothing.
        auto* count = new QTableWidgetItem(QString::number(rows[size_t(i)].count));
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(i, 1, count);
    }
    return table;
}

QTableWidget* makeUnreadLinesTable(const std::vector<AdvisoryUnreadLine>& lines, QWidget* parent)
{
    QTableWidget* table = makeTable(parent, {QObject::tr("File"), QObject::tr("Line")}, int(lines.size()));
    table->setObjectName(QStringLiteral("AdvisoryUnreadLines"));
    for (int i = 0; i < int(lines.size()); ++i) {
        table->setItem(i, 0, new QTableWidgetItem(lines[size_t(i)].file));
        // Formatted by the default QLocale, so the digits and any group separators follow the
        // user's settings.
        auto* number = new QTableWidgetItem(QLocale().toString(lines[size_t(i)].line));
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(i, 1, number);
    }
    return table;
}

// Close; or Cancel and the advisory's fix, which resolves it in the
// document's advisory centre and accepts the sheet.
QDialogButtonBox* makeSheetButtons(const Advisory& advisory, Document& document, QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(dialog);
    if (const std::optional<QString> fix = advisoryFixTitle(advisory)) {
        buttons->addButton(QDialogButtonBox::Cancel);
        QPushButton* apply = buttons->addButton(*fix, QDialogButtonBox::AcceptRole);
        apply->setObjectName(QStringLiteral("AdvisoryFix"));
        apply->setDefault(true);
        // The click comes after this function has returned. The advisory is therefore captured by
        // value, and the pointer turns null if the document is destroyed first. In that case, or
        // when the document has no centre, nothing is resolved but the sheet still closes as
        // accepted.
        QPointer<Document> guard(&document);
        QObject::connect(apply, &QPushButton::clicked, dialog, [guard, advisory, dialog] {
            if (DocumentAdvisoryCenterManager* centre = guard ? guard->manager<DocumentAdvisoryCenterManager>() : nullptr)
                centre->resolveAdvisories({advisory});
            dialog->accept();
        });
    } else {
        buttons->addButton(QDialogButtonBox::Close);
    }
    // Cancel and Close both have the reject role, so this one connection serves either set of
    // buttons. The fix button needs no such connection, as its own handler accepts the dialog.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

// Builds the sheet for one advisory, as a child of the window when one is given. At most one kind
// of detail appears between heading and buttons; an advisory with none gets just those two.
QDialog* makeAdvisorySheet(const AdvisorySheetItem& item, Document& document, QWidget* window)
{
    const Advisory& advisory = item.advisory;
    auto* dialog = new QDialog(window);
    dialog->setObjectName(QStringLiteral("AdvisorySheet"));
    dialog->setWindowTitle(QString::fromStdString(advisory.title()));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(makeHeading(advisory, dialog));

    // The order decides what is shown. An error shows only its error lines, and with none it does
    // not fall through to the tables. For other advisories, affected values win over unread lines
    // when both exist.
    if (advisory.isError()) {
        if (const std::vector<AdvisoryErrorLine> lines = advisoryErrorLines(advisory); !lines.empty())
            layout->addWidget(makeErrorDetails(lines, dialog));
    } else if (const std::vector<AdvisoryValueRow> rows = advisoryValueRows(advisory); !rows.empty()) {
        layout->addWidget(makeValuesTable(rows, dialog), 1);
    } else if (const std::vector<AdvisoryUnreadLine> lines = advisoryUnreadLineRows(advisory); !lines.empty()) {
        layout->addWidget(makeUnreadLinesTable(lines, dialog), 1);
        // The table may hold only some of the unread lines, and this note gives the rest: 1 reads
        // "and 1 more line", 12 reads "and 12 more lines", and 0 adds no note.
        if (const int64_t more = advisoryUnlistedLineCount(advisory); more > 0) {
            auto* note = new QLabel(more == 1 ? QObject::tr("and 1 more line") : QObject::tr("and %1 more lines").arg(formatGroupedInteger(more, applicationLocaleName())), dialog);
            note->setObjectName(QStringLiteral("AdvisoryUnlistedLines"));
            note->setForegroundRole(QPalette::PlaceholderText);
            layout->addWidget(note);
        }
    }

    layout->addWidget(makeSheetButtons(advisory, document, dialog));
    return dialog;
}

// Builds the sheet that offers to write or generate a frame's missing descriptions. The heading
// and buttons are there even when no rows are found; only the table is left out.
QDialog* makeMissingDescriptionsSheet(const MissingDescriptionsSheetItem& item, Document& document, QWidget* window)
{
    const Advisory& advisory = item.advisory;
    auto* dialog = new QDialog(window);
    dialog->setObjectName(QStringLiteral("MissingDescriptionsSheet"));
    dialog->setWindowTitle(QString::fromStdString(advisory.title()));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(makeHeading(advisory, dialog));
    // What is missing, when anything is: its name and type (in secondary text).
    const std::vector<MissingDescriptionRow> rows = missingDescriptionRows(document, advisory);
    if (!rows.empty()) {
        QTableWidget* table = makeTable(dialog, {QObject::tr("Missing Description"), QObject::tr("Type")}, int(rows.size()));
        table->setObjectName(QStringLiteral("MissingDescriptions"));
        for (int i = 0; i < int(rows.size()); ++i) {
            table->setItem(i, 0, new QTableWidgetItem(rows[size_t(i)].name));
            auto* type = new QTableWidgetItem(rows[size_t(i)].type);
            // An item has no palette role to set, so the colour itself is taken from the table's
            // palette when the sheet is built.
            type->setForeground(table->palette().color(QPalette::PlaceholderText));
            table->setItem(i, 1, type);
        }
        layout->addWidget(table, 1);
    }

    // Cancel at the leading end; "Edit Descriptions" and the default
    // "Generate Descriptions" at the trailing one.
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QObject::tr("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("CancelMissingDescriptions"));
    // Push buttons in a dialog are auto-default unless told otherwise, and one with focus would
    // then take over Return. Turning this off for all three leaves Return with the button chosen
    // as default below.
    cancel->setAutoDefault(false);
    QPushButton* edit = new QPushButton(QObject::tr("Edit Descriptions"), dialog);
    edit->setObjectName(QStringLiteral("EditDescriptions"));
    edit->setAutoDefault(false);
    QPushButton* generate = new QPushButton(QObject::tr("Generate Descriptions"), dialog);
    generate->setObjectName(QStringLiteral("GenerateDescriptions"));
    generate->setAutoDefault(false);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(edit);
    buttons->addWidget(generate);
    {
        // Generation can be unavailable in two ways: the document has no description model, or its
        // provider gives a reason. Either text disables the button and becomes its tooltip; no
        // reason at all means it can be used.
        const DocumentDescriptionModel* model = documentDescriptionModel(document);
        const std::optional<QString> reason = model
            ? model->provider().unavailableReason(IntelligenceFeature::missingDescriptions)
            : std::optional<QString>(QObject::tr("Generating descriptions needs the assistant's model."));
        generate->setEnabled(!reason);
        if (reason)
            generate->setToolTip(*reason);
        // Return generates; without a model to ask it opens the dictionary.
        (reason ? edit : generate)->setDefault(true);
    }
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QPointer<Document> guard(&document);
    // Copied out, since the handlers need only the id and run after the item passed in may be
    // gone.
    const Uuid frameId = advisory.frameId();
    QObject::connect(edit, &QPushButton::clicked, dialog, [guard, frameId, dialog] {
        // The sheet closes before the dictionary opens. Accepting emits signals whose handlers run
        // first, so the document is checked after it, not before.
        dialog->accept();
        if (guard)
            openFrameDictionary(*guard, frameId);
    });
    // The frame's dictionary tab runs the generation: an open page at once,
    // a page made by opening the tab from the frame's pending request.
    QObject::connect(generate, &QPushButton::clicked, dialog, [guard, frameId, dialog] {
        dialog->accept();
        if (!guard)
            return;
        // The cast gives null when the id finds no item or one that is not a data frame, and then
        // no generation is requested.
        if (auto frame = std::dynamic_pointer_cast<DataFrame>(guard->item(frameId))) {
            // The flag has to be set before the tab is opened below, because the page made there
            // picks the request up from the frame. A page that is already open is asked directly,
            // so the flag stays untouched.
            if (DictionaryPage* page = DictionaryPage::openPage(frameId))
                page->requestGeneration();
            else
                frame->pendingGenerateDescriptions = true;
        }
        // Reached on each of these paths, so the dictionary is opened even when no frame was found
        // to generate for.
        openFrameDictionary(*guard, frameId);
    });
    layout->addLayout(buttons);
    return dialog;
}

} // namespace vorn
