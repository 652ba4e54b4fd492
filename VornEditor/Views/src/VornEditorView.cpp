/*
 * Joins a text view, its colouring, a completion panel and a validation timer into one editor
 * widget. Every change of the document arrives in charactersChanged, which updates the colouring
 * first, then emits contentChanged, and only for changes the user made goes on to decide about the
 * completion list and to restart the timer. The counter m_programmatic tells the two kinds of
 * change apart, so methods that edit the text on their own hold a Programmatic guard meanwhile.
 * Keys reach eventFilter before the text view: an open panel is asked first, then Ctrl+Space, pair
 * deletion and bracket pairing. Positions are storage positions, in which a pill takes one
 * character, except where a name says raw.
 */
#include "VornEditor/Views/VornEditorView.h"

#include "EditorLogging.h"
#include "SyntaxColouring.h"

#include "VornEditor/Completion/DateSuggestionEntity.h"
#include "VornEditor/Dates/DateInputParser.h"
#include "VornEditor/Dates/VornDateParser.h"
#include "VornEditor/DotChain/DotChainDetector.h"
#include "VornEditor/Editing/BracketPairing.h"
#include "VornEditor/Editing/TextContext.h"
#include "VornEditor/QuickHelp/QuickHelpProvider.h"
#include "VornEditor/Tokenizer/LanguageTokenizer.h"
#include "VornEditor/Views/AutocompletePanel.h"
#include "VornEditor/Views/EditorPalette.h"
#include "VornEditor/Views/PillTextObject.h"
#include "VornEditor/Views/PillTextStorage.h"
#include "VornEditor/Views/PillTextView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

namespace vorn::editor {

namespace {

// Marks the view's own changes of its text for the duration of a scope.
class Programmatic {
public:
    // A count, not a flag, so that guards can nest: when an inner scope ends, the count falls from
    // 2 to 1 and charactersChanged still sees the change as the view's own. The counter is held by
    // reference and must outlive the guard.
    explicit Programmatic(int& counter)
        : m_counter(counter)
    {
        ++m_counter;
    }
    ~Programmatic() { --m_counter; }
    // A copy would count down a second time for one count up.
    Programmatic(const Programmatic&) = delete;
    Programmatic& operator=(const Programmatic&) = delete;

private:
    int& m_counter;
};

// Plain strings have no date mode; the empty result makes dateCompletionItems offer no dates for
// them.
std::optional<DateInputParser::Mode> dateMode(ColumnValueEntity::ValueType type)
{
    switch (type) {
    case ColumnValueEntity::ValueType::date: return DateInputParser::Mode::date;
    case ColumnValueEntity::ValueType::timestamp: return DateInputParser::Mode::timestamp;
    case ColumnValueEntity::ValueType::time: return DateInputParser::Mode::time;
    case ColumnValueEntity::ValueType::timeWithOffset: return DateInputParser::Mode::timeWithOffset;
    case ColumnValueEntity::ValueType::string: break;
    }
    return std::nullopt;
}

// The scroll bars in the theme's appearance: a dark editor gets dark
// scroll bars (a palette made from its background) also in a light
// application; a light one takes the application's own.
void applyScrollerAppearance(QAbstractScrollArea& area, const VornEditorTheme& theme)
{
    // The default palette in the light case also has a task: it takes back the dark one when
    // setTheme goes from a dark theme to a light one.
    const QPalette palette = theme.panelTheme == AutocompletePanelTheme::dark
        ? QPalette(toQColor(theme.backgroundColor, area.palette()))
        : QPalette();
    for (QScrollBar* bar : {area.verticalScrollBar(), area.horizontalScrollBar()})
        bar->setPalette(palette);
}

} // namespace

// The tokenizer and the quick help provider are built from the members, since the parameters have
// been moved from by then. That needs m_language and m_theme to be declared before them in the
// class.
VornEditorView::VornEditorView(const QString& initialText, VornEditorTheme theme, VornEditorLanguage language, QWidget* parent)
    : QWidget(parent)
    , m_theme(std::move(theme))
    , m_language(std::move(language))
    , m_tokenizer(std::make_shared<const LanguageTokenizer>(m_language))
    , m_quickHelpProvider(std::make_shared<QuickHelpProvider>(m_language, m_theme))
{
    setObjectName(QStringLiteral("VornEditorView"));
    // Every pill of every editor is drawn in the editor's own font.
    PillTextObject::setSharedFont(editorFont());
    m_textView = new PillTextView(this);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setEditorTheme(m_theme);
    m_textView->setQuickHelpProvider(m_quickHelpProvider);
    applyScrollerAppearance(*m_textView, m_theme);
    m_colouring = std::make_unique<SyntaxColouring>(*m_textView, m_tokenizer, m_theme);
    m_textView->setBlockFormatSource(m_colouring.get());
    // The filter lets eventFilter see the text view's keys before the text view acts on them;
    // without it Return would break the line while the completion list is open.
    m_textView->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_textView);
    setFocusProxy(m_textView);

