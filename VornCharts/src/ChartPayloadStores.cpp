/*
 * Holds in memory the bytes that the chart page fetches by URL: chart data under random tokens,
 * and images under asset ids. Data payloads are replaced or removed by token. An image is taken
 * only when its declared type, size and leading bytes pass the checks, and it stays while at least
 * one owner claims it. Lookups answer with nothing for an unknown key, and both stores have one
 * shared instance.
 */
#include "VornCharts/ChartPayloadStores.h"

#include "CVornCore/Support/RandomText.h"

namespace vorn::charts {

namespace {

QString trimmedOfSlashes(QString text)
{
    while (text.startsWith(QLatin1Char('/')))
        text.remove(0, 1);
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

} // namespace

// Two URL forms give the same key: with the key "abc", either the host is "abc", or the host is
// empty or `pathFormHost` and the path is "/abc/". Another scheme or an invalid URL gives an empty
// key.
QString keyOfRequest(const QUrl& url, const QString& scheme, const QString& pathFormHost)
{
    if (!url.isValid() || url.scheme() != scheme)
        return {};
    const QString host = url.host();
    if (host.isEmpty() || host == pathFormHost)
        return trimmedOfSlashes(url.path(QUrl::FullyDecoded));
    return host;
}

// Scheme, host and port must all match; QUrl reports -1 when the URL names no port, so an explicit
// port is refused.
bool isFromChartPage(const QUrl& initiator)
{
    return initiator.scheme() == QLatin1String(chartPageScheme) && initiator.host() == QLatin1String(chartPageHost)
        && initiator.port() == -1;
}

ChartDataStore& ChartDataStore::shared()
{
    static ChartDataStore store;
    return store;
}

QString ChartDataStore::newToken()
{
    return QStringLiteral("t") + QString::fromStdString(cvorn::randomHexDigits(32));
}

// Removes the previous payload first, so its URL stops answering even if the page has not fetched
// it yet. The new URL uses the path form that keyOfRequest() reads.
ChartDataStore::Registration ChartDataStore::registerPayload(QByteArray bytes, const std::optional<QString>& previousToken)
{
    if (previousToken)
        m_payloads.remove(*previousToken);
    QString token = newToken();
    while (m_payloads.contains(token))
        token = newToken();
    m_payloads.insert(token, std::move(bytes));
    QUrl url;
    url.setScheme(QLatin1String(chartDataScheme));
    url.setHost(QLatin1String(chartDataHost));
    url.setPath(QLatin1Char('/') + token);
    return {token, url};
}

void ChartDataStore::removePayload(const QString& token) { m_payloads.remove(token); }

std::optional<QByteArray> ChartDataStore::payload(const QString& token) const
{
    const auto found = m_payloads.constFind(token);
    if (found == m_payloads.cend())
        return std::nullopt;
    return *found;
}

ChartAssetStore& ChartAssetStore::shared()
{
    static ChartAssetStore store;
    return store;
}

std::optional<QString> ChartAssetStore::sniffedImageType(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("image/png");
    if (bytes.startsWith("\xff\xd8\xff"))
        return QStringLiteral("image/jpeg");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QStringLiteral("image/gif");
    // In a WebP file the format name stands after the 4-byte "RIFF" and a 4-byte length, hence
    // offset 8 and at least 12 bytes.
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QStringLiteral("image/webp");
    // SVG is text: its root element must be <svg>, after an optional XML
    // declaration, comments and white space. An HTML document is not one.
    const QByteArray head = bytes.left(4096).trimmed();
    // `at` moves past the prolog piece by piece. Only the first 4096 bytes are looked at, so a
    // longer prolog means no type.
    qsizetype at = 0;
    while (at < head.size()) {
        if (head.mid(at).startsWith("<?") || head.mid(at).startsWith("<!--") || head.mid(at).startsWith("<!DOCTYPE svg")) {
            // A comment may contain ">" in its text, so it has to end at "-->"; the other two
            // pieces end at the first ">".
            const QByteArray end = head.mid(at).startsWith("<!--") ? QByteArray("-->") : QByteArray(">");
            const qsizetype close = head.indexOf(end, at);
            if (close < 0)
                return std::nullopt;
            at = close + end.size();
            while (at < head.size() && QChar::isSpace(uchar(head[at])))
                ++at;
            continue;
        }
        break;
    }
    // The character after "<svg" must end the name, so "<svgx>" is not taken for an SVG root.
    if (head.mid(at).startsWith("<svg") && at + 4 < head.size() && (QChar::isSpace(uchar(head[at + 4])) || head[at + 4] == '>'))
        return QStringLiteral("image/svg+xml");
    return std::nullopt;
}

// Nothing is stored on a refusal. On success an asset with the same id is replaced, and the owner
// is added to the claims already there.
ChartAssetStore::Refusal ChartAssetStore::registerAsset(QByteArray bytes, const QString& mimeType, const QString& assetId,
    const QUuid& owner)
{
    static const QSet<QString> served {QStringLiteral("image/png"), QStringLiteral("image/jpeg"), QStringLiteral("image/gif"),
        QStringLiteral("image/webp"), QStringLiteral("image/svg+xml")};
    const QString type = mimeType.trimmed().toLower();
    if (!served.contains(type))
        return Refusal::notAnImageType;
    if (bytes.size() > maxAssetBytes)
        return Refusal::tooLarge;
    // PNG bytes declared as image/jpeg are refused here, and so are bytes of no known type.
    if (sniffedImageType(bytes) != type)
        return Refusal::bytesDoNotMatchType;
    m_payloads.insert(assetId, Asset {std::move(bytes), type});
    m_claims[assetId].insert(owner);
    return Refusal::none;
}

void ChartAssetStore::releaseClaims(const QUuid& owner)
{
    // A copy of the keys, because the loop erases from m_claims. With owners A and B on one id,
    // releasing A keeps the bytes and releasing B then removes them.
    const QStringList ids = m_claims.keys();
    for (const QString& id : ids) {
        auto claims = m_claims.find(id);
        claims->remove(owner);
        if (claims->isEmpty()) {
            m_claims.erase(claims);
            m_payloads.remove(id);
        }
    }
}

std::optional<ChartAssetStore::Asset> ChartAssetStore::asset(const QString& assetId) const
{
    const auto found = m_payloads.constFind(assetId);
    if (found == m_payloads.cend())
        return std::nullopt;
    return *found;
}

} // namespace vorn::charts
