/*
 * Opens an .xlsx package and turns one of its worksheets into typed columns and rows. Opening
 * reads the package and workbook relationships and the sheet list; shared texts and cell styles
 * load when a sheet is first selected, and must be there before its cells are parsed. SheetStream
 * turns the sheet's XML into raw rows. XlsxSheetReader streams the sheet twice: its constructor
 * plans the columns, types and row range, then nextCells and nextRow walk that range with one
 * shared cursor. Readers and raw cells point into the workbook's Impl, which must outlive them.
 */
#include "CVornCore/Readers/XlsxWorkbook.h"

#include "CVornCore/Sql/EngineFailure.h"

#include "Support/CalendarDays.h"
#include "Support/DistinctNames.h"
#include "XmlParser.h"
#include "ZipArchive.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <deque>
#include <map>
#include <optional>

namespace cvorn {

namespace {

// The grid's limits. Columns are numbered from 0 here and rows from 1, so a valid column is 0 to
// 16383 (A to XFD) and a valid row is 1 to 1048576. Row 0 is therefore free to mean "none".
constexpr uint32_t maximumColumns = 16384;
constexpr uint32_t maximumRows = 1048576;

// Being noreturn, this lets callers use a looked-up iterator or pointer right after the check that
// calls it, with no further branch.
[[noreturn]] void damaged(const std::string& workbook, const std::string& what)
{
    throw EngineFailure(errorcode::fileParseFailed, "The workbook \"" + workbook + "\" is damaged: " + what,
        {{"path", workbook}});
}

// Parses a whole part held in memory.
void parsePart(const ZipArchive& zip, const std::string& part, XmlParser::Handler& handler)
{
    // Feeds the whole text as one final chunk. This suits the small structural parts and the
    // styles; the shared texts and the sheets can be large and go through a buffer instead.
    const std::string text = zip.read(part, XlsxWorkbook::maximumPartBytes);
    XmlParser parser(handler, "the part \"" + part + "\"");
    parser.feed(text.data(), text.size(), true);
}

// "xl/" + "worksheets/sheet1.xml", "/xl/x.xml", "../x.xml" resolved against `folder`.
std::string resolvePart(const std::string& folder, const std::string& target)
{
    // A leading slash makes the target relative to the package's root, so `folder` is dropped.
    // With folder "xl/", the target "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml",
    // while "/xl/x.xml" gives "xl/x.xml".
    std::string path = target.starts_with("/") ? target.substr(1) : folder + target;
    std::vector<std::string> segments;
    size_t start = 0;
    while (start <= path.size()) {
        // Without a further slash, npos is cut down to the path's length, so the last segment is
        // taken whole and `start` then passes the end, which stops the loop.
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string segment = path.substr(start, slash - start);
        // A ".." drops the segment before it: "xl/../x.xml" becomes "x.xml". At the root there is
        // nothing to drop and it is ignored, so the result cannot climb above the package.
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = slash + 1;
    }
    std::string out;
    for (const std::string& segment : segments)
        out += (out.empty() ? "" : "/") + segment;
    return out;
}

std::string folderOf(const std::string& part)
{
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

struct Relationship {
    std::string type; // the last segment of the type URI ("worksheet")
    std::string target;
};

// The relationships in `relsPart`, by id, their targets resolved against
// `folder` (where the part they belong to sits).
std::map<std::string, Relationship> readRelationshipsPart(
    const ZipArchive& zip, const std::string& relsPart, const std::string& folder)
{
    // A package without this part simply has no relationships: the map comes back empty, and the
    // caller decides whether that is an error.
    std::map<std::string, Relationship> out;
    if (!zip.contains(relsPart))
        return out;
    struct Handler final : XmlParser::Handler {
        std::map<std::string, Relationship>& out;
        std::string folder;
        Handler(std::map<std::string, Relationship>& o, std::string f)
            : out(o)
            , folder(std::move(f))
        {
        }
        void start(std::string_view name, const char** attributes) override
        {
            if (name != "Relationship")
                return;
            const char* id = XmlParser::attribute(attributes, "Id");
            const char* type = XmlParser::attribute(attributes, "Type");
            const char* target = XmlParser::attribute(attributes, "Target");
            const char* mode = XmlParser::attribute(attributes, "TargetMode");
            // An entry lacking one of its three attributes is skipped, and so is an external one,
            // whose target is not a part of this package. A sheet that refers to a skipped id is
            // later reported as having no part.
            if (!id || !type || !target || (mode && std::string_view(mode) == "External"))
                return;
            // Comparing just the last segment makes the lookup independent of the URI's prefix,
            // which differs between the transitional and strict forms of the format. An id that
            // occurs twice keeps its last entry.
            std::string typeText = type;
            const size_t slash = typeText.rfind('/');
            out[id] = Relationship{slash == std::string::npos ? typeText : typeText.substr(slash + 1), resolvePart(folder, target)};
        }
        void end(std::string_view) override { }
        void text(std::string_view) override { }
    } handler(out, folder);
    parsePart(zip, relsPart, handler);
    return out;
}

// The relationships of a part, by id.
std::map<std::string, Relationship> readRelationships(const ZipArchive& zip, const std::string& part)
{
    // The relationships of a part sit in a "_rels" folder beside it: "xl/workbook.xml" leads to
    // "xl/_rels/workbook.xml.rels". For a part at the root the folder is empty, and "workbook.xml"
    // leads to "_rels/workbook.xml.rels".
    const std::string folder = folderOf(part);
    return readRelationshipsPart(zip, folder + "_rels/" + part.substr(folder.size()) + ".rels", folder);
}

// The package's own relationships, which name its main part; their targets
// are relative to the package's root.
std::map<std::string, Relationship> readPackageRelationships(const ZipArchive& zip)
{
    return readRelationshipsPart(zip, "_rels/.rels", "");
}

bool isTrue(const char* value)
{
    // An absent attribute counts as false, which is what date1904 relies on when the workbook does
    // not give it.
    return value && (std::string_view(value) == "1" || std::string_view(value) == "true");
}

// Whether a number format shows a date (1) or a date and time (2): the
// built-in date formats, and custom formats with date or time letters
// outside quotes, escapes and brackets (elapsed-time brackets count).
int dateKindOfFormat(const std::string& code)
{
    // Two flags are gathered over the whole code and weighed at the end. "yyyy-mm-dd" sets only
    // `date` and gives 1; "hh:mm" sets `time` by its h and gives 2; in 0" days" the letters are
    // quoted and skipped, which gives 0.
    bool date = false;
    bool time = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            // Jumps to the closing quote, and the loop's own increment steps past it. A quote that
            // is never closed takes the rest of the code as literal text and ends the scan.
            const size_t close = code.find('"', i + 1);
            i = close == std::string::npos ? code.size() : close;
            continue;
        }
        // Each of these characters takes the next one as its operand (an escaped, a space-wide or
        // a repeated character), so that one is skipped: the d in "0\d" does not make the format a
        // date.
        if (c == '\\' || c == '_' || c == '*') {
            ++i;
            continue;
        }
        if (c == '[') {
            const size_t close = code.find(']', i + 1);
            const std::string inside = code.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
            if (!inside.empty() && (inside[0] == 'h' || inside[0] == 'H' || inside[0] == 'm' || inside[0] == 'M'
                    || inside[0] == 's' || inside[0] == 'S'))
                time = true;
            i = close == std::string::npos ? code.size() : close;
            continue;
        }
        switch (c) {
        case 'd':
        case 'D':
        case 'y':
        case 'Y':
            date = true;
            break;
        case 'h':
        case 'H':
        case 's':
        case 'S':
            time = true;
            break;
        case 'm':
        case 'M':
            date = true;
            break;
        default:
            break;
        }
    }
    if (code == "General" || code == "general")
        return 0;
    // Time outranks date because an m can be a month or a minute, and the scan counts it as a date
    // either way. "mm:ss" sets both flags and must give 2, while "mmm" sets just `date` and gives
    // 1.
    return time ? 2 : (date ? 1 : 0);
}

// Asked only for ids that the styles part does not define itself. Id 14 gives 1 and id 22 gives 2;
// ids outside the listed ranges give 0, a plain number.
int dateKindOfBuiltIn(int id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58))
        return 1;
    if ((id >= 18 && id <= 22) || id == 32 || id == 33 || (id >= 45 && id <= 47))
        return 2;
    return 0;
}