    // Starting a running timer starts its interval over, so validationRequested comes once the
    // typing has paused for debounceMilliseconds, not once for each key. The raw text is read when
    // the timer fires and so is the latest.
    m_validationTimer.setSingleShot(true);
    m_validationTimer.setInterval(debounceMilliseconds);
    connect(&m_validationTimer, &QTimer::timeout, this, [this] { emit validationRequested(rawText()); });
    connect(m_textView, &PillTextView::charactersChanged, this, &VornEditorView::charactersChanged);
    connect(m_textView, &PillTextView::clearResultsRequested, this, &VornEditorView::clearResultsRequested);
    connect(m_textView, &PillTextView::queryExecutionRequested, this, &VornEditorView::queryExecutionRequested);
    connect(m_textView, &PillTextView::queryApplyRequested, this, &VornEditorView::queryApplyRequested);
    // The list serves a caret: once text is selected (Shift and an arrow, a
    // click and drag, a pill chosen) it goes, as it goes when a change
    // leaves a selection, instead of taking the next Tab or Return.
    connect(m_textView, &QPlainTextEdit::selectionChanged, this, [this] {
        if (isCompletionPanelVisible() && (m_textView->textCursor().hasSelection() || m_textView->selectedRanges().size() > 1)) {
            qCDebug(lcEditor) << "completion list closed: the selection covers text";
            hidePanel();
        }
    });

    // The panel has to exist before the first edit by the user, because showCompletions uses it
    // without a check. The initial text comes last: its insertion already runs through
    // charactersChanged, which needs the colouring. Being a programmatic change it opens no list
    // and starts no timer.
    setupAutocompletePanel();
    replaceAllText(initialText);
}

VornEditorView::~VornEditorView()
{
    // The text view's document goes with it; the colouring must not hear it.
    m_textView->setBlockFormatSource(nullptr);
    // The colouring is a member and dies before the QWidget destructor deletes the child text
    // view. Both ways to it, the format source and the signals that end in charactersChanged, are
    // therefore cut while it is still alive.
    disconnect(m_textView, nullptr, this, nullptr);
    delete m_panel;
}

void VornEditorView::setupAutocompletePanel()
{
    // The panel gets its theme when it is built, so setTheme calls this again for a new one. The
    // old panel's connection goes with it, hence the connect each time; a list open at that moment
    // closes.
    delete m_panel;
    m_panel = new AutocompletePanel(m_theme, this);
    connect(m_panel, &AutocompletePanel::itemSelected, this, &VornEditorView::panelItemSelected);
}

const QString& VornEditorView::storageText() const
{
    return m_textView->pillTextStorage().text();
}

QString VornEditorView::rawText() const
{
    return m_textView->rawText();
}

qsizetype VornEditorView::cursorPosition() const
{
    return m_textView->textCursor().position();
}

qsizetype VornEditorView::rawCursorPosition() const
{
    return m_textView->rawTextPosition(cursorPosition());
}

