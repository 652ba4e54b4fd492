#include "VornTrevani/Pasteboard/HtmlTableParser.h"

#include "PasteboardLogging.h"

#include <gumbo.h>

#include <QByteArrayView>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace vorn {

namespace {

// ---- the bounds, checked before parsing ----

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char lowered(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool nameIs(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::any_of(names.begin(), names.end(), [&](std::string_view each) { return each == name; });
}

// Elements that hold no others, and elements the parser closes by itself
// when the next of their kind (or their parent's end) comes: neither nests.
bool neverNests(std::string_view name)
{
    return nameIs(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source",
                            "track", "wbr", "keygen", "basefont", "bgsound", "frame", "image", "p", "li", "dt", "dd", "tr",
                            "td", "th", "thead", "tbody", "tfoot", "colgroup", "caption", "option", "optgroup", "rb", "rp",
                            "rt", "rtc", "html", "head", "body"});
}

// Elements whose content is text up to their own end tag.
bool holdsRawText(std::string_view name)
{
    return nameIs(name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes", "plaintext"});
}

// How deep the elements of `html` nest, as a quick scan of its tags counts
// it (unclosed elements stay open, as the parser keeps them), stopping once
// past `limit`.
int nestingDepth(std::string_view html, int limit)
{
    int depth = 0;
    size_t at = 0;
    const auto skipPast = [&](std::string_view end) {
        const size_t found = html.find(end, at);
        at = found == std::string_view::npos ? html.size() : found + end.size();
    };
    while ((at = html.find('<', at)) != std::string_view::npos) {
        ++at;
        if (html.substr(at, 3) == "!--") {
            at += 3;
            skipPast("-->");
            continue;
        }
        const bool closing = at < html.size() && html[at] == '/';
        if (closing)
            ++at;
        if (at >= html.size() || !isAsciiLetter(html[at]))
            continue;
        std::string name;
        while (at < html.size() && name.size() < 16 && (isAsciiLetter(html[at]) || (html[at] >= '0' && html[at] <= '9')))
            name.push_back(lowered(html[at++]));
        const size_t close = html.find('>', at);
        const bool selfClosing = close != std::string_view::npos && close > at && html[close - 1] == '/';
        at = close == std::string_view::npos ? html.size() : close + 1;
        if (closing) {
            if (!neverNests(name) && depth > 0)
                --depth;
            continue;
        }
        if (holdsRawText(name)) {
            // Its end tag, whatever the letters' case.
            while (at < html.size()) {
                const size_t end = html.find("</", at);
                if (end == std::string_view::npos) {
                    at = html.size();
                    break;
                }
                at = end + 2;
                std::string endName;
                for (size_t i = at; i < html.size() && endName.size() < name.size(); ++i)
                    endName.push_back(lowered(html[i]));
                if (endName == name)
                    break;
            }
            continue;
        }
        if (!selfClosing && !neverNests(name) && ++depth > limit)
            return depth;
    }
    return depth;
}

// ---- the parser's memory: one arena, dropped whole ----

// Gumbo allocates through the options' functions and frees its tree
// recursively (a deep tree overflows the stack). Its nodes come from here
// instead and go all at once with the arena; past the budget the parse is
// abandoned: the allocator jumps back out of the parser (plain C, which
// holds nothing but arena memory on its stack).
class ParseArena {
public:
    explicit ParseArena(size_t budget)
        : m_budget(budget)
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

    void* take(size_t bytes)
    {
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

} // namespace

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
    if (size_t(utf8.size()) > maximumPastedHtmlBytes
        || nestingDepth(std::string_view(utf8.constData(), size_t(utf8.size())), maximumPastedHtmlDepth) > maximumPastedHtmlDepth) {
        read.tooLarge = true;
        return read;
    }

    ParseArena arena(pastedHtmlMemoryBudget);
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

    forEachDescendant(output->document, [&read](const GumboNode* node) {
        if (hidesText(node))
            return Walk::past;
        if (!isElement(node, GUMBO_TAG_TR))
            return Walk::into;
        QStringList cells;
        forEachDescendant(node, [&cells](const GumboNode* inner) {
            if (hidesText(inner))
                return Walk::past;
            if (!isElement(inner, GUMBO_TAG_TD))
                return Walk::into;
            cells.append(cellText(inner));
            return cells.size() == 2 ? Walk::stop : Walk::into;
        });
        if (!cells.isEmpty())
            read.rows.append(cells);
        // Rows of nested tables are rows of the document too.
        return Walk::into;
    });
    return read;
}

QList<QStringList> parseHTMLTableRows(const QString& html, const ReportMessage& report)
{
    return readHTMLTableRows(html, report).rows;
}

} // namespace vorn
