/*
 * Turns one complete XML text into a tree that owns its elements, then finds elements in it by
 * name. Parser callbacks drive a builder: a start tag hangs a new element under the innermost open
 * one, text goes to that element, an end tag closes it. Lookups return raw pointers into the tree,
 * so they last no longer than the root.
 */
#include "XmlTree.h"

#include "Readers/XmlParser.h"

#include <stdexcept>

namespace cvorn {

namespace {

class TreeBuilder : public XmlParser::Handler {
public:
    // The limit is tested before the push: with 64 elements open a 65th is taken, with 65 open the
    // next throws.
    void start(std::string_view name, const char**) override
    {
        // Nesting is bounded: no answer of these services goes deep.
        if (m_open.size() > 64)
            throw std::runtime_error("the XML nests too deeply");
        auto element = std::make_unique<XmlElement>();
        element->name = std::string(name);
        XmlElement* raw = element.get();
        if (m_open.empty())
            root = std::move(element);
        else
            m_open.back()->children.push_back(std::move(element));
        m_open.push_back(raw);
    }
    void end(std::string_view) override { m_open.pop_back(); }
    void text(std::string_view text) override
    {
        // Expat may deliver one run of text in several calls, so the pieces are joined.
        if (!m_open.empty())
            m_open.back()->text += text;
    }

    std::unique_ptr<XmlElement> root;

private:
    std::vector<XmlElement*> m_open;
};

} // namespace

const XmlElement* XmlElement::child(std::string_view name) const
{
    for (const auto& each : children) {
        if (each->name == name)
            return each.get();
    }
    return nullptr;
}

std::vector<const XmlElement*> XmlElement::all(std::string_view name) const
{
    std::vector<const XmlElement*> found;
    for (const auto& each : children) {
        if (each->name == name)
            found.push_back(each.get());
    }
    return found;
}

std::string XmlElement::textAt(std::initializer_list<std::string_view> path) const
{
    // The path starts below this element. An empty path gives its own text, and a missing element
    // reads the same as an empty one.
    const XmlElement* at = this;
    for (const std::string_view name : path) {
        at = at->child(name);
        if (!at)
            return {};
    }
    return at->text;
}

std::unique_ptr<XmlElement> parseXml(std::string_view xml)
{
    TreeBuilder builder;
    try {
        XmlParser parser(builder, "an answer");
        parser.feed(xml.data(), xml.size(), true);
    } catch (const std::exception&) {
        return nullptr;
    }
    return std::move(builder.root);
}

} // namespace cvorn