// An empty `now` is allowed: dateCompletionItems then reads the system clock.
void VornEditorView::setDateContext(GregorianCalendar calendar, std::function<QDateTime()> now)
{
    m_calendar = std::move(calendar);
    m_now = std::move(now);
}

// --- The whole text.

void VornEditorView::replaceAllText(const QString& text)
{
    // Removing the old text and inserting the new are changes like any other and are announced
    // with contentChanged; the guard only keeps them from opening the list or starting the
    // validation timer.
    const Programmatic guard(m_programmatic);
    QTextDocument* document = m_textView->document();
    // A new text starts a new history.
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.insertText(text, PillTextView::plainFormat());
    m_textView->pillifyRange({0, storageText().size()}, true);
    // Switched on again only after the pills are made, so that undo cannot lead back to the empty
    // document or to the text before its pills.
    document->setUndoRedoEnabled(true);
    m_textView->moveCursor(QTextCursor::Start);
    m_colouring->recolourAll();
    m_textView->applyUnderlining();
}

void VornEditorView::setText(const QString& text)
{
    // The replacement waits for the next turn of the event loop: a caller that reads the text
    // right after setText still gets the old one. Code that needs the text at once calls
    // replaceAllText.
    QPointer<VornEditorView> self(this);
    QTimer::singleShot(0, this, [self, text] {
        if (self)
            self->replaceAllText(text);
    });
}

void VornEditorView::rerenderFramePills()
{
    const Programmatic guard(m_programmatic);
    PillTextStorage& storage = m_textView->pillTextStorage();
    QTextCursor cursor(m_textView->document());
    bool editing = false;
    // The edit block is opened by the first real change, so a lookup that alters no name leaves no
    // empty step in the undo history. Both passes below share the block and are undone together.
    const auto begin = [&] {
        if (!editing)
            cursor.beginEditBlock();
        editing = true;
    };
    // Pills never change their name in place: each frame pill is made anew.
    const std::vector<PillText::PlacedPill> pills = storage.pills();
    // `pills` is a copy, and each replacement puts one character in the place of one, so the
    // positions still to come stay right while the document changes.
    for (const PillText::PlacedPill& placed : pills) {
        const auto* frame = dynamic_cast<const FrameReferencePill*>(placed.pill.get());
        if (!frame)
            continue;
        // A frame the lookup doesn't know is shown under its id.
        const QString name = m_frameNameLookup.value(frame->frameId(), frame->frameId());
        if (name == frame->displayName())
            continue;
        begin();
        cursor.setPosition(int(placed.position));
        cursor.setPosition(int(placed.position) + 1, QTextCursor::KeepAnchor);
        cursor.insertText(QString(QChar(PillText::attachmentCharacter)),
            PillTextObject::format(std::make_shared<FrameReferencePill>(frame->frameId(), name)));
    }
    // Frame references still written as text become pills, back to front.
    const QString text = storage.text();
    // This reads a copy of the text and changes nothing in the document; it only tells where
    // references stand.
    const PillText read = FrameReferencePillDataDetector::shared().pillify(text, m_frameNameLookup);
    if (!read.pills().empty()) {
        std::vector<TextRange> references;
        qsizetype at = 0; // in `text`: a reference reads back exactly as written
        for (const PillText::Run& run : read.runs()) {
            const qsizetype length = run.pill ? run.pill->textualRepresentation().size() : run.range.length;
            // A stretch that holds an attachment character already contains a pill and is left
            // alone. `at` counts in the written text: after a plain run of 5 characters, a
            // reference written with 30 is noted as {5, 30} and `at` moves on to 35.
            if (run.pill && !QStringView(text).mid(at, length).contains(QChar(PillText::attachmentCharacter)))
                references.push_back({at, length});
            at += length;
        }
        // Going backwards keeps the earlier positions valid. With references of 30 characters at 5
        // and at 50, replacing the first one first would shorten the text by 29 and move the
        // second to 21.
        for (auto it = references.rbegin(); it != references.rend(); ++it) {
            begin();
            cursor.setPosition(int(it->location));
            cursor.setPosition(int(it->end()), QTextCursor::KeepAnchor);
            // The first 17 and the last 2 characters of the reference are dropped, 19 in all: one
            // of 30 characters leaves an id of 11. `text` is the copy from before the edits, which
            // the noted positions belong to.
            const QString id = text.mid(it->location + 17, it->length - 19);
            cursor.insertText(QString(QChar(PillText::attachmentCharacter)),
                PillTextObject::format(std::make_shared<FrameReferencePill>(id, m_frameNameLookup.value(id, id))));
        }
    }
    // Only a block that was begun may be ended; the calls have to balance.
    if (editing)
        cursor.endEditBlock();
    m_textView->applyUnderlining();
}

