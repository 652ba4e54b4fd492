#include "VornTrevani/Pasteboard/HtmlTableParser.h"

#include "PasteboardLogging.h"

#include <gumbo.h>

#include <QByteArrayView>

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <time.h>

namespace vorn {

namespace {

// ---- the parser's memory and work: one arena, dropped whole ----

// The CPU time the calling thread has spent.
std::chrono::nanoseconds threadCpuTime()
{
    timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Gumbo allocates through the options' functions and frees its tree
// recursively (a deep tree overflows the stack). Its nodes come from here
// instead and go all at once with the arena. The parser calls in here for
// every token it reads (each tag, comment and run of text), so this is also
// where its work is measured as it parses: the parse is abandoned past the
// memory budget, or once the thread has spent the parse's CPU time (markup
// that makes the parser walk its whole stack of open elements for every tag
// is quadratic: a megabyte took most of a minute). The allocator jumps back
// out of the parser (plain C, which holds nothing but arena memory on its
// stack).
class ParseArena {
public:
    ParseArena(size_t budget, std::chrono::nanoseconds work)
        : m_budget(budget)
        , m_deadline(threadCpuTime() + work)
    {
    }
    ~ParseArena()
    {
        for (void* block : m_blocks)
            std::free(block);
    }
    ParseArena(const ParseArena&) = delete;
    ParseArena& operator=(const ParseArena&) = delete;

    static void* allocate(void* self, size_t bytes) { return static_cast<ParseArena*>(self)->take(bytes); }
    static void release(void*, void*) {}

    std::jmp_buf overBudget;

private:
    static constexpr size_t blockBytes = size_t(1) << 20;
    static constexpr size_t alignment = alignof(std::max_align_t);
    // Reading the thread's clock is a system call: once every so many
    // allocations (a few tokens' worth).
    static constexpr unsigned stepsPerClockReading = 64;

    void* take(size_t bytes)
    {
        if (++m_steps % stepsPerClockReading == 0 && threadCpuTime() > m_deadline)
            std::longjmp(overBudget, 1);
        bytes = (std::max<size_t>(bytes, 1) + alignment - 1) / alignment * alignment;
        if (bytes > m_budget - std::min(m_budget, m_used))
            std::longjmp(overBudget, 1);
        m_used += bytes;
        if (bytes > blockBytes / 4)
            return keep(std::malloc(bytes));
        if (m_left < bytes) {
            m_next = static_cast<char*>(keep(std::malloc(blockBytes)));
            m_left = blockBytes;
        }
        void* given = m_next;
        m_next += bytes;
        m_left -= bytes;
        return given;
    }

    void* keep(void* block)
    {
        if (!block)
            std::longjmp(overBudget, 1);
        m_blocks.push_back(block);
        return block;
    }

    size_t m_budget;
    std::chrono::nanoseconds m_deadline;
    unsigned m_steps = 0;
    size_t m_used = 0;
    std::vector<void*> m_blocks;
    char* m_next = nullptr;
    size_t m_left = 0;
};

// The parsed document, or null when the arena's budget ran out. Nothing of
// C++ with a destructor lives between the jump's two ends.
GumboOutput* parseWithin(ParseArena& arena, const GumboOptions& options, const char* text, size_t length)
{
    if (setjmp(arena.overBudget) != 0)
        return nullptr;
    return gumbo_parse_with_options(&options, text, length);
}

// ---- walking the tree ----

bool isElement(const GumboNode* node, GumboTag tag)
{
    return node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == tag;
}

// The children of an element or of the document, in order. A template's
// content is inert: it is no part of the page.
const GumboVector* childrenOf(const GumboNode* node)
{
    if (node->type == GUMBO_NODE_ELEMENT)
        return &node->v.element.children;
    if (node->type == GUMBO_NODE_DOCUMENT)
        return &node->v.document.children;
    return nullptr;
}

// Every descendant of `root` (not `root` itself) in document order, handed to
// `visit`, which answers whether to go into that node's own descendants
// (Into), past them (Past), or to stop the walk (Stop).
enum class Walk { into, past, stop };

template <class Visit>
void forEachDescendant(const GumboNode* root, Visit visit)
{
    std::vector<const GumboNode*> stack;
    auto pushChildren = [&stack](const GumboNode* node) {
        if (const GumboVector* children = childrenOf(node))
            for (unsigned i = children->length; i > 0; --i)
                stack.push_back(static_cast<const GumboNode*>(children->data[i - 1]));
    };
    pushChildren(root);
    while (!stack.empty()) {
        const GumboNode* node = stack.back();
        stack.pop_back();
        const Walk next = visit(node);
        if (next == Walk::stop)
            return;
        if (next == Walk::into)
            pushChildren(node);
    }
}

bool isHtmlWhiteSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r' || c == QChar(0x00A0);
}

// Elements whose boundaries separate words, as a browser lays them out.
bool separatesText(const GumboNode* node)
{
    if (node->type != GUMBO_NODE_ELEMENT)
        return false;
    switch (node->v.element.tag) {
    case GUMBO_TAG_BR:
    case GUMBO_TAG_P:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH:
        return true;
    default:
        return false;
    }
}

// Elements whose text a page never shows.
bool hidesText(const GumboNode* node)
{
    return isElement(node, GUMBO_TAG_SCRIPT) || isElement(node, GUMBO_TAG_STYLE) || isElement(node, GUMBO_TAG_TEMPLATE)
        || isElement(node, GUMBO_TAG_NOSCRIPT);
}

// The cell's own text: its descendant text nodes outside the tables nested
// in it, trimmed, inner white space runs as one space.
QString cellText(const GumboNode* cell)
{
    QString raw;
    forEachDescendant(cell, [&raw](const GumboNode* node) {
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
            raw += QString::fromUtf8(node->v.text.text);
            return Walk::past;
        }
        if (hidesText(node))
            return Walk::past;
        if (separatesText(node))
            raw += u' ';
        return isElement(node, GUMBO_TAG_TABLE) ? Walk::past : Walk::into;
    });
    QString text;
    text.reserve(raw.size());
    bool pendingSpace = false;
    for (QChar c : raw) {
        if (isHtmlWhiteSpace(c)) {
            pendingSpace = !text.isEmpty();
            continue;
        }
        if (pendingSpace)
            text += u' ';
        pendingSpace = false;
        text += c;
    }
    return text;
}

// Whether `node` nests: elements the parser closes by themselves when the
// next of their kind (or their parent's end) comes, and those it makes of
// its own accord, lie one beside another however many there are; a deep
// tree is one of elements whose tags nest.
bool nests(const GumboNode* node)
{
    if (node->type == GUMBO_NODE_TEMPLATE)
        return true;
    if (node->type != GUMBO_NODE_ELEMENT)
        return false;
    switch (node->v.element.tag) {
    case GUMBO_TAG_HTML:
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_BODY:
    case GUMBO_TAG_P:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH:
    case GUMBO_TAG_COLGROUP:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_OPTION:
    case GUMBO_TAG_OPTGROUP:
    case GUMBO_TAG_RB:
    case GUMBO_TAG_RP:
    case GUMBO_TAG_RT:
    case GUMBO_TAG_RTC:
        return false;
    default:
        return true;
    }
}

// The rows of the parsed document, in one walk: each row takes the first
// two data cells below it (a nested table's cells too), as they come; a
// row's walk ends with the row. The content of templates is inert: walked
// for its depth, never read. Nothing, and `tooDeep` set, for a tree whose
// elements nest deeper than a browser's parser nests them.
QList<QStringList> rowsOf(const GumboNode* document, bool& tooDeep)
{
    struct Visit {
        const GumboNode* node;
        int depth;
        bool inert;
        qsizetype endsRow; // the row whose walk ends here, or -1
    };
    QList<QStringList> rows;
    // The rows being walked that still take a cell, outermost first.
    std::vector<qsizetype> open;
    std::vector<Visit> stack;
    const auto pushChildren = [&stack](const GumboNode* node, int depth, bool inert) {
        const GumboVector* children = node->type == GUMBO_NODE_TEMPLATE ? &node->v.element.children : childrenOf(node);
        if (!children)
            return;
        for (unsigned i = children->length; i > 0; --i) {
            const auto* child = static_cast<const GumboNode*>(children->data[i - 1]);
            stack.push_back({child, depth + (nests(child) ? 1 : 0), inert, -1});
        }
    };
    pushChildren(document, 0, false);
    while (!stack.empty()) {
        const Visit visit = stack.back();
        stack.pop_back();
        if (visit.endsRow >= 0) {
            if (!open.empty() && open.back() == visit.endsRow)
                open.pop_back();
            continue;
        }
        if (visit.depth > maximumPastedHtmlDepth) {
            tooDeep = true;
            return {};
        }
        const bool inert = visit.inert || visit.node->type == GUMBO_NODE_TEMPLATE || hidesText(visit.node);
        if (!inert && isElement(visit.node, GUMBO_TAG_TR)) {
            rows.append(QStringList());
            open.push_back(rows.size() - 1);
            stack.push_back({visit.node, visit.depth, false, rows.size() - 1});
        } else if (!inert && isElement(visit.node, GUMBO_TAG_TD) && !open.empty()) {
            const QString text = cellText(visit.node);
            for (const qsizetype row : open)
                rows[row].append(text);
            std::erase_if(open, [&rows](qsizetype row) { return rows[row].size() == 2; });
        }
        pushChildren(visit.node, visit.depth, inert);
    }
    rows.removeIf([](const QStringList& row) { return row.isEmpty(); });
    return rows;
}

} // namespace

