/*
 * Drives expat over one part of a workbook and passes its events to a Handler. feed pushes bytes
 * into XML_Parse, which calls the static callbacks with this object as user data; they strip
 * namespaces and forward the event. An exception must not unwind through expat's C frames, so
 * stopWith parks it in m_error and feed rethrows it once XML_Parse has returned.
 */
#include "XmlParser.h"

#include "CVornCore/Sql/EngineFailure.h"

#include <cstring>
#include <limits>
#include <vector>

namespace cvorn {

// The space separator makes expat report a namespaced name as "uri local", the form localName
// takes apart.
XmlParser::XmlParser(Handler& handler, std::string what)
    : m_parser(XML_ParserCreateNS(nullptr, ' '))
    , m_handler(handler)
    , m_what(std::move(what))
{
    if (!m_parser)
        throw EngineFailure(errorcode::internalError, "The XML parser cannot be made");
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, onStart, onEnd);
    XML_SetCharacterDataHandler(m_parser, onText);
    XML_SetStartDoctypeDeclHandler(m_parser, onDoctype);
}

XmlParser::~XmlParser() { XML_ParserFree(m_parser); }

std::string_view XmlParser::localName(const char* name)
{
    const char* space = std::strrchr(name, ' ');
    return space ? std::string_view(space + 1) : std::string_view(name);
}

const char* XmlParser::attribute(const char** attributes, std::string_view name)
{
    // A null array counts as empty. If two attributes differ only by namespace, the first one
    // wins.
    for (const char** at = attributes; at && *at; at += 2) {
        if (localName(at[0]) == name)
            return at[1];
    }
    return nullptr;
}

void XmlParser::stopWith(std::exception_ptr error)
{
    // Expat may still deliver a callback after XML_StopParser, so a later error must not replace
    // the first. XML_FALSE makes the stop final.
    if (!m_error)
        m_error = std::move(error);
    XML_StopParser(m_parser, XML_FALSE);
}

void XMLCALL XmlParser::onStart(void* self, const XML_Char* name, const XML_Char** attributes)
{
    auto* parser = static_cast<XmlParser*>(self);
    try {
        // Attribute names lose their namespace too, in a copy the handler reads.
        std::vector<const char*> local;
        for (const char** at = attributes; *at; at += 2) {
            // The local name is the tail of expat's own string, so data() is still
            // null-terminated. The array itself dies when start returns.
            local.push_back(localName(at[0]).data());
            local.push_back(at[1]);
        }
        local.push_back(nullptr);
        parser->m_handler.start(localName(name), local.data());
    } catch (...) {
        parser->stopWith(std::current_exception());
    }
}

void XMLCALL XmlParser::onEnd(void* self, const XML_Char* name)
{
    auto* parser = static_cast<XmlParser*>(self);
    try {
        parser->m_handler.end(localName(name));
    } catch (...) {
        parser->stopWith(std::current_exception());
    }
}

void XMLCALL XmlParser::onText(void* self, const XML_Char* text, int length)
{
    auto* parser = static_cast<XmlParser*>(self);
    try {
        // Expat may split one run of text over several calls, and the bytes carry no terminating
        // null.
        parser->m_handler.text(std::string_view(text, size_t(length)));
    } catch (...) {
        parser->stopWith(std::current_exception());
    }
}

void XMLCALL XmlParser::onDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
    auto* parser = static_cast<XmlParser*>(self);
    // Expat reports the doctype before it parses the internal subset, so the parse stops ahead of
    // any entity declarations.
    parser->stopWith(std::make_exception_ptr(EngineFailure(errorcode::fileParseFailed,
        "The workbook is damaged: " + parser->m_what + " declares a document type, which workbooks never do")));
}

void XmlParser::feed(const char* data, size_t size, bool last)
{
    while (true) {
        // XML_Parse takes an int length. With a 32-bit int, 3000000000 bytes go in as 2147483647
        // and then 852516353, and just the second piece may be final.
        const int piece = int(std::min<size_t>(size, size_t(std::numeric_limits<int>::max())));
        const bool final = last && size_t(piece) == size;
        if (XML_Parse(m_parser, data, piece, final ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
            if (m_error)
                std::rethrow_exception(m_error);
            throw EngineFailure(errorcode::fileParseFailed,
                "The workbook is damaged: " + m_what + " is not well-formed XML ("
                    + XML_ErrorString(XML_GetErrorCode(m_parser)) + " at line "
                    + std::to_string(XML_GetCurrentLineNumber(m_parser)) + ")");
        }
        if (m_error)
            std::rethrow_exception(m_error);
        data += piece;
        size -= size_t(piece);
        // Tested after the parse, so an empty last call still reaches expat and ends the document.
        if (size == 0)
            break;
    }
}

} // namespace cvorn
