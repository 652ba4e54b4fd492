#pragma once
// The bytes the chart page fetches through its two URL schemes, held in
// memory until their owners let them go:
//
//   vorn-chart-data   Arrow IPC streams a chart view published, by token
//   vorn-chart-asset  image assets of the open projects, by asset id
//
// Tokens are 128 random bits ("t" and 32 lower-case hex digits), never
// reused: a counted token would let any page that reaches the scheme guess
// another view's data. A token never reads as a number and has no upper
// case, so it survives the host canonicalisation of URLs; asset ids, which
// come from projects, travel in the path (see keyOfRequest).
//
// Assets are image types only (PNG, JPEG, GIF, WebP, SVG) whose bytes look
// like the type they claim, and at most maxAssetBytes each: one huge file
// must not exhaust the render process.
//
// Main thread only; shared() instances live for the process.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace vorn::charts {

inline constexpr const char* chartDataScheme = "vorn-chart-data";
inline constexpr const char* chartAssetScheme = "vorn-chart-asset";
inline constexpr const char* chartPageScheme = "vorn-chart-page";
// The host of the page's own URLs: its origin is vorn-chart-page://app.
inline constexpr const char* chartPageHost = "app";
// The hosts of path-form URLs: vorn-chart-data://data/<token>,
// vorn-chart-asset://asset/<percent-encoded id>.
inline constexpr const char* chartDataHost = "data";
inline constexpr const char* chartAssetHost = "asset";

// The key a request names: the path (percent-decoded, "/" trimmed) of a
// path-form URL, else a non-empty host, else the trimmed path. Empty when
// the scheme differs or nothing names a key.
QString keyOfRequest(const QUrl& url, const QString& scheme, const QString& pathFormHost);

// True when a request comes from the chart page itself (its initiator is
// the page's origin): only such requests are served.
bool isFromChartPage(const QUrl& initiator);

class ChartDataStore {
public:
    struct Registration {
        QString token;
        QUrl url;
    };

    static ChartDataStore& shared();

    // Stores the bytes under a new token, first removing `previousToken`'s.
    Registration registerPayload(QByteArray bytes, const std::optional<QString>& previousToken = std::nullopt);
    void removePayload(const QString& token);
    [[nodiscard]] std::optional<QByteArray> payload(const QString& token) const;
    [[nodiscard]] qsizetype count() const { return m_payloads.size(); }

    static QString newToken();

private:
    QHash<QString, QByteArray> m_payloads;
};

class ChartAssetStore {
public:
    struct Asset {
        QByteArray bytes;
        QString mimeType;
    };
    enum class Refusal { none, notAnImageType, bytesDoNotMatchType, tooLarge };

    // Above the largest picture file the application lets a chart take
    // (50 MiB), so every picture it stores can be shown.
    static constexpr qsizetype maxAssetBytes = 64 * 1024 * 1024;

    static ChartAssetStore& shared();

    // Stores the bytes under `assetId` (replacing earlier bytes) and adds the
    // owner's claim. Refused (nothing changes) for another type, bytes that
    // are not of the claimed type, or more than maxAssetBytes.
    Refusal registerAsset(QByteArray bytes, const QString& mimeType, const QString& assetId, const QUuid& owner);
    // Drops every claim of the owner; an asset whose last claim goes is removed.
    void releaseClaims(const QUuid& owner);
    [[nodiscard]] std::optional<Asset> asset(const QString& assetId) const;
    [[nodiscard]] qsizetype count() const { return m_payloads.size(); }

    // The image type the bytes are, when they are one we serve ("image/png"…).
    static std::optional<QString> sniffedImageType(const QByteArray& bytes);

private:
    QHash<QString, Asset> m_payloads;
    QHash<QString, QSet<QUuid>> m_claims;
};

} // namespace vorn::charts