std::optional<int64_t> parseInteger(const char* text)
{
    if (!text)
        return std::nullopt;
    // The whole text must be the number: "12" is read, while "12a", " 12", "+12", an empty text
    // and a value beyond 64 bits all give nullopt. Callers can thus tell an unreadable number from
    // a real 0.
    int64_t value = 0;
    const std::string_view view(text);
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (error != std::errc() || end != view.data() + view.size())
        return std::nullopt;
    return value;
}

} // namespace

// --- The workbook.

struct XlsxWorkbook::Impl {
    ZipArchive zip;
    std::string name;
    struct Sheet {
        std::string name;
        std::string part;
    };
    // Worksheets in the workbook's order, with other kinds of sheet left out. The first entry is
    // the one an empty sheet name selects.
    std::vector<Sheet> sheets;
    bool date1904 = false;
    std::string sharedStringsPart;
    std::string stylesPart;
    // Loaded when a sheet is first read.
    bool loaded = false;
    // The index is the number that cells of type "s" hold. RawCell keeps pointers to these
    // strings, so the vector must not change once a sheet is being streamed.
    std::vector<std::string> sharedStrings;
    std::vector<uint8_t> styleDateKinds; // by cell format index: 0, 1 date, 2 date and time

    Impl(ZipArchive archive, std::string displayName)
        : zip(std::move(archive))
        , name(std::move(displayName))
    {
        // The structure is read during construction, so a package that is not a readable workbook
        // throws from open or fromBytes, before there is a workbook to use.
        readStructure();
    }

    void readStructure()
    {
        // The package names its workbook part, which may sit anywhere (at
        // the root, for some writers); the usual place serves a package
        // without relationships.
        std::string workbookPart = "xl/workbook.xml";
        for (const auto& [id, relationship] : readPackageRelationships(zip)) {
            if (relationship.type == "officeDocument")
                workbookPart = relationship.target;
        }
        if (!zip.contains(workbookPart))
            damaged(name, "it holds no workbook part (it may not be an .xlsx workbook)");
        // Targets are resolved against the workbook part's own folder. The map is kept until the
        // parse below ends, because the sheet elements name their parts by relationship id.
        const std::map<std::string, Relationship> relationships = readRelationships(zip, workbookPart);
        for (const auto& [id, relationship] : relationships) {
            if (relationship.type == "sharedStrings")
                sharedStringsPart = relationship.target;
            else if (relationship.type == "styles")
                stylesPart = relationship.target;
        }
        struct Handler final : XmlParser::Handler {
            Impl& self;
            const std::map<std::string, Relationship>& relationships;
            Handler(Impl& s, const std::map<std::string, Relationship>& r)
                : self(s)
                , relationships(r)
            {
            }
            void start(std::string_view element, const char** attributes) override
            {
                if (element == "workbookPr") {
                    // Chooses the day from which date serials are counted. It is passed to each
                    // serial's conversion, so the same number stands for another day when this
                    // flag is set.
                    self.date1904 = isTrue(XmlParser::attribute(attributes, "date1904"));
                } else if (element == "sheet") {
                    const char* sheetName = XmlParser::attribute(attributes, "name");
                    const char* id = XmlParser::attribute(attributes, "id");
                    // A sheet entry that cannot be resolved fails the whole open, even when
                    // another sheet is the one wanted, so a sheet list that was read holds no
                    // unresolved entry.
                    if (!sheetName || !id)
                        damaged(self.name, "a sheet has no name or no part");
                    const auto found = relationships.find(id);
                    if (found == relationships.end())
                        damaged(self.name, "the sheet \"" + std::string(sheetName) + "\" has no part");
                    // Chart sheets and dialog sheets hold no cells.
                    if (found->second.type == "worksheet")
                        self.sheets.push_back({sheetName, found->second.target});
                }
            }
            void end(std::string_view) override { }
            void text(std::string_view) override { }
        } handler(*this, relationships);
        parsePart(zip, workbookPart, handler);
    }

    void loadSharedData()
    {
        // Called for each sheet selection; later calls return here, so the texts are not appended
        // a second time. Both parts are optional: without them the lists stay empty, and a cell
        // naming a shared text then fails as one that does not exist.
        if (loaded)
            return;
        loaded = true;
        if (!sharedStringsPart.empty() && zip.contains(sharedStringsPart))
            loadSharedStrings();
        if (!stylesPart.empty() && zip.contains(stylesPart))
            loadStyles();
    }

    void loadSharedStrings()
    {
        struct Handler final : XmlParser::Handler {
            Impl& self;
            std::string current;
            bool inItem = false;
            bool inText = false;
            int phonetic = 0;
            uint64_t total = 0;
            explicit Handler(Impl& s)
                : self(s)
            {
            }
            void start(std::string_view element, const char**) override
            {
                if (element == "si") {
                    inItem = true;
                    current.clear();
                } else if (element == "rPh") {
                    // Phonetic runs spell out how a text is pronounced and hold <t> elements of
                    // their own. While the count is above 0 these are not collected, so the
                    // reading does not end up inside the value.
                    ++phonetic;
                } else if (element == "t" && inItem && phonetic == 0) {
                    // Rich text splits an item into several runs, each with its own <t>. They all
                    // append to `current`, so runs "Net " and "total" give the one text "Net
                    // total".
                    inText = true;
                }
            }
            void end(std::string_view element) override
            {
                if (element == "si") {
                    // Each text costs its bytes and its place in the list.
                    charge(sizeof(std::string));
                    // An item is added even when its text is empty. Skipping it would shift the
                    // index of the texts after it, and cells would show their neighbour's text.
                    self.sharedStrings.push_back(std::move(current));
                    // A moved-from string has an unspecified value, so it is cleared explicitly.
                    current.clear();
                    inItem = false;
                } else if (element == "rPh") {
                    --phonetic;
                } else if (element == "t") {
                    inText = false;
                }
            }
            void text(std::string_view text) override
            {
                if (!inText)
                    return;
                charge(text.size());
                current.append(text);
            }
            void charge(uint64_t bytes)
            {
                // Callers charge before they store, so the limit stops a part that unpacks to far
                // more than its packed size before the memory is taken. Counting
                // sizeof(std::string) per item also bounds a list of countless empty texts.
                total += bytes;
                if (total > XlsxWorkbook::maximumSharedTextBytes)
                    throw EngineFailure(errorcode::fileTooLarge,
                        "The workbook \"" + self.name + "\" is too large to read: its shared texts exceed "
                            + std::to_string(XlsxWorkbook::maximumSharedTextBytes) + " bytes",
                        {{"path", self.name}});
            }
        } handler(*this);
        ZipArchive::Entry entry = zip.open(sharedStringsPart, maximumSheetBytes);
        XmlParser parser(handler, "the shared texts");
        std::vector<char> buffer(1 << 16);
        // A read of 0 bytes marks the end. It is still passed on as the final chunk, which lets
        // the parser finish the document before the loop stops.
        while (true) {
            const size_t count = entry.read(buffer.data(), buffer.size());
            parser.feed(buffer.data(), count, count == 0);
            if (count == 0)
                break;
        }
    }

