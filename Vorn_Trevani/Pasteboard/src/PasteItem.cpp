/*
 * Answers paste requests from two kinds of source through the same completion callback. One item
 * copies each offered format out of a QMimeData into a map up front, so its loads finish before
 * the call returns; the other keeps a type list and a loader, and leaves the timing and thread of
 * the answer to that loader. In both, a load that yields no bytes reaches the completion as an
 * empty optional.
 */
#include "VornTrevani/Pasteboard/PasteItem.h"

#include <QFile>

#include <utility>

namespace vorn {

PasteboardItem::PasteboardItem(std::map<QString, QByteArray> dataByType)
    : m_dataByType(std::move(dataByType))
{
}

std::shared_ptr<PasteboardItem> PasteboardItem::fromMimeData(const QMimeData& data)
{
    std::map<QString, QByteArray> dataByType;
    for (const QString& format : data.formats()) {
        // Variants such as "text/plain;charset=utf-8" fold into the one plain-text key, and the
        // text is decoded and written back as UTF-8, so readers need no charset handling.
        if (format == QLatin1String("text/plain") || format.startsWith(QLatin1String("text/plain;")))
            dataByType[PasteTypes::plainText()] = data.text().toUtf8();
        else if (format == QLatin1String("text/html"))
            dataByType[PasteTypes::html()] = data.data(format);
        else
            dataByType[format] = data.data(format);
    }
    return std::make_shared<PasteboardItem>(std::move(dataByType));
}

QStringList PasteboardItem::types() const
{
    QStringList types;
    for (const auto& [type, data] : m_dataByType)
        types.append(type);
    return types;
}

bool PasteboardItem::hasType(const QString& type) const
{
    return m_dataByType.count(type) != 0;
}

PasteError PasteboardItem::unableToLoad()
{
    return {QStringLiteral("com.example.error"), -1, QStringLiteral("Unable to load data")};
}

void PasteboardItem::loadData(const QString& type, Completion completion) const
{
    const auto found = m_dataByType.find(type);
    if (found == m_dataByType.end())
        completion(std::nullopt, unableToLoad());
    else
        completion(found->second, std::nullopt);
}

ItemProviderPasteItem::ItemProviderPasteItem(QStringList registeredTypes, Loader loader)
    : m_types(std::move(registeredTypes))
    , m_loader(std::move(loader))
{
}

bool ItemProviderPasteItem::hasType(const QString& type) const
{
    return m_types.contains(type);
}

void ItemProviderPasteItem::loadData(const QString& type, Completion completion) const
{
    // Calling an empty std::function would throw.
    if (!m_loader) {
        completion(std::nullopt, std::nullopt);
        return;
    }
    m_loader(type, [completion = std::move(completion)](Loaded item, std::optional<PasteError> error) {
        if (const auto* url = std::get_if<QUrl>(&item); url && url->isLocalFile()) {
            QFile file(url->toLocalFile());
            if (file.open(QIODevice::ReadOnly)) {
                QByteArray bytes = file.readAll();
                // readAll() returns whatever it got before a failure, so this check keeps a
                // truncated file from passing as whole; it falls through to the empty answer
                // instead.
                if (file.error() == QFileDevice::NoError) {
                    completion(std::move(bytes), std::move(error));
                    return;
                }
            }
        }
        if (auto* data = std::get_if<QByteArray>(&item)) {
            completion(std::move(*data), std::move(error));
            return;
        }
        completion(std::nullopt, std::move(error));
    });
}

} // namespace vorn