void VornEditorView::setFrameNameLookup(FrameNameLookup lookup)
{
    // The lookup must be stored first, because rerenderFramePills reads the names from the member.
    m_frameNameLookup = std::move(lookup);
    m_textView->setFrameNameLookup(m_frameNameLookup);
    rerenderFramePills();
}

void VornEditorView::setTheme(const VornEditorTheme& theme)
{
    // The text view, the colouring, the quick help provider and the panel are each handed the
    // theme separately, so anything new that keeps a theme has to be updated here as well.
    m_theme = theme;
    applyScrollerAppearance(*m_textView, m_theme);
    m_textView->setEditorTheme(m_theme);
    auto provider = std::make_shared<QuickHelpProvider>(m_language, m_theme);
    m_quickHelpProvider = provider;
    m_textView->setQuickHelpProvider(provider);
    m_colouring->setTheme(m_theme);
    setupAutocompletePanel();
}

void VornEditorView::updateDiagnostics(std::vector<VornEditorDiagnostic> diagnostics)
{
    m_textView->setDiagnostics(sortedBySeverity(std::move(diagnostics)));
    m_textView->updateLineDiagnosticViews(m_theme);
}

void VornEditorView::setValueCompletions(std::vector<ColumnValueEntity> values)
{
    m_valueCompletions = std::move(values);
    if (m_valueCompletions.empty())
        return;
    QPointer<VornEditorView> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->showValueCompletionsIfInsideString();
    });
}

// This runs a turn after setValueCompletions, and the caret, the text and the values may have
// changed in between, so all of them are checked again.
void VornEditorView::showValueCompletionsIfInsideString()
{
    const QTextCursor cursor = m_textView->textCursor();
    if (cursor.hasSelection() || m_valueCompletions.empty())
        return;
    const qsizetype position = cursor.position();
    if (position > storageText().size())
        return;
    if (const auto literal = stringLiteralContext(storageText(), position))
        showCompletions(literal->start, literal->typed);
}

// --- Edits.

void VornEditorView::charactersChanged(int position, int removed, int added)
{
    // The colouring has to hear of every change, the view's own too: its tokens are kept as
    // positions in the text, and one missed insertion would leave those after it shifted.
    m_colouring->charactersChanged(position, removed, added);
    emit contentChanged(rawText());
    if (m_programmatic == 0)
        textDidChange();
}

void VornEditorView::restartValidationTimer()
{
    m_validationTimer.start();
}

void VornEditorView::hidePanel()
{
    if (m_panel)
        m_panel->hidePanel();
}

bool VornEditorView::isCompletionPanelVisible() const
{
    return m_panel && m_panel->isVisible();
}