    void loadStyles()
    {
        struct Handler final : XmlParser::Handler {
            Impl& self;
            // Format id to date kind, from the part's own definitions. It is filled as the parse
            // goes, so it serves the <xf> elements that follow; the format puts its <numFmts>
            // before <cellXfs>.
            std::map<int64_t, int> customKinds;
            bool inCellFormats = false;
            explicit Handler(Impl& s)
                : self(s)
            {
            }
            void start(std::string_view element, const char** attributes) override
            {
                if (element == "numFmt") {
                    const auto id = parseInteger(XmlParser::attribute(attributes, "numFmtId"));
                    const char* code = XmlParser::attribute(attributes, "formatCode");
                    if (id && code)
                        customKinds[*id] = dateKindOfFormat(code);
                } else if (element == "cellXfs") {
                    // <xf> elements also occur in other lists of the styles part, such as
                    // <cellStyleXfs>. A cell's style number counts only those in <cellXfs>, so
                    // taking others in would shift the indexes.
                    inCellFormats = true;
                } else if (element == "xf" && inCellFormats) {
                    // Each <xf> adds exactly one entry, so positions match the cells' style
                    // numbers. A format defined in the workbook wins over the built-in meaning of
                    // its id. The clamp keeps the cast to int in range: an id above 1000 becomes
                    // 1000 and a negative one 0, neither of which is a date.
                    const int64_t id = parseInteger(XmlParser::attribute(attributes, "numFmtId")).value_or(0);
                    const auto custom = customKinds.find(id);
                    const int kind = custom != customKinds.end() ? custom->second
                                                                 : dateKindOfBuiltIn(int(std::clamp<int64_t>(id, 0, 1000)));
                    self.styleDateKinds.push_back(uint8_t(kind));
                }
            }
            void end(std::string_view element) override
            {
                if (element == "cellXfs")
                    inCellFormats = false;
            }
            void text(std::string_view) override { }
        } handler(*this);
        parsePart(zip, stylesPart, handler);
    }
};

XlsxWorkbook::XlsxWorkbook(std::unique_ptr<Impl> impl)
    : m_impl(std::move(impl))
{
}

// These are defaulted here, where Impl is a complete type, as unique_ptr needs for deleting it. A
// move hands over the pointer and leaves the Impl at its address, so a sheet reader's reference to
// it stays valid.
XlsxWorkbook::XlsxWorkbook(XlsxWorkbook&&) noexcept = default;
XlsxWorkbook& XlsxWorkbook::operator=(XlsxWorkbook&&) noexcept = default;
XlsxWorkbook::~XlsxWorkbook() = default;

// The path doubles as the name that error messages and their "path" field show; fromBytes takes a
// display name for that purpose.
XlsxWorkbook XlsxWorkbook::open(const std::string& path)
{
    return XlsxWorkbook(std::make_unique<Impl>(ZipArchive::openFile(path), path));
}

XlsxWorkbook XlsxWorkbook::fromBytes(std::vector<uint8_t> bytes, const std::string& displayName)
{
    return XlsxWorkbook(std::make_unique<Impl>(ZipArchive::openBytes(std::move(bytes), displayName), displayName));
}

std::vector<std::string> XlsxWorkbook::sheetNames() const
{
    std::vector<std::string> names;
    for (const auto& sheet : m_impl->sheets)
        names.push_back(sheet.name);
    return names;
}

// --- Cells, as the sheet's XML gives them.

namespace {

enum class CellKind : uint8_t { empty, number, text, boolean, error, date, time };

// One cell before its column has a type. `kind` says which of the other fields count; the cell
// becomes an XlsxValue only in the second pass, when the whole column has been seen.
struct RawCell {
    uint32_t column = 0;
    CellKind kind = CellKind::empty;
    double number = 0;    // number; boolean (0 or 1)
    int64_t micros = 0;   // date: since 1970; time: since midnight
    bool hasTime = false; // date: its format or value has a time of day
    std::string text;     // text, error
    // An error cell that holds a value the reader cannot read rather than a
    // formula error: what is wrong with it, for the message that names it.
    std::string problem;
    // A text from the shared texts, which stays the workbook's: many cells
    // may name one long text, which is not copied into each of them.
    const std::string* shared = nullptr;

    [[nodiscard]] std::string_view textValue() const noexcept { return shared ? std::string_view(*shared) : std::string_view(text); }
};

struct RawRow {
    uint32_t number = 0; // 1-based
    std::vector<RawCell> cells;
};

// An attribute's text as a message quotes it: at most 32 bytes, cut before a
// character, not inside one.
std::string shortened(std::string_view text)
{
    if (text.size() <= 32)
        return std::string(text);
    // A byte of the form 10xxxxxx continues a UTF-8 character, so the cut moves back to where that
    // character starts. If a three-byte character starts at byte 31, byte 32 is a continuation,
    // the cut moves to 31, and 31 bytes are kept before the ellipsis.
    size_t end = 32;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end)) + "…";
}

// "B12" → column 1, row 12; false when it is not a reference inside the grid.
bool parseReference(std::string_view reference, uint32_t& column, uint32_t& row)
{
    size_t i = 0;
    uint32_t letters = 0;
    // Letters are digits of base 26 that run from 1 to 26: "XFD" is 24*676 + 6*26 + 4 = 16384, the
    // last column. At most three are taken, so a fourth letter makes the row number unreadable.
    // Lowercase letters and "$" are refused, and the outputs are written only on success.
    while (i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z' && i < 3) {
        letters = letters * 26 + uint32_t(reference[i] - 'A' + 1);
        ++i;
    }
    if (i == 0 || letters > maximumColumns)
        return false;
    uint32_t number = 0;
    const auto [end, error] = std::from_chars(reference.data() + i, reference.data() + reference.size(), number);
    if (error != std::errc() || end != reference.data() + reference.size() || number == 0 || number > maximumRows)
        return false;
    column = letters - 1;
    row = number;
    return true;
}

std::string columnLetters(uint32_t column)
{
    std::string letters;
    // There is no digit for zero, hence the n - 1 in both steps. For column 26, n is 27: 26 % 26
    // gives "A", n becomes 1 and gives another "A", so the result is "AA". Column 701 gives "ZZ".
    for (uint32_t n = column + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), char('A' + (n - 1) % 26));
    return letters;
}

