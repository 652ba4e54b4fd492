/*
 * Writes flat JSON objects of texts and reads them back through two parsers: Reader works on
 * UTF-16 and decodes as it goes, while Utf8Reader merely finds where a text begins and ends.
 * SharingReader drives Utf8Reader and remembers the texts of earlier rows by position, so that
 * equal ones can share one QString. Texts with escapes are handed back to Reader, which keeps the
 * escape rules in one place. Malformed input gives none, not a partial object.
 */
#include "FlatJson.h"

namespace vorn::flatjson {

namespace {

void appendQuoted(QString& out, QStringView text)
{
    out += u'"';
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        switch (unit) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (unit < 0x20)
                out += QStringLiteral("\\u%1").arg(unsigned(unit), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
}

// A parser for one use: m_at moves forward and is not reset, so each text needs its own Reader.
// The text is viewed, not owned, and must outlive the parse.
class Reader {
public:
    explicit Reader(QStringView text)
        : m_text(text)
    {
    }

    // Accepts one object whose values are all strings. A number, null, nested object, trailing
    // comma or anything but white space after the closing brace gives none. Repeated keys stay
    // separate entries.
    std::optional<TableFields> object()
    {
        TableFields entries;
        entries.reserve(8);
        skipSpace();
        if (!take(u'{'))
            return std::nullopt;
        skipSpace();
        if (take(u'}'))
            return finished(entries);
        while (true) {
            std::optional<QString> key = string();
            skipSpace();
            if (!key || !take(u':'))
                return std::nullopt;
            skipSpace();
            std::optional<QString> value = string();
            if (!value)
                return std::nullopt;
            entries.append({std::move(*key), std::move(*value)});
            skipSpace();
            if (take(u'}'))
                return finished(entries);
            if (!take(u','))
                return std::nullopt;
            skipSpace();
        }
    }

private:
    std::optional<TableFields> finished(TableFields& entries)
    {
        skipSpace();
        if (m_at != m_text.size())
            return std::nullopt;
        // The explicit move matters: entries is a reference here, and returning it plainly would
        // copy the list.
        return std::move(entries);
    }

    void skipSpace()
    {
        while (m_at < m_text.size()
            && (m_text[m_at] == u' ' || m_text[m_at] == u'\n' || m_text[m_at] == u'\r' || m_text[m_at] == u'\t'))
            ++m_at;
    }

    // Consumes the character only on a match, so object() can try the closing brace first and then
    // the comma at the same position.
    bool take(char16_t expected)
    {
        if (m_at >= m_text.size() || m_text[m_at] != expected)
            return false;
        ++m_at;
        return true;
    }

    std::optional<QString> string()
    {
        if (!take(u'"'))
            return std::nullopt;
        // Without escapes (the usual case) the text is one slice.
        const qsizetype start = m_at;
        while (m_at < m_text.size() && m_text[m_at] != u'"' && m_text[m_at] != u'\\') {
            if (m_text[m_at].unicode() < 0x20)
                return std::nullopt;
            ++m_at;
        }
        // The loop above stopped at the closing quote, a backslash or the end. For ab\tcd the
        // slice is ab, and the loop below decodes the escape and adds the rest unit by unit.
        QString value = m_text.mid(start, m_at - start).toString();
        while (m_at < m_text.size() && m_text[m_at] != u'"') {
            const QChar c = m_text[m_at++];
            if (c.unicode() < 0x20)
                return std::nullopt;
            if (c != u'\\') {
                value += c;
                continue;
            }
            if (m_at >= m_text.size())
                return std::nullopt;
            const QChar escaped = m_text[m_at++];
            switch (escaped.unicode()) {
            case u'"':
            case u'\\':
            case u'/':
                value += escaped;
                break;
            case u'b':
                value += u'\b';
                break;
            case u'f':
                value += u'\f';
                break;
            case u'n':
                value += u'\n';
                break;
            case u'r':
                value += u'\r';
                break;
            case u't':
                value += u'\t';
                break;
            case u'u': {
                // mid() shortens its slice at the end of the text without complaint, so the
                // presence of four digits has to be checked first.
                if (m_at + 4 > m_text.size())
                    return std::nullopt;
                bool ok = false;
                const uint code = m_text.mid(m_at, 4).toUInt(&ok, 16);
                if (!ok)
                    return std::nullopt;
                value += QChar(char16_t(code));
                m_at += 4;
                break;
            }
            default:
                return std::nullopt;
            }
        }
        if (!take(u'"'))
            return std::nullopt;
        return value;
    }

    QStringView m_text;
    qsizetype m_at = 0;
};

} // namespace

std::optional<TableFields> read(QStringView text)
{
    return Reader(text).object();
}

void appendUtf8(std::string& out, QStringView text)
{
    // ASCII (names, hosts, ports) unit by unit; from the first other unit on,
    // through Qt's converter.
    const char16_t* units = text.utf16();
    const auto size = size_t(text.size());
    const size_t at = out.size();
    // One byte per unit is exact for pure ASCII, so the usual case allocates at most once.
    out.resize(at + size);
    char* to = out.data() + at;
    for (size_t i = 0; i < size; ++i) {
        if (units[i] >= 0x80) {
            // Cuts the buffer back to the ASCII already written before the converted rest is
            // appended. For aé, two bytes were reserved; at i = 1 one is kept and the two bytes of
            // é follow, three in all.
            out.resize(at + i);
            const QByteArray rest = text.sliced(qsizetype(i)).toUtf8();
            out.append(rest.constData(), size_t(rest.size()));
            return;
        }
        to[i] = char(units[i]);
    }
}

void appendUtf8(std::string& out, const TableFields& entries)
{
    // Texts without anything to escape (the usual case) go straight across.
    const auto quoted = [&out](const QString& text) {
        for (const QChar c : text) {
            const char16_t unit = c.unicode();
            if (unit < 0x20 || unit == u'"' || unit == u'\\') {
                QString escaped;
                appendQuoted(escaped, text);
                // appendQuoted() has already added the quotes, so the result goes out whole and
                // the plain path below is skipped.
                appendUtf8(out, escaped);
                return;
            }
        }
        out += '"';
        appendUtf8(out, text);
        out += '"';
    };
    out += '{';
    bool first = true;
    for (const auto& [key, value] : entries) {
        // exchange() yields true for the first entry alone, so commas stand between entries and an
        // empty list gives {}.
        if (!std::exchange(first, false))
            out += ',';
        quoted(key);
        out += ':';
        quoted(value);
    }
    out += '}';
}

namespace {

// A reader of the same grammar as Reader, over UTF-8; each text is handed
// back as its JSON (between the quotes) for the caller to decode or share.
class Utf8Reader {
public:
    explicit Utf8Reader(std::string_view text)
        : m_text(text)
    {
    }