void VornEditorView::textDidChange()
{
    const QTextCursor cursor = m_textView->textCursor();
    const QString& text = storageText();
    const qsizetype caret = cursor.position();
    // A lambda, so that each early return leaves only the decision about the list; the validation
    // timer below is restarted whatever was decided.
    const auto decide = [&] {
        // Several selections are typed into alike; completion serves one.
        if (cursor.hasSelection() || text.isEmpty() || isInsideLineComment(text, caret)
            || m_textView->selectedRanges().size() > 1) {
            hidePanel();
            return;
        }
        // Where nothing can be shown, a panel still open from before goes.
        if (const auto literal = stringLiteralContext(text, caret)) {
            if (m_valueCompletions.empty() || !showCompletions(literal->start, literal->typed))
                hidePanel();
            return;
        }
        // Inside a string literal this is not reached: there only values are offered, not keywords
        // or columns. A word that begins with something other than a letter, such as the number
        // 12, closes the list.
        if (const auto word = wordBeforeCursor(text, caret)) {
            if (!word->word.at(0).isLetter() || !showCompletions(word->start, word->word))
                hidePanel();
            return;
        }
        // Directly after the dot of a chain there is no word yet, so the applicable functions are
        // offered unfiltered, with an empty prefix.
        const auto chain = DotChainDetector::detect(text, caret);
        if (!chain || !chain->partialMethod.isEmpty() || !showCompletions(chain->partialMethodRange.location, QString()))
            hidePanel();
    };
    decide();
    restartValidationTimer();
}

// Called for Ctrl+Space. Unlike textDidChange it also accepts words that don't begin with a
// letter, and it leaves the panel as it is when there is nothing to show.
void VornEditorView::showCompletionsAtCursor()
{
    const QTextCursor cursor = m_textView->textCursor();
    const QString& text = storageText();
    if (cursor.hasSelection() || text.isEmpty())
        return;
    const qsizetype caret = cursor.position();
    if (!m_valueCompletions.empty()) {
        if (const auto literal = stringLiteralContext(text, caret)) {
            showCompletions(literal->start, literal->typed);
            return;
        }
    }
    if (const auto word = wordBeforeCursor(text, caret))
        showCompletions(word->start, word->word);
}

// --- Candidates.

std::vector<CompletionItem> VornEditorView::dateCompletionItems(const QString& typed) const
{
    if (m_valueCompletions.empty())
        return {};
    // The type of the first value decides for the whole list, so the values are expected to be of
    // one type.
    const std::optional<DateInputParser::Mode> mode = dateMode(m_valueCompletions.front().valueType);
    if (!mode)
        return {};
    const std::function<QDateTime()> now = m_now ? m_now : [] { return QDateTime::currentDateTime(); };
    const DateInputParser parser(*mode, m_calendar, std::make_shared<VornDateParser>(m_calendar, now));
    std::vector<CompletionItem> items;
    for (const DateInputSuggestion& suggestion : parser.suggestions(typed, now())) {
        items.push_back({suggestion.canonicalValue, QString(), CompletionType::dateSuggestion,
            std::make_shared<DateSuggestionEntity>(suggestion, typed)});
    }
    return items;
}

// No result and an empty one differ: without a chain the caller goes on to the general list, while
// a chain with no applicable function gives an empty list and keeps keywords and columns out.
std::optional<std::vector<CompletionItem>> VornEditorView::dotChainCompletionItems() const
{
    const QString& text = storageText();
    const qsizetype caret = cursorPosition();
    if (stringLiteralContext(text, caret))
        return std::nullopt;
    const auto chain = DotChainDetector::detect(text, caret);
    if (!chain)
        return std::nullopt;
    // When two columns share a name, the later one's type replaces the earlier one's; the same
    // holds for the return types of functions below.
    QHash<QString, QString> columnTypes;
    for (const ColumnReferenceEntity& column : m_columnCompletions)
        columnTypes.insert(column.name, column.dataType);
    QHash<QString, QString> returnTypes;
    for (const LanguageFunction& function : m_language.functions) {
        if (function.returnType)
            returnTypes.insert(function.name, *function.returnType);
    }
    const std::optional<QString> type = DotChainDetector::resolveType(chain->lhsText, columnTypes, returnTypes);
    std::vector<CompletionItem> items;
    for (const LanguageFunction& function : DotChainDetector::applicableFunctions(type, m_language.functions)) {
        CompletionItem item{function.name, function.description, CompletionType::function,
            std::make_shared<LanguageFunction>(function)};
        item.isDotChainMethod = true;
        items.push_back(std::move(item));
    }
    return items;
}