// Streams the rows of one sheet part.
class SheetStream final : public XmlParser::Handler {
public:
    // The parser is given a reference to this object and the sheet's name, so m_sheetName must be
    // declared before m_parser. The object must also stay where it was built, which is why the
    // reader emplaces it in its optional.
    SheetStream(const XlsxWorkbook::Impl& workbook, const std::string& part, std::string sheetName)
        : m_workbook(workbook)
        , m_sheetName(std::move(sheetName))
        , m_entry(workbook.zip.open(part, XlsxWorkbook::maximumSheetBytes))
        , m_parser(*this, "the sheet \"" + m_sheetName + "\"")
    {
    }

    // Reads 64 KB at a time until at least one row is complete, so memory follows the rows of a
    // chunk rather than the sheet. A chunk may complete many rows; they wait in m_rows, and calls
    // served from there read nothing. Once the end is reached, further calls keep returning false.
    bool next(RawRow& row)
    {
        std::vector<char> buffer;
        while (m_rows.empty() && !m_ended) {
            buffer.resize(1 << 16);
            const size_t count = m_entry.read(buffer.data(), buffer.size());
            m_parser.feed(buffer.data(), count, count == 0);
            if (count == 0)
                m_ended = true;
        }
        if (m_rows.empty())
            return false;
        row = std::move(m_rows.front());
        m_rows.pop_front();
        return true;
    }

    void start(std::string_view element, const char** attributes) override
    {
        if (element == "sheetData") {
            m_inData = true;
        } else if (!m_inData) {
            // Elements outside <sheetData> are ignored, whatever their names.
            return;
        } else if (element == "row") {
            // A row without a number is the one after the previous row; a
            // number that is given must be one of the sheet's (a number too
            // long to read is no row 1).
            uint32_t number = m_lastRow + 1;
            const char* givenText = XmlParser::attribute(attributes, "r");
            const auto given = parseInteger(givenText);
            if (givenText) {
                if (!given || *given < 1 || *given > maximumRows)
                    fail("the row number \"" + shortened(givenText) + "\" is not a row of the sheet (1 to 1,048,576)");
                number = uint32_t(*given);
            }
            // Row numbers must rise strictly, so a repeated row is refused too. The reader's
            // second pass depends on this: it moves forward only and could not go back for an
            // earlier row.
            if (number <= m_lastRow)
                fail("its rows are out of order (row " + std::to_string(number) + ")");
            m_row = RawRow{number, {}};
            // Remembers whether the number was given or assumed. An assumed one may still be
            // corrected by the row's first cell, in startCell.
            m_rowNumbered = givenText != nullptr;
            m_nextColumn = 0;
            m_inRow = true;
            m_lastRow = number;
        } else if (element == "c" && m_inRow) {
            startCell(attributes);
        } else if (!m_inCell) {
            return;
        } else if (element == "is") {
            m_inInline = true;
        } else if (element == "rPh") {
            ++m_phonetic;
        } else if (element == "v") {
            // An inline string is the text of its <is>: a <v> beside it
            // (which some writers add) is not part of the value.
            m_collect = m_type != "inlineStr";
        } else if (element == "t" && m_inInline && m_phonetic == 0) {
            m_collect = true;
        }
    }

    void end(std::string_view element) override
    {
        // Cell text counts only between the start and end of a <v> or an inline <t>. A formula's
        // <f> never turns m_collect on, so the formula is not mixed into its result.
        if (element == "sheetData") {
            m_inData = false;
        } else if (element == "v" || element == "t") {
            m_collect = false;
        } else if (element == "is") {
            m_inInline = false;
        } else if (element == "rPh") {
            --m_phonetic;
        } else if (element == "c" && m_inCell) {
            m_inCell = false;
            finishCell();
        } else if (element == "row" && m_inRow) {
            m_inRow = false;
            // Cells may come in any order within the row. Sorting puts two cells of one column
            // side by side, which is what the search for duplicates needs, and gives the callers
            // ascending columns.
            std::stable_sort(m_row.cells.begin(), m_row.cells.end(),
                [](const RawCell& a, const RawCell& b) { return a.column < b.column; });
            // A cell given twice has two values, and no reader can tell which
            // one the sheet means.
            const auto twice = std::adjacent_find(m_row.cells.begin(), m_row.cells.end(),
                [](const RawCell& a, const RawCell& b) { return a.column == b.column; });
            if (twice != m_row.cells.end())
                fail("the cell " + columnLetters(twice->column) + std::to_string(m_row.number) + " is given twice");
            m_rows.push_back(std::move(m_row));
        }
    }

    void text(std::string_view text) override
    {
        if (m_collect) {
            // The parser may deliver one text in several pieces, so the limit applies to the sum
            // and is checked before the piece is appended. 1 << 24 is 16,777,216 bytes.
            if (m_value.size() + text.size() > (uint64_t(1) << 24))
                fail("a cell holds more than 16 MB of text");
            m_value.append(text);
        }
    }

private:
    [[noreturn]] void fail(const std::string& what) const { damaged(m_workbook.name, "in the sheet \"" + m_sheetName + "\", " + what); }

    std::string cellName() const { return columnLetters(m_cell.column) + std::to_string(m_row.number); }

    void startCell(const char** attributes)
    {
        // The previous cell was moved into the row, so every field starts afresh here, including
        // the pointer to a shared text.
        m_cell = RawCell{};
        // A cell without a reference is the one after the previous cell,
        // also when that one was empty.
        uint32_t column = m_nextColumn;
        if (const char* reference = XmlParser::attribute(attributes, "r")) {
            uint32_t row = 0;
            if (!parseReference(reference, column, row))
                fail("the cell \"" + shortened(reference) + "\" lies outside its row or the sheet");
            // A row without a number takes the one its first cell names.
            if (!m_rowNumbered && row != m_row.number && m_nextColumn == 0 && row > m_row.number) {
                // Take an unnumbered row after row 3: it is assumed to be row 4, and a first cell
                // "B12" makes it row 12. m_lastRow moves along, so the next row must come after
                // 12. Only a larger number is accepted, which keeps the rows rising.
                m_row.number = row;
                m_lastRow = row;
            }
            // From the first reference on, the row's number is fixed, and a later cell that names
            // another row fails. A first cell without a reference fixes it as well, because
            // m_nextColumn is then no longer 0.
            m_rowNumbered = true;
            if (row != m_row.number)
                fail("the cell \"" + shortened(reference) + "\" lies outside its row or the sheet");
        }
        // parseReference has already bounded a given column; this catches cells without a
        // reference that run past the last one.
        if (column >= maximumColumns)
            fail("a row has more than 16,384 cells");
        m_cell.column = column;
        m_nextColumn = column + 1;
        const char* type = XmlParser::attribute(attributes, "t");
        m_type = type ? type : "n";
        m_style = parseInteger(XmlParser::attribute(attributes, "s")).value_or(0);
        m_value.clear();
        m_phonetic = 0;
        m_inCell = true;
    }

