#pragma once
// A small XML answer (S3's listings and errors, STS's identity) as a tree of
// elements, read by the engine's expat parser (no document type
// declarations, names without namespaces). Answers are read whole and are
// bounded by the caller.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cvorn {

struct XmlElement {
    std::string name;
    std::string text; // the element's own character data
    std::vector<std::unique_ptr<XmlElement>> children;

    // The first child named `name`, or null.
    [[nodiscard]] const XmlElement* child(std::string_view name) const;
    // Every child named `name`, in order.
    [[nodiscard]] std::vector<const XmlElement*> all(std::string_view name) const;
    // The text of the element at `path` of child names, or empty.
    [[nodiscard]] std::string textAt(std::initializer_list<std::string_view> path) const;
};

// The root element of `xml`; nothing when it is not well-formed XML.
[[nodiscard]] std::unique_ptr<XmlElement> parseXml(std::string_view xml);

} // namespace cvorn
