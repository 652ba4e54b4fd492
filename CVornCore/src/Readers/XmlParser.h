#pragma once
// A streaming XML parser over expat for the parts of a workbook (private to
// the engine). Names arrive without their namespace ("row", "c", "id").
//
// The parts are outside input: a document type declaration (which no
// workbook part has, and which entity expansion attacks need) ends the parse
// with an error, as does any malformed XML.

#include <expat.h>

#include <exception>

#include <string>
#include <string_view>

namespace cvorn {

class XmlParser {
public:
    class Handler {
    public:
        virtual ~Handler() = default;
        // `attributes`: name, value, name, value, …, null; names without namespace.
        virtual void start(std::string_view name, const char** attributes) = 0;
        virtual void end(std::string_view name) = 0;
        virtual void text(std::string_view text) = 0;
    };

    // `what` names the part in errors ("the sheet \"Data\"").
    XmlParser(Handler& handler, std::string what);
    ~XmlParser();
    XmlParser(const XmlParser&) = delete;
    XmlParser& operator=(const XmlParser&) = delete;

    // Parses the next bytes; `last` after the final ones. Throws
    // EngineFailure (error.file.parse_failed); an exception thrown by the
    // handler stops the parse and passes through.
    void feed(const char* data, size_t size, bool last);

    // The value of the attribute `name` (without namespace), or null.
    [[nodiscard]] static const char* attribute(const char** attributes, std::string_view name);
    [[nodiscard]] static std::string_view localName(const char* name);

private:
    static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char** attributes);
    static void XMLCALL onEnd(void* self, const XML_Char* name);
    static void XMLCALL onText(void* self, const XML_Char* text, int length);
    static void XMLCALL onDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int);
    void stopWith(std::exception_ptr error);

    XML_Parser m_parser;
    Handler& m_handler;
    std::string m_what;
    std::exception_ptr m_error;
};

} // namespace cvorn