    // A value the reader cannot read: the cell fails the read as a formula
    // error does, or is empty when errors are ignored; the rest of the sheet
    // stays readable.
    void unreadable(const std::string& problem)
    {
        // The raw value stays in `text` and the explanation goes to `problem`, which countRow
        // prefers in its message to the plain wording for a formula error.
        m_cell.kind = CellKind::error;
        m_cell.text = m_value;
        m_cell.problem = problem + " (\"" + m_value + "\")";
    }

    void finishCell()
    {
        RawCell& cell = m_cell;
        if (m_type == "s") {
            // Returning before the push leaves the cell out of the row. To the callers, an absent
            // cell and one without a value are the same.
            if (m_value.empty())
                return;
            // Here an unknown index stops the read instead of making an error cell: the workbook
            // contradicts itself, and ignoreErrors does not cover that.
            const auto index = parseInteger(m_value.c_str());
            if (!index || *index < 0 || uint64_t(*index) >= m_workbook.sharedStrings.size())
                fail("the cell " + cellName() + " names a shared text that does not exist");
            cell.kind = CellKind::text;
            cell.shared = &m_workbook.sharedStrings[size_t(*index)];
            // What the cells make of the shared texts is bounded as the texts are.
            m_sharedTextUse += cell.shared->size();
            // A short cell can name a long text, so the sheet's own size does not limit the
            // output: 1,000 cells naming one text of 1 MB add up to 1,000 MB. The sum is kept per
            // stream and starts again at 0 for each pass.
            if (m_sharedTextUse > XlsxWorkbook::maximumSharedTextUseBytes)
                throw EngineFailure(errorcode::fileTooLarge,
                    "The workbook \"" + m_workbook.name + "\" is too large to read: the cells of the sheet \"" + m_sheetName
                        + "\" repeat its shared texts into more than "
                        + std::to_string(XlsxWorkbook::maximumSharedTextUseBytes) + " bytes",
                    {{"path", m_workbook.name}, {"sheet", m_sheetName}});
        } else if (m_type == "inlineStr" || m_type == "str") {
            // The two types differ when empty. An inline string without text remains a text value
            // of length 0, while a formula whose result is "" counts as an empty cell and so does
            // not turn a column of numbers into text.
            cell.kind = CellKind::text;
            cell.text = m_value;
            if (m_type == "str" && m_value.empty())
                cell.kind = CellKind::empty;
        } else if (m_type == "b") {
            if (m_value.empty())
                return;
            if (m_value == "0" || m_value == "1") {
                cell.kind = CellKind::boolean;
                cell.number = m_value == "1" ? 1 : 0;
            } else {
                unreadable("a boolean that is neither 0 nor 1");
            }
        } else if (m_type == "e") {
            cell.kind = CellKind::error;
            cell.text = m_value.empty() ? "#N/A" : m_value;
        } else if (m_type == "d") {
            if (m_value.empty())
                return;
            // An ISO cell holds a date, a date and time, or a time alone.
            if (const std::optional<int64_t> micros = parseIsoDateTime(m_value)) {
                cell.kind = CellKind::date;
                cell.micros = *micros;
                // Midnight counts as having no time, so a column of values like
                // 2024-05-01T00:00:00 can still be typed as a date.
                cell.hasTime = *micros % microsPerDay != 0;
            } else if (const std::optional<int64_t> time = parseIsoTime(m_value)) {
                cell.kind = CellKind::time;
                cell.micros = *time;
            } else {
                unreadable("a date that cannot be read");
            }
        } else if (m_type == "n") {
            if (m_value.empty())
                return;
            // from_chars does not depend on the locale, so the decimal point is always ".". It
            // also accepts "inf" and "nan", which the isfinite check refuses, and it reports a
            // value too large for a double as an error.
            double number = 0;
            const auto [end, error] = std::from_chars(m_value.data(), m_value.data() + m_value.size(), number);
            if (error != std::errc() || end != m_value.data() + m_value.size() || !std::isfinite(number)) {
                unreadable("a number that cannot be read");
                m_row.cells.push_back(std::move(cell));
                return;
            }
            // A style number beyond the list, or any style when the workbook has no styles part,
            // means no date format: the cell stays a plain number.
            const int dateKind = m_style >= 0 && uint64_t(m_style) < m_workbook.styleDateKinds.size()
                ? m_workbook.styleDateKinds[size_t(m_style)]
                : 0;
            std::optional<int64_t> micros;
            if (dateKind != 0)
                micros = excelSerialToMicros(number, m_workbook.date1904);
            if (micros) {
                cell.kind = CellKind::date;
                cell.micros = *micros;
                // A format that shows a time makes the cell a date and time even at midnight. A
                // format that shows just the date does so only if the value itself is not a whole
                // day, so that its time is not lost.
                cell.hasTime = dateKind == 2 || *micros % microsPerDay != 0;
            } else {
                // Reached without a date format, and also when the serial could not be converted
                // to a date: the number is then kept as it is instead of being dropped.
                cell.kind = CellKind::number;
                cell.number = number;
            }
        } else {
            fail("the cell " + cellName() + " has an unknown type \"" + m_type + "\"");
        }
        m_row.cells.push_back(std::move(cell));
    }

    const XlsxWorkbook::Impl& m_workbook;
    std::string m_sheetName;
    ZipArchive::Entry m_entry;
    XmlParser m_parser;
    // Completed rows that next has not handed out yet, in ascending order of number.
    std::deque<RawRow> m_rows;
    bool m_ended = false;
    bool m_inData = false;
    bool m_inRow = false;
    bool m_inCell = false;
    bool m_inInline = false;
    bool m_collect = false;
    uint32_t m_lastRow = 0;
    RawRow m_row;
    RawCell m_cell;
    std::string m_type;
    int64_t m_style = 0;
    std::string m_value;
    uint64_t m_sharedTextUse = 0;
    bool m_rowNumbered = false;
    uint32_t m_nextColumn = 0;
    int m_phonetic = 0;
};

std::string numberText(double number)
{
    // to_chars without a precision writes the shortest text that reads back as the same double:
    // 0.1 gives "0.1" and 5.0 gives "5". Such a text is at most a few dozen characters and fits
    // the buffer.
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(number);
}

// The text a cell shows in a VARCHAR column.
std::string cellText(const RawCell& cell)
{
    // Used for the values of VARCHAR columns and for header cells, so a date or number in the
    // header row becomes a column name spelled as it would be as a value.
    switch (cell.kind) {
    case CellKind::number:
        return numberText(cell.number);
    case CellKind::boolean:
        return cell.number != 0 ? "TRUE" : "FALSE";
    case CellKind::date:
        return cell.hasTime ? isoDateTimeText(cell.micros) : isoDateText(cell.micros);
    case CellKind::time:
        return isoTimeText(cell.micros);
    case CellKind::text:
    case CellKind::error:
        return std::string(cell.textValue());
    case CellKind::empty:
        break;
    }
    return {};
}

// The bound lies just under the largest int64_t (about 9.223e18), so a number that passes can be
// cast to it. A larger whole number such as 1e19 fails the test and makes its column a DOUBLE.
bool isWhole(double number) { return number == std::floor(number) && std::fabs(number) < 9.2e18; }