VornEditorView::Candidates VornEditorView::completionCandidates() const
{
    const qsizetype caret = cursorPosition();
    // A literal comes first, and only when there are values to offer. Dates read from the typed
    // text stand before the column's values, and the `true` asks the list for prefix search, which
    // the other two results don't use.
    if (const auto literal = stringLiteralContext(storageText(), caret); literal && !m_valueCompletions.empty()) {
        std::vector<CompletionItem> items = dateCompletionItems(literal->typed);
        for (CompletionItem& value : valueCompletionItems(m_valueCompletions))
            items.push_back(std::move(value));
        return {std::move(items), true};
    }
    if (auto chain = dotChainCompletionItems())
        return {std::move(*chain), false};
    std::vector<CompletionItem> items = m_language.completionItems();
    for (CompletionItem& column : columnCompletionItems(m_columnCompletions))
        items.push_back(std::move(column));
    for (CompletionItem& frame : frameCompletionItems(m_frameCompletions))
        items.push_back(std::move(frame));
    return {std::move(items), false};
}

// `position` is where the word starts, not the caret: for `sel` as the whole text it is 0 of 3 and
// the list can show, whereas an anchor at 3 is refused. On false the panel is untouched, and
// textDidChange then hides it.
bool VornEditorView::showCompletions(qsizetype position, const QString& prefix)
{
    // A completion anchored at the very end of the text is not shown.
    if (position < 0 || position >= storageText().size() || !window() || !isVisible())
        return false;
    QTextCursor at(m_textView->document());
    at.setPosition(int(position));
    const QRect character = m_textView->cursorRect(at);
    // A preferred position wins over the room there is. Without one, a caret at 450 in a viewport
    // 600 high leaves 150, less than 200, and counts as above; a caret at 300 leaves 300 and does
    // not.
    const int spaceBelow = m_textView->viewport()->height() - character.top();
    const bool above = m_preferredPanelPosition == PanelPosition::above
        || (!m_preferredPanelPosition && spaceBelow < 200);
    Candidates candidates = completionCandidates();
    AutocompletePanelView* list = m_panel->autocompleteView();
    // The search mode has to be set before showSuggestions, which filters the new items by the
    // prefix.
    list->usePrefixSearch = candidates.prefixSearch;
    list->setDetailPosition(detailPosition(above));
    list->arrangeViews();
    // The rows' titles start where the word starts: the icon column lies
    // left of the caret.
    const QPoint bottomLeft = m_textView->viewport()->mapToGlobal(character.bottomLeft());
    const QPoint anchor(bottomLeft.x() - 35, bottomLeft.y() - int(AutocompletePanelMetrics::belowOffset));
    m_panel->showSuggestions(std::move(candidates.items), prefix, anchor);
    return true;
}

// --- Acceptance.