    // The next text's JSON, or none when the next token is not a text.
    std::optional<std::string_view> string()
    {
        if (!take('"'))
            return std::nullopt;
        const size_t start = m_at;
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            // The cast is needed where char is signed: the bytes of a multi-byte UTF-8 character
            // would otherwise be negative and count as control characters.
            const auto c = static_cast<unsigned char>(m_text[m_at]);
            if (c < 0x20)
                return std::nullopt;
            // A backslash takes the next byte with it, so an escaped quote does not end the text.
            // Whether the escape is a known one is left to decoded(). A backslash as the last byte
            // moves m_at one past the end, which the >= below catches.
            m_at += c == '\\' ? 2 : 1;
        }
        if (m_at >= m_text.size())
            return std::nullopt;
        const std::string_view json = m_text.substr(start, m_at - start);
        ++m_at;
        return json;
    }

    void skipSpace()
    {
        while (m_at < m_text.size()
            && (m_text[m_at] == ' ' || m_text[m_at] == '\n' || m_text[m_at] == '\r' || m_text[m_at] == '\t'))
            ++m_at;
    }

    bool take(char expected)
    {
        if (m_at >= m_text.size() || m_text[m_at] != expected)
            return false;
        ++m_at;
        return true;
    }

    [[nodiscard]] bool atEnd() const { return m_at == m_text.size(); }

private:
    std::string_view m_text;
    size_t m_at = 0;
};

// The text a string's JSON stands for; none when an escape is malformed.
std::optional<QString> decoded(std::string_view json)
{
    if (json.find('\\') == std::string_view::npos)
        return QString::fromUtf8(json.data(), qsizetype(json.size()));
    // Escapes (rare): the general reader's rules on the UTF-16 text.
    const QString quoted = QLatin1Char('"') + QString::fromUtf8(json.data(), qsizetype(json.size())) + QLatin1Char('"');
    // Wrapped as the value of a small object, the text passes through Reader's escape handling.
    // The size check guards against the wrapped text being read as more than one entry.
    std::optional<TableFields> one = Reader(QStringLiteral("{\"\":") + quoted + QLatin1Char('}')).object();
    if (!one || one->size() != 1)
        return std::nullopt;
    return one->front().second;
}

} // namespace

// Just a view of the UTF-8 is kept, so the caller's bytes must stay alive until the next read()
// has finished.
void SharingReader::offer(std::string_view utf8, const QString& text)
{
    m_offeredJson = utf8;
    m_offered = text;
}

// The null check comes first for a reason: after a read, m_offered is null while m_offeredJson may
// still view bytes that are gone. The returned pointer refers to m_offered, so the caller copies
// the text before the offer is cleared.
const QString* SharingReader::offered(std::string_view json) const
{
    // The offered text's JSON is itself only when it needs no escapes.
    if (!m_offered.isNull() && json == m_offeredJson && json.find('\\') == std::string_view::npos)
        return &m_offered;
    return nullptr;
}

// A slot is a position in the row: entry n has its key at 2n and its value at 2n + 1, so the third
// entry uses 4 and 5. A row shorter than the one before leaves the later slots as they were.
void SharingReader::remember(size_t slot, std::string_view json, const QString& text)
{
    if (slot >= m_previous.size())
        m_previous.resize(slot + 1);
    Seen& seen = m_previous[slot];
    if (seen.json != json)
        seen.json.assign(json);
    if (!seen.text.isSharedWith(text))
        seen.text = text;
}

std::optional<TableFields> SharingReader::read(std::string_view utf8)
{
    Utf8Reader reader(utf8);
    TableFields entries;
    const auto finish = [&]() -> std::optional<TableFields> {
        // The offer ends with this read on each way out: here, at a missing opening brace and
        // after the loop.
        m_offered = QString();
        reader.skipSpace();
        if (!reader.atEnd())
            return std::nullopt;
        return std::move(entries);
    };
    const auto text = [&](size_t slot) -> std::optional<QString> {
        const std::optional<std::string_view> json = reader.string();
        if (!json)
            return std::nullopt;
        // The row before's text of the same place, else the offered one.
        if (slot < m_previous.size() && m_previous[slot].json == *json)
            return m_previous[slot].text;
        // Copying an offered text into the slot lets the following row match it there, even when
        // that row is offered something else.
        if (const QString* same = offered(*json)) {
            QString copy = *same;
            remember(slot, *json, copy);
            return copy;
        }
        std::optional<QString> made = decoded(*json);
        if (made)
            remember(slot, *json, *made);
        return made;
    };
    reader.skipSpace();
    if (!reader.take('{')) {
        m_offered = QString();
        return std::nullopt;
    }
    reader.skipSpace();
    if (reader.take('}'))
        return finish();
    // Two slots make one entry, so six remembered texts reserve room for four entries, one more
    // than the row before had.
    entries.reserve(qsizetype(m_previous.size() / 2 + 1));
    // Leaving the loop by break means malformed input, and the entries read so far are dropped.
    // The slots already updated remain usable, since each holds a text together with its own JSON.
    for (size_t slot = 0;; slot += 2) {
        std::optional<QString> key = text(slot);
        reader.skipSpace();
        if (!key || !reader.take(':'))
            break;
        reader.skipSpace();
        std::optional<QString> value = text(slot + 1);
        if (!value)
            break;
        entries.append({std::move(*key), std::move(*value)});
        reader.skipSpace();
        if (reader.take('}'))
            return finish();
        if (!reader.take(','))
            break;
        reader.skipSpace();
    }
    m_offered = QString();
    return std::nullopt;
}

} // namespace vorn::flatjson