std::string normalizedName(const std::string& name)
{
    // A run of other characters becomes one "_" only when a kept character follows, so none is
    // left at either end: "Total (EUR)" gives "total_eur" and "2024 Sales" gives "_2024_sales".
    // Bytes from 0x80 up are kept as they are, which leaves UTF-8 characters whole. A name of
    // nothing but punctuation comes back empty, and addColumns then uses the column's letters.
    std::string out;
    bool gap = false;
    for (const char c : name) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || (static_cast<unsigned char>(c) >= 0x80);
        if (alnum) {
            if (gap && !out.empty())
                out += '_';
            gap = false;
            out += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        } else {
            gap = true;
        }
    }
    if (!out.empty() && out[0] >= '0' && out[0] <= '9')
        out.insert(out.begin(), '_');
    return out;
}

} // namespace

// --- The sheet as a table.

struct XlsxSheetReader::Impl {
    // A reference, not a copy: the workbook's Impl has to outlive this reader, as the shared texts
    // are read through it until the last row.
    const XlsxWorkbook::Impl& workbook;
    CExcelSourceOption option;
    std::string part;
    std::vector<XlsxColumn> columns;
    // The sheet column of columns[0]. Subtracting it from a cell's column gives the index into
    // `columns` and `holding`.
    uint32_t firstColumn = 0;
    uint32_t firstDataRow = 0; // 0: no rows
    uint32_t lastRow = 0;
    // The second pass, opened by the first call of nextCells. A reader that is only asked for its
    // columns and row count never starts it.
    std::optional<SheetStream> stream;
    uint32_t nextRowNumber = 0;
    std::optional<RawRow> pending;

    // What the first pass learned about one column. The flags only gather evidence, so the order
    // of the rows does not matter: `whole` starts true and one fraction clears it for good, and
    // the others start false and stay set once seen.
    struct Stats {
        uint64_t values = 0;
        bool boolean = false;
        bool number = false;
        bool whole = true;
        bool date = false;
        bool time = false;
        bool timeOfDay = false; // times without a day
        bool text = false;
    };

    Impl(const XlsxWorkbook::Impl& w, const CExcelSourceOption& o)
        : workbook(w)
        , option(o)
    {
    }

    void plan()
    {
        // The first pass reads the rows just to learn names, types and extent, and keeps no
        // values. A column's type depends on all of its cells, so no row can be handed out before
        // this pass is done.
        SheetStream scan(workbook, part, option.sheet);
        uint64_t present = 0;
        RawRow row;
        uint32_t headerRow = 0;
        uint32_t previous = 0;
        uint32_t minColumn = maximumColumns;
        uint32_t maxColumn = 0;
        std::map<uint32_t, std::string> headerTexts;
        std::vector<Stats> stats;
        while (scan.next(row)) {
            const bool hasValue = std::any_of(row.cells.begin(), row.cells.end(), [](const RawCell& cell) { return cell.kind != CellKind::empty; });
            const bool started = headerRow != 0 || firstDataRow != 0;
            // Once the table has begun, it ends at a row without a value or at a gap in the row
            // numbers: after row 5, a row 7 ends it because row 6 is not there. Rows before the
            // first value never end it. Nothing after the break is examined, so errors further
            // down do not fail the read.
            if (started && option.stopAtEmpty && (!hasValue || row.number != previous + 1))
                break;
            if (!hasValue)
                continue;
            // Rows without a value do not get this far, so blank rows above the table and below it
            // do not widen the range from firstDataRow to lastRow.
            previous = row.number;
            for (const RawCell& cell : row.cells) {
                if (cell.kind == CellKind::empty)
                    continue;
                minColumn = std::min(minColumn, cell.column);
                maxColumn = std::max(maxColumn, cell.column);
            }
            // The first row with a value is the header and skips the statistics, so its texts do
            // not make the columns VARCHAR. An error cell in it does not throw either: its text
            // becomes the name.
            if (option.header && headerRow == 0) {
                headerRow = row.number;
                for (const RawCell& cell : row.cells)
                    headerTexts[cell.column] = cellText(cell);
                continue;
            }
            if (firstDataRow == 0)
                firstDataRow = row.number;
            lastRow = row.number;
            if (stats.size() <= maxColumn)
                stats.resize(maxColumn + 1);
            countRow(row, stats, present);
        }
        // True only when no cell held a value, as minColumn still has its starting value of 16384.
        // The result is then a table of one column and no rows rather than one without columns.
        if (minColumn > maxColumn) {
            minColumn = 0;
            maxColumn = headerTexts.empty() ? 0 : headerTexts.rbegin()->first;
        }
        if (!headerTexts.empty())
            minColumn = std::min(minColumn, headerTexts.begin()->first);
        firstColumn = minColumn;
        // Blank rows in between count, because nextCells returns them as empty rows. Data in rows
        // 2 to 5 makes 4 rows, even if row 3 is blank.
        const uint64_t rows = firstDataRow ? uint64_t(lastRow - firstDataRow + 1) : 0;
        stats.resize(maxColumn + 1);
        // What reading costs: the cells of the columns that hold a value,
        // over every row. An empty column is NULL and costs nothing.
        const uint64_t filled = uint64_t(std::count_if(stats.begin() + minColumn, stats.end(),
            [](const Stats& column) { return column.values > 0; }));
        // Two values can be enough to make a large table: with A2 and C1000001 filled, 1,000,000
        // rows times 2 filled columns makes 2,000,000 cells. countRow limits the cells that do
        // hold a value. The product is at most 2^34, so it cannot overflow.
        if (rows * filled > XlsxWorkbook::maximumCells)
            throw EngineFailure(errorcode::fileTooLarge,
                "The sheet \"" + option.sheet + "\" is too large to read: its values span " + std::to_string(rows)
                    + " rows of " + std::to_string(filled) + " columns",
                {{"path", workbook.name}, {"sheet", option.sheet}});
        addColumns(minColumn, maxColumn, headerTexts, stats);
        // Sets the cursor for the second pass. Without data rows it stays 0, and nextCells ends at
        // once.
        nextRowNumber = firstDataRow;
    }

    // Counts a data row's cells into their columns' statistics; an error
    // cell (unless errors are ignored) or a sheet past the cell limit throws.
    void countRow(const RawRow& row, std::vector<Stats>& stats, uint64_t& present)
    {
        for (const RawCell& cell : row.cells) {
            // Runs in the first pass, so an error anywhere in the table is reported when the
            // reader is constructed, not halfway through the rows.
            if (cell.kind == CellKind::error && !option.ignoreErrors)
                throw EngineFailure(errorcode::fileParseFailed,
                    "The cell " + columnLetters(cell.column) + std::to_string(row.number) + " of the sheet \""
                        + option.sheet + "\" holds "
                        + (cell.problem.empty() ? "the error " + cell.text : cell.problem),
                    {{"path", workbook.name}, {"sheet", option.sheet}});
            // The order matters: `present` rises only if count found a value, so empty and ignored
            // error cells do not use up the limit.
            if (count(stats[cell.column], cell) && ++present > XlsxWorkbook::maximumCells)
                throw EngineFailure(errorcode::fileTooLarge,
                    "The sheet \"" + option.sheet + "\" is too large to read: it holds more than "
                        + std::to_string(XlsxWorkbook::maximumCells) + " cells with a value",
                    {{"path", workbook.name}, {"sheet", option.sheet}});
        }
    }

