#pragma once
// The one way pasting code reads typed data from a pasteboard entry, whether
// it comes from the clipboard (a PasteboardItem: the bytes of each format,
// answered at once) or from a drop that hands its data over later (an
// ItemProviderPasteItem: a loader that answers on a thread of its own).
//
// Types are the pasteboard identifiers ("public.utf8-plain-text",
// "public.html"); the clipboard's own MIME formats are read under them
// (text/plain, text/html), other formats under their own names.
//
// Ownership: paste items are values shared by the code that reads them
// (PasteItemPtr). Threads: see each kind.

#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace vorn {

namespace PasteTypes {
inline QString plainText() { return QStringLiteral("public.utf8-plain-text"); }
inline QString html() { return QStringLiteral("public.html"); }
} // namespace PasteTypes

// Why a load gave no data.
struct PasteError {
    QString domain;
    int code = 0;
    QString description;

    friend bool operator==(const PasteError&, const PasteError&) = default;
};

class PasteItem {
public:
    // Called exactly once, with the data or without it (then usually with an error).
    using Completion = std::function<void(std::optional<QByteArray> data, std::optional<PasteError> error)>;

    virtual ~PasteItem() = default;
    // Whether the entry offers exactly that type.
    [[nodiscard]] virtual bool hasType(const QString& type) const = 0;
    virtual void loadData(const QString& type, Completion completion) const = 0;
};

using PasteItemPtr = std::shared_ptr<const PasteItem>;

// A copy of one clipboard entry's data by type. Loading is synchronous: the
// completion runs before loadData returns, on the caller's thread; a type it
// lacks gives the error "Unable to load data" (domain "com.example.error",
// code -1). Any thread.
class PasteboardItem final : public PasteItem {
public:
    explicit PasteboardItem(std::map<QString, QByteArray> dataByType);
    // The formats of `data`, text/plain and text/html under their identifiers.
    static std::shared_ptr<PasteboardItem> fromMimeData(const QMimeData& data);

    [[nodiscard]] QStringList types() const;
    [[nodiscard]] bool hasType(const QString& type) const override;
    void loadData(const QString& type, Completion completion) const override;

    static PasteError unableToLoad();

private:
    std::map<QString, QByteArray> m_dataByType;
};

// An entry that hands its data over later: its registered types, and a
// loader that answers on whatever thread it likes with a file URL (read
// whole), raw data, or something else (no data), and its own error.
// The completion runs on the loader's thread; callers that touch the user
// interface or the document move to the main thread themselves.
class ItemProviderPasteItem final : public PasteItem {
public:
    using Loaded = std::variant<std::monostate, QUrl, QByteArray, QString>;
    using Loader = std::function<void(const QString& type,
        std::function<void(Loaded item, std::optional<PasteError> error)> done)>;

    ItemProviderPasteItem(QStringList registeredTypes, Loader loader);

    [[nodiscard]] bool hasType(const QString& type) const override;
    void loadData(const QString& type, Completion completion) const override;

private:
    QStringList m_types;
    Loader m_loader;
};

} // namespace vorn
