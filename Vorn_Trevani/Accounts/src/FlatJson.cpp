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

class Reader {
public:
    explicit Reader(QStringView text)
        : m_text(text)
    {
    }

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
        return std::move(entries);
    }

    void skipSpace()
    {
        while (m_at < m_text.size()
            && (m_text[m_at] == u' ' || m_text[m_at] == u'\n' || m_text[m_at] == u'\r' || m_text[m_at] == u'\t'))
            ++m_at;
    }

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

QString write(const TableFields& entries)
{
    QString out;
    out.reserve(16 * (entries.size() + 1));
    out += u'{';
    bool first = true;
    for (const auto& [key, value] : entries) {
        if (!std::exchange(first, false))
            out += u',';
        appendQuoted(out, key);
        out += u':';
        appendQuoted(out, value);
    }
    out += u'}';
    return out;
}

std::optional<TableFields> read(QStringView text)
{
    return Reader(text).object();
}

} // namespace vorn::flatjson