std::chrono::nanoseconds pastedHtmlParseTime(size_t bytes)
{
    return std::chrono::seconds(1) + std::chrono::nanoseconds(uint64_t(bytes) * 1000);
}

HtmlTableRows readHTMLTableRows(const QString& html, const ReportMessage& report)
{
    HtmlTableRows read;
    // Eight megabytes of UTF-8 are at least a million characters: a longer
    // text is refused before it is even converted.
    if (size_t(html.size()) > maximumPastedHtmlBytes) {
        read.tooLarge = true;
        return read;
    }
    const QByteArray utf8 = html.toUtf8();
    if (size_t(utf8.size()) > maximumPastedHtmlBytes) {
        read.tooLarge = true;
        return read;
    }

    ParseArena arena(pastedHtmlMemoryBudget, pastedHtmlParseTime(size_t(utf8.size())));
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &ParseArena::allocate;
    options.deallocator = &ParseArena::release;
    options.userdata = &arena;
    // The parser's own bound: errors past these are not recorded.
    options.max_errors = 100;
    const GumboOutput* output = parseWithin(arena, options, utf8.constData(), size_t(utf8.size()));
    if (!output) {
        read.tooLarge = true;
        return read;
    }
    if (!output->document) {
        qCInfo(lcPasteboard, "The pasted HTML could not be parsed.");
        if (report)
            report(QStringLiteral("The pasted HTML could not be parsed."));
        return read;
    }
    read.rows = rowsOf(output->document, read.tooLarge);
    return read;
}

QList<QStringList> parseHTMLTableRows(const QString& html, const ReportMessage& report)
{
    return readHTMLTableRows(html, report).rows;
}

} // namespace vorn
