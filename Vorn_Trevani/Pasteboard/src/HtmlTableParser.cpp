#include "VornTrevani/Pasteboard/HtmlTableParser.h"

#include "PasteboardLogging.h"

#include <gumbo.h>

#include <memory>
#include <vector>

namespace vorn {

namespace {

using GumboOutputPtr = std::unique_ptr<GumboOutput, void (*)(GumboOutput*)>;

bool isElement(const GumboNode* node, GumboTag tag)
{
    return node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == tag;
}

// The children of an element or of the document, in order.
const GumboVector* childrenOf(const GumboNode* node)
{
    if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE)
        return &node->v.element.children;
    if (node->type == GUMBO_NODE_DOCUMENT)
        return &node->v.document.children;
    return nullptr;
}

// Every descendant of `root` (not `root` itself) in document order, handed to
// `visit`; `visit` returns false to skip that node's own descendants.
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
        if (visit(node))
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

// The text of all descendant text nodes, trimmed, inner white space runs as one space.
QString cellText(const GumboNode* cell)
{
    QString raw;
    forEachDescendant(cell, [&raw](const GumboNode* node) {
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA)
            raw += QString::fromUtf8(node->v.text.text);
        else if (separatesText(node))
            raw += u' ';
        return true;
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

QList<QStringList> parseHTMLTableRows(const QString& html, const ReportMessage& report)
{
    const QByteArray utf8 = html.toUtf8();
    GumboOutputPtr output(gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), size_t(utf8.size())),
        [](GumboOutput* parsed) { gumbo_destroy_output(&kGumboDefaultOptions, parsed); });
    if (!output || !output->document) {
        qCInfo(lcPasteboard, "The pasted HTML could not be parsed.");
        if (report)
            report(QStringLiteral("The pasted HTML could not be parsed."));
        return {};
    }

    QList<QStringList> rows;
    forEachDescendant(output->document, [&rows](const GumboNode* node) {
        if (!isElement(node, GUMBO_TAG_TR))
            return true;
        QStringList cells;
        forEachDescendant(node, [&cells](const GumboNode* inner) {
            if (isElement(inner, GUMBO_TAG_TD) && cells.size() < 2)
                cells.append(cellText(inner));
            return true;
        });
        if (!cells.isEmpty())
            rows.append(cells);
        // Rows of nested tables are rows of the document too.
        return true;
    });
    return rows;
}

} // namespace vorn