    // One column per column number from `minColumn` to `maxColumn`: named by
    // its header (its letters without one), distinct, typed by its values.
    void addColumns(uint32_t minColumn, uint32_t maxColumn, const std::map<uint32_t, std::string>& headerTexts,
        const std::vector<Stats>& stats)
    {
        DistinctNames taken;
        for (uint32_t c = minColumn; c <= maxColumn; ++c) {
            XlsxColumn column;
            // The name is settled in steps: the header's text, normalized if asked, and the
            // column's letters when nothing is left. Column 27 without a header becomes "AB", or
            // "ab" when normalized. Making names distinct comes last, so that two headers which
            // normalize to the same name are still told apart.
            const auto header = headerTexts.find(c);
            std::string name = header != headerTexts.end() ? header->second : std::string();
            if (option.normalizeNames)
                name = normalizedName(name);
            if (name.empty())
                name = option.normalizeNames ? normalizedName(columnLetters(c)) : columnLetters(c);
            column.name = taken.add(std::move(name));
            column.type = typeOf(stats[c]);
            columns.push_back(std::move(column));
            holding.push_back(stats[c].values > 0);
        }
    }

    // Counts `cell` into its column's statistics; false for a cell without
    // a value (empty, or an error, which reads as NULL).
    static bool count(Stats& column, const RawCell& cell)
    {
        // Returns before the count for cells without a value, so a column made up only of ignored
        // errors has values == 0 and is typed like an empty one.
        switch (cell.kind) {
        case CellKind::empty:
        case CellKind::error:
            return false;
        case CellKind::time:
            column.timeOfDay = true;
            break;
        case CellKind::number:
            column.number = true;
            column.whole = column.whole && isWhole(cell.number);
            break;
        case CellKind::boolean:
            column.boolean = true;
            break;
        case CellKind::date:
            column.date = true;
            column.time = column.time || cell.hasTime;
            break;
        case CellKind::text:
            column.text = true;
            break;
        }
        ++column.values;
        return true;
    }

    XlsxColumnType typeOf(const Stats& stats) const
    {
        if (option.allVarchar)
            return XlsxColumnType::varchar;
        return typeOfValues(stats, option.emptyAsVarchar);
    }

    // An empty cell is NULL in a column of any type: it never makes a
    // column of numbers text (a sheet of numbers with blanks, our own
    // export of a frame with NULLs, read back as numbers). Only a column
    // without any value takes its type from `emptyAsVarchar`.
    static XlsxColumnType typeOfValues(const Stats& stats, bool emptyAsVarchar)
    {
        // Counts the kinds of value seen, not the values. Numbers next to booleans make 2 kinds,
        // and the column is VARCHAR, the one type that can show both. Whole numbers and fractions
        // are one kind and give a DOUBLE.
        const int kinds
            = int(stats.boolean) + int(stats.number) + int(stats.date) + int(stats.timeOfDay) + int(stats.text);
        if (kinds == 0)
            return emptyAsVarchar ? XlsxColumnType::varchar : XlsxColumnType::double_;
        if (kinds > 1 || stats.text)
            return XlsxColumnType::varchar;
        if (stats.boolean)
            return XlsxColumnType::boolean;
        // One cell with a time of day makes the whole column a TIMESTAMP; its plain dates then
        // read as midnight.
        if (stats.date)
            return stats.time ? XlsxColumnType::timestamp : XlsxColumnType::date;
        if (stats.timeOfDay)
            return XlsxColumnType::time;
        return stats.whole ? XlsxColumnType::bigint : XlsxColumnType::double_;
    }

    XlsxValue valueOf(const RawCell& cell, XlsxColumnType type) const
    {
        // `type` comes from all of the column's cells, so the cell's kind already agrees with it
        // and no case needs to check: a BIGINT column, for example, has only whole numbers that
        // passed isWhole.
        XlsxValue value;
        if (cell.kind == CellKind::empty || cell.kind == CellKind::error)
            return value;
        value.isNull = false;
        switch (type) {
        case XlsxColumnType::boolean:
            value.boolean = cell.number != 0;
            break;
        case XlsxColumnType::bigint:
            value.integer = int64_t(cell.number);
            break;
        case XlsxColumnType::double_:
            value.number = cell.number;
            break;
        case XlsxColumnType::date:
            // Gives days since 1970, with days before that negative. A DATE column holds no time
            // of day, so the division leaves no remainder.
            value.integer = floorDiv(cell.micros, microsPerDay);
            break;
        case XlsxColumnType::timestamp:
        case XlsxColumnType::time:
            value.integer = cell.micros;
            break;
        case XlsxColumnType::varchar:
            value.text = cellText(cell);
            break;
        }
        return value;
    }

    bool nextCells(std::vector<XlsxCell>& cells)
    {
        // True with no cells means an empty row, and false means the end; callers must not confuse
        // the two. The range was fixed by the first pass, so rows after lastRow are never
        // returned.
        cells.clear();
        if (firstDataRow == 0 || nextRowNumber > lastRow)
            return false;
        if (!stream) {
            stream.emplace(workbook, part, option.sheet);
            pending.reset();
        }
        // The row of this number, if the sheet has it (a gap is an empty row).
        while (!pending || pending->number < nextRowNumber) {
            // Also passes over the rows before the table, such as the header. If the sheet has
            // rows 2 and 5, `pending` holds row 5 while the calls for rows 3 and 4 return no
            // cells, and it is used when the cursor reaches 5.
            RawRow row;
            if (!stream->next(row)) {
                pending.reset();
                break;
            }
            pending = std::move(row);
        }
        if (pending && pending->number == nextRowNumber) {
            for (const RawCell& cell : pending->cells) {
                if (cell.column < firstColumn || cell.column >= firstColumn + columns.size()
                    || cell.kind == CellKind::empty || cell.kind == CellKind::error)
                    continue;
                // Cells are named by their index in `columns`, not by their sheet column: in a
                // table that starts at column C, a cell in D has index 1.
                const size_t index = cell.column - firstColumn;
                cells.push_back({index, valueOf(cell, columns[index].type)});
            }
        }
        ++nextRowNumber;
        return true;
    }

    // Runs parallel to `columns`: addColumns appends to both in the same step. It tells an empty
    // column from one whose type comes from its values.
    std::vector<bool> holding; // by column: it holds a value
};

