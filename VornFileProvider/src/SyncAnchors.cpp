/*
 * Writes UTC times as text anchors and reads them back, taking whole seconds as well as one to
 * three fractional digits.
 */
#include "VornFileProvider/SyncAnchors.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace vorn::fp {

SyncAnchor makeSyncAnchor()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
}

SyncAnchor syncAnchorOf(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs).toStdString(); }

std::optional<QDateTime> syncAnchorDate(const SyncAnchor& anchor)
{
    // Stateless makes a multi-byte sequence cut off at the end an error at once.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(anchor.data(), qsizetype(anchor.size())));
    if (decoder.hasError() || text.isEmpty())
        return std::nullopt;
    // The internet date-time form only: "YYYY-MM-DDTHH:MM:SS[.mmm]Z".
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(\\.\\d{1,3})?Z$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    // The pattern checks digits only: 2024-02-31T00:00:00Z matches it and is turned down by
    // isValid().
    const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time.toUTC();
}

} // namespace vorn::fp
