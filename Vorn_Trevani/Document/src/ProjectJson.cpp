/*
 * Parses project text into a Json tree and writes a tree back as text. parseProjectJson runs the
 * library's SAX parser over ProjectSax, which builds the tree through a stack of open containers
 * and stops at the first duplicate key, excess depth or syntax error. The handler stores the
 * reason, and parseProjectJson turns it into a DecodingError.
 */
#include "VornTrevani/Document/ProjectJson.h"

#include "VornCore/Foundation/Json.h"
#include <unordered_set>
#include <vector>

namespace vorn {

namespace {

// Builds the tree like nlohmann's own DOM parser, with a depth limit and
// duplicate detection, appending object members directly.
class ProjectSax {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit ProjectSax(Json& root)
        : m_root(root)
    {
    }

    bool null() { return add(Json(nullptr)); }
    bool boolean(bool value) { return add(Json(value)); }
    bool number_integer(number_integer_t value) { return add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) { return add(Json(value)); }
    bool number_float(number_float_t value, const string_t&) { return add(Json(value)); }
    bool string(string_t& value) { return add(Json(std::move(value))); }
    bool binary(binary_t& value) { return add(Json(std::move(value))); }

    bool start_object(std::size_t)
    {
        if (!open(Json::object()))
            return false;
        m_keys.emplace_back();
        return true;
    }

    bool key(string_t& key)
    {
        // Each open object has its own set, so one name may recur in different objects.
        // {"a":1,"a":2} is refused instead of one value silently winning.
        if (!m_keys.back().insert(key).second) {
            m_error = "The member \"" + key + "\" appears twice in one object";
            return false;
        }
        m_key = std::move(key);
        return true;
    }

    bool end_object()
    {
        m_keys.pop_back();
        m_stack.pop_back();
        return true;
    }

    bool start_array(std::size_t) { return open(Json::array()); }

    bool end_array()
    {
        m_stack.pop_back();
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error)
    {
        m_error = std::string(error.what()) + " (byte " + std::to_string(position) + ")";
        return false;
    }

    [[nodiscard]] const std::string& error() const { return m_error; }

private:
    // Inserts a scalar or a new container where the parser stands.
    Json* place(Json value)
    {
        // An empty stack means the value is the root itself.
        if (m_stack.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Json& parent = *m_stack.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        auto* members = parent.get_ptr<Json::object_t*>();
        // Appends without the ordered map's linear search for an equal key; key() has already
        // ruled out a duplicate. The stored key is used up here, before a nested object can set
        // its own, so one m_key serves all levels.
        members->Container::emplace_back(std::move(m_key), std::move(value));
        return &members->Container::back().second;
    }

    bool add(Json value)
    {
        place(std::move(value));
        return true;
    }

    bool open(Json container)
    {
        // Checked before the container is placed: the maximum number may be open at once and one
        // more is refused. The limit also bounds recursive walks over the tree, such as the one
        // encode ends with.
        if (int(m_stack.size()) >= projectJsonMaximumDepth) {
            m_error = "The data is nested more than " + std::to_string(projectJsonMaximumDepth) + " levels deep";
            return false;
        }
        m_stack.push_back(place(std::move(container)));
        return true;
    }

    Json& m_root;
    // Points into the tree under construction. The pointers stay valid because a parent gets no
    // new element while one of its children is open.
    std::vector<Json*> m_stack;
    std::vector<std::unordered_set<std::string>> m_keys;
    std::string m_key;
    std::string m_error;
};

} // namespace

Json parseProjectJson(std::string_view text)
{
    Json root;
    ProjectSax sax(root);
    // The last argument makes the parser refuse text after the first complete value.
    const bool ok = Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::detail::input_format_t::json, true);
    if (!ok) {
        const std::string reason = sax.error().empty() ? std::string("The data could not be read") : sax.error();
        throw DecodingError(DecodingError::Kind::dataCorrupted, "The data is not valid JSON: " + reason + ".");
    }
    return root;
}

std::string dumpProjectJson(const Json& value)
{
    // Writes one compact line with non-ASCII text left as UTF-8. Invalid UTF-8 becomes the
    // replacement character, where the default handler would throw and the save would fail.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace vorn