namespace {

// The sheet `name` names (the first one for an empty name), its shared texts
// and styles loaded. Throws EngineFailure naming the sheets there are.
const XlsxWorkbook::Impl::Sheet& sheetNamed(XlsxWorkbook::Impl& book, const std::string& name)
{
    // With this check first, begin() below is a real sheet when `name` is empty. Names are
    // compared exactly, including case.
    if (book.sheets.empty())
        damaged(book.name, "it holds no worksheet");
    const auto found = name.empty()
        ? book.sheets.begin()
        : std::find_if(book.sheets.begin(), book.sheets.end(), [&](const auto& sheet) { return sheet.name == name; });
    if (found == book.sheets.end()) {
        std::string names;
        for (const auto& sheet : book.sheets)
            names += (names.empty() ? "\"" : ", \"") + sheet.name + "\"";
        throw EngineFailure(errorcode::fileParseFailed,
            "The workbook \"" + book.name + "\" has no sheet \"" + name + "\" (it has " + names + ")",
            {{"path", book.name}, {"sheet", name}});
    }
    if (!book.zip.contains(found->part))
        damaged(book.name, "the sheet \"" + found->name + "\" has no part");
    // SheetStream resolves shared texts and date styles while it parses, so they must be loaded
    // before a stream starts, and both users of a sheet come through here. This writes to the Impl
    // even when the caller holds a const workbook.
    book.loadSharedData();
    return *found;
}

// Whether `cell` reads as a value of `type`, as the CSV sniffer casts a
// field of the first line: an empty cell fits any type, a text fits when it
// reads as the type's values do.
bool fitsType(const RawCell& cell, XlsxColumnType type)
{
    // The switch on the kind settles the cells that carry a type of their own; a text goes on to
    // the second switch, which tries to read it as the column's type.
    const std::string_view text = cell.kind == CellKind::text ? cell.textValue() : std::string_view();
    const auto readsAsNumber = [&](bool whole) {
        // The whole text has to be the number. "12" and "12.0" fit a BIGINT column, "12.5" fits
        // only a DOUBLE one, and "12 kg" fits neither.
        double number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        return !text.empty() && error == std::errc() && end == text.data() + text.size() && (!whole || isWhole(number));
    };
    switch (cell.kind) {
    case CellKind::empty:
    case CellKind::error:
        return true;
    case CellKind::number:
        return type == XlsxColumnType::double_ || (type == XlsxColumnType::bigint && isWhole(cell.number));
    case CellKind::boolean:
        return type == XlsxColumnType::boolean;
    case CellKind::date:
        return type == XlsxColumnType::timestamp || (type == XlsxColumnType::date && !cell.hasTime);
    case CellKind::time:
        return type == XlsxColumnType::time;
    case CellKind::text:
        break;
    }
    switch (type) {
    case XlsxColumnType::bigint:
        return readsAsNumber(true);
    case XlsxColumnType::double_:
        return readsAsNumber(false);
    case XlsxColumnType::boolean: {
        // Accepts the two words in any mix of case, such as "True". A text of "1" or "0" does not
        // count as a boolean here.
        std::string lowered(text);
        std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return lowered == "true" || lowered == "false";
    }
    case XlsxColumnType::date:
    case XlsxColumnType::timestamp:
        return parseIsoDateTime(text).has_value();
    case XlsxColumnType::time:
        return parseIsoTime(text).has_value();
    case XlsxColumnType::varchar:
        break;
    }
    return true;
}

} // namespace

XlsxSheetReader::XlsxSheetReader(const XlsxWorkbook& workbook, const CExcelSourceOption& option)
    : m_impl(std::make_unique<Impl>(*workbook.m_impl, option))
{
    // Must come before plan, which needs the part and the loaded styles. The stored option takes
    // the sheet's actual name, so messages name the first sheet even when it was selected by an
    // empty name.
    const XlsxWorkbook::Impl::Sheet& sheet = sheetNamed(*workbook.m_impl, option.sheet);
    m_impl->option.sheet = sheet.name;
    m_impl->part = sheet.part;
    m_impl->plan();
}

XlsxSheetReader::~XlsxSheetReader() = default;

const std::vector<XlsxColumn>& XlsxSheetReader::columns() const { return m_impl->columns; }

uint64_t XlsxSheetReader::rowCount() const
{
    // The same count as in plan, blank rows inside the table included, so it equals the number of
    // times nextCells returns true.
    return m_impl->firstDataRow ? uint64_t(m_impl->lastRow - m_impl->firstDataRow + 1) : 0;
}

// An index past the last column gives false rather than an error.
bool XlsxSheetReader::holdsValues(size_t index) const { return index < m_impl->holding.size() && m_impl->holding[index]; }

bool XlsxSheetReader::nextCells(std::vector<XlsxCell>& cells) { return m_impl->nextCells(cells); }

bool XlsxSheetReader::nextRow(std::vector<XlsxValue>& values)
{
    // The dense form of nextCells, with one value per column. It moves the same cursor, so mixing
    // the two calls splits the rows between them. At the end `values` is left as it was.
    std::vector<XlsxCell> cells;
    if (!m_impl->nextCells(cells))
        return false;
    values.assign(m_impl->columns.size(), XlsxValue{});
    for (XlsxCell& cell : cells)
        values[cell.column] = std::move(cell.value);
    return true;
}

bool XlsxSheetReader::firstRowIsHeader(const XlsxWorkbook& workbook, const std::string& sheetName)
{
    // Guesses whether a header is there by comparing the first row that holds a value with the
    // types of the rows below it. It uses a stream of its own and moves no reader's cursor. Error
    // cells do not throw here; they just add nothing to the types.
    const XlsxWorkbook::Impl::Sheet& sheet = sheetNamed(*workbook.m_impl, sheetName);
    SheetStream scan(*workbook.m_impl, sheet.part, sheet.name);
    RawRow first;
    RawRow row;
    std::map<uint32_t, Impl::Stats> stats;
    uint64_t sampled = 0;
    while (sampled < headerSampleRows && scan.next(row)) {
        if (!std::any_of(row.cells.begin(), row.cells.end(), [](const RawCell& cell) { return cell.kind != CellKind::empty; }))
            continue;
        // No cells means the first row has not been found yet: a row that gets this far holds a
        // value, so it cannot be empty. That row stays out of the statistics, which describe the
        // rows below it.
        if (first.cells.empty()) {
            first = std::move(row);
            continue;
        }
        for (const RawCell& cell : row.cells)
            (void)Impl::count(stats[cell.column], cell);
        ++sampled;
    }
    // A sheet without any value has no first row, and so no header.
    if (first.cells.empty())
        return false;
    // A row alone is typed by itself.
    if (sampled == 0)
        for (const RawCell& cell : first.cells)
            (void)Impl::count(stats[cell.column], cell);
    // Also asked about columns that only the first row fills, which have no entry in `stats`.
    const auto typeOf = [&](uint32_t column) {
        const auto found = stats.find(column);
        // A column without values below the row is text, as the sniffer
        // takes a column of NULLs; empty cells do not make a column text.
        return found == stats.end() || found->second.values == 0
            ? XlsxColumnType::varchar
            : Impl::typeOfValues(found->second, false);
    };
    // When all columns are text, nothing in the types sets the first row apart, and it is taken as
    // the header. The same holds for a lone row of texts, while a lone row holding a number goes
    // on to the next test, fits its own types and is data.
    const bool allText = std::all_of(stats.begin(), stats.end(),
        [&](const auto& column) { return typeOf(column.first) == XlsxColumnType::varchar; });
    if (allText)
        return true;
    // One cell that does not fit its column is enough. "Year" above 2020 and 2021 cannot be a
    // BIGINT, so the row is a header; 2019 in that place fits and makes it data, and so does the
    // text "2019".
    return std::any_of(first.cells.begin(), first.cells.end(),
        [&](const RawCell& cell) { return !fitsType(cell, typeOf(cell.column)); });
}

} // namespace cvorn