void VornEditorView::panelItemSelected(const CompletionItem& item)
{
    QTextCursor selection = m_textView->textCursor();
    if (selection.hasSelection())
        return;
    const QString text = storageText();
    const qsizetype caret = selection.position();
    std::optional<qsizetype> start;
    if (const auto word = wordBeforeCursor(text, caret))
        start = word->start;
    qsizetype end = caret;
    QString insertion = item.insertionText();

    // Both must hold: an entry that can give a literal value, and a caret inside a literal.
    // Outside one, the entry's ordinary insertion text is used.
    const auto* literalValue = dynamic_cast<const StringLiteralValueProviding*>(item.entity.get());
    const std::optional<StringLiteralContext> literal = stringLiteralContext(text, caret);
    if (literalValue && literal) {
        // The value goes inside the literal the user opened, its quotes
        // doubled, and closes it with the literal's own quote.
        start = literal->start;
        QString value = literalValue->stringLiteralValue();
        // With a single quote as the literal's quote, O'Brien becomes O''Brien, and the closing
        // quote is added after it.
        value.replace(literal->quote, QString(2, literal->quote));
        insertion = value + literal->quote;
        // The rest of the literal is replaced together with its closing quote, as the insertion
        // brings its own: in 'Bo' with the caret at 3 and the closing quote at 3, `end` is 4. With
        // no closing quote known, a matching quote right at the caret is taken along.
        if (literal->closing && *literal->closing >= caret)
            end = *literal->closing + 1;
        else
            end = caret + (caret < text.size() && text[caret] == literal->quote ? 1 : 0);
    }
    // Without a word before the caret the entry can still follow a dot directly; anywhere else
    // there is no place to put it and nothing is inserted.
    if (!start) {
        if (literal)
            return;
        const auto chain = DotChainDetector::detect(text, caret);
        if (!chain || !chain->partialMethod.isEmpty())
            return;
        start = chain->partialMethodRange.location;
    }

    // The guard keeps the insertion from opening the list again through textDidChange. That also
    // skips the timer, which is why it is restarted by hand at the end.
    const Programmatic guard(m_programmatic);
    QTextCursor edit(m_textView->document());
    edit.beginEditBlock();
    edit.setPosition(int(*start));
    edit.setPosition(int(end), QTextCursor::KeepAnchor);
    edit.insertText(insertion, PillTextView::plainFormat());
    qsizetype pillified = insertion.size();
    // $0 marks where the caret goes. For `count($0)` the marker is at 6: its two characters are
    // removed and only the 6 before it are searched for pills, so the converted range ends exactly
    // where the marker stood.
    const qsizetype marker = insertion.indexOf(QStringLiteral("$0"));
    if (marker >= 0) {
        edit.setPosition(int(*start + marker));
        edit.setPosition(int(*start + marker + 2), QTextCursor::KeepAnchor);
        edit.removeSelectedText();
        pillified = marker;
    }
    // Done inside the edit block, so one undo takes back the insertion and its pills. The caret is
    // set from the returned range, because pills can make the text shorter than what was inserted.
    const TextRange converted = m_textView->pillifyRange({*start, pillified});
    edit.endEditBlock();
    QTextCursor caretAfter = m_textView->textCursor();
    caretAfter.setPosition(int(converted.end()));
    m_textView->setTextCursor(caretAfter);
    hidePanel();

    // The first placeholder of an inserted call is left selected for typing over.
    QPointer<VornEditorView> self(this);
    // The search reaches one character beyond the insertion on both sides: 9 characters inserted
    // at 10 give 9 to 20. At the start of the text it begins at 0.
    const qsizetype from = std::max<qsizetype>(*start - 1, 0);
    const qsizetype span = insertion.size() + 2;
    QTimer::singleShot(5, this, [self, from, span] {
        if (!self)
            return;
        PillTextStorage& storage = self->m_textView->pillTextStorage();
        // The text may have shrunk before the timer fires, so the span is cut to what is left, and
        // to 0 when `from` lies past the end.
        const qsizetype length = std::min(span, storage.text().size() - from);
        const std::shared_ptr<Pill> first = storage.firstPill({from, std::max<qsizetype>(0, length)});
        if (first && !dynamic_cast<const FrameReferencePill*>(first.get())) {
            self->m_textView->selectPill(first);
            self->m_textView->ensureCursorVisible();
        }
    });
    restartValidationTimer();
}

// --- Keys.

bool VornEditorView::handlePanelKey(int key, Qt::KeyboardModifiers modifiers)
{
    // With any modifier held the key belongs to the text, so Shift and an arrow still selects
    // while the list is open. True means that the key is used up and the text view does not get
    // it.
    if (!isCompletionPanelVisible() || modifiers != Qt::NoModifier)
        return false;
    AutocompletePanelView* list = m_panel->autocompleteView();
    switch (key) {
    case Qt::Key_Up: list->selectPreviousRow(); return true;
    case Qt::Key_Down: list->selectNextRow(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab: list->confirmSelection(); return true;
    case Qt::Key_Escape: hidePanel(); return true;
    default: return false;
    }
}

// False leaves the character to the text view's ordinary input; true means that the pairing rules
// have dealt with it and it must not be inserted again.
bool VornEditorView::handleTypedCharacter(const QString& typed)
{
    const QTextCursor cursor = m_textView->textCursor();
    const TextRange range{cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
    const TypingEdit edit = pairedTyping(storageText(), range, typed, m_textView->hasSelectedPill());
    switch (edit.kind) {
    case TypingEdit::Kind::allow:
        return false;
    case TypingEdit::Kind::moveCaret: {
        QTextCursor moved = m_textView->textCursor();
        moved.setPosition(int(edit.caret));
        m_textView->setTextCursor(moved);
        return true;
    }
    // No Programmatic guard here: this is the user's typing, and the completion list and the
    // validation timer have to follow it.
    case TypingEdit::Kind::replace: {
        QTextCursor replaced(m_textView->document());
        replaced.setPosition(int(edit.range.location));
        replaced.setPosition(int(edit.range.end()), QTextCursor::KeepAnchor);
        replaced.insertText(edit.text, PillTextView::plainFormat());
        QTextCursor caret = m_textView->textCursor();
        caret.setPosition(int(edit.caret));
        m_textView->setTextCursor(caret);
        return true;
    }
    }
    return false;
}

bool VornEditorView::eventFilter(QObject* watched, QEvent* event)
{
    // The panel serves the caret: when the keyboard leaves the text (to the
    // host's next field, another window) it goes too, unless the panel
    // itself was activated (it gives the activation straight back).
    if (watched == m_textView && event->type() == QEvent::FocusOut) {
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason
            || QApplication::activeWindow() != m_panel)
            hidePanel();
        return QWidget::eventFilter(watched, event);
    }
    if (watched != m_textView || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is removed so that the keypad's Enter and arrows count as unmodified keys in
    // the comparisons below.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    // The panel comes before all other handling, so Return and Tab choose an entry instead of
    // changing the text.
    if (handlePanelKey(key->key(), modifiers))
        return true;
    if (key->key() == Qt::Key_Space && modifiers == Qt::ControlModifier && m_textView->selectedRanges().size() == 1) {
        showCompletionsAtCursor();
        return true;
    }
    if (key->key() == Qt::Key_Backspace && modifiers == Qt::NoModifier && !m_textView->hasSelectedPill()
        && m_textView->selectedRanges().size() == 1) {
        const QTextCursor cursor = m_textView->textCursor();
        if (const auto pair = pairDeletion(storageText(), {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()})) {
            QTextCursor deletion(m_textView->document());
            deletion.setPosition(int(pair->location));
            deletion.setPosition(int(pair->end()), QTextCursor::KeepAnchor);
            deletion.removeSelectedText();
            return true;
        }
        // Not between a pair: the text view deletes as usual.
        return false;
    }
    const QString text = key->text();
    // Return and Backspace also carry a text of one character, but not a printable one. Characters
    // outside the basic plane take two units in a QString and go to the text view unpaired.
    const bool plainTyping = (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier && text.size() == 1 && text[0].isPrint();
    if (plainTyping && m_textView->selectedRanges().size() == 1 && handleTypedCharacter(text))
        return true;
    return QWidget::eventFilter(watched, event);
}

void VornEditorView::hideEvent(QHideEvent* event)
{
    // The host put the editor away (a pane closed, a page changed): its
    // panel, a window of its own, must not stay on screen without it.
    hidePanel();
    QWidget::hideEvent(event);
}

// Receives the keys that the text view did not accept, which Qt passes on to the parent widget.
// The modifiers are compared exactly, so Ctrl+Shift+Return asks only to apply, not to execute.
void VornEditorView::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier && event->key() == Qt::Key_K) {
        emit clearResultsRequested();
        return;
    }
    if (event->key() == Qt::Key_Return && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        emit queryApplyRequested();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::ControlModifier) {
        emit queryExecutionRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vorn::editor
