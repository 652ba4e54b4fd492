#pragma once
// A unit of a project: a data frame, a folder or a chart. The document keeps
// all its items in one ordered list whatever their kind; the canvas, the
// sidebar, the tab bar and search reach them through this interface.
//
// Items are shared objects (std::shared_ptr): the document, undo actions and
// list wrappers refer to the same item. The document link is weak. Changes of
// name, rectangle, stacking value and hidden flag are announced by the NOTIFY
// signals; writers that must tell the document's observers go through the
// items manager, which writes the item list back.
//
// Main thread only.

#include "VornTrevani/Document/DocumentItemType.h"

#include <VornCore/Foundation/JsonFwd.h>
#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Sources/FlowSource.h>

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class Document;
class IntegrityAudit;
class SaveFindings;

class DocumentItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ qName WRITE setQName NOTIFY nameChanged)
    Q_PROPERTY(QRectF rect READ rect WRITE setRect NOTIFY rectChanged)
    Q_PROPERTY(double zOrder READ zOrder WRITE setZOrder NOTIFY zOrderChanged)
    Q_PROPERTY(bool isHidden READ isHidden WRITE setHidden NOTIFY isHiddenChanged)

public:
    ~DocumentItem() override;

    [[nodiscard]] Document* document() const;
    void setDocument(Document* document);

    // Unique among the items of one document, and fixed once a document
    // holds the item.
    [[nodiscard]] virtual Uuid id() const = 0;
    // Gives the item `id`, with the references of its own that must follow
    // it (a frame's definition carries the frame's id). Only before a
    // document holds the item: reading a project renews the later of two
    // items that share an id.
    virtual void renewId(const Uuid& id) = 0;
    [[nodiscard]] virtual DocumentItemType type() const = 0;

    [[nodiscard]] virtual std::string name() const = 0;
    virtual void setName(std::string name) = 0;
    [[nodiscard]] virtual QRectF rect() const = 0;
    virtual void setRect(const QRectF& rect) = 0;
    [[nodiscard]] virtual double zOrder() const = 0;
    virtual void setZOrder(double zOrder) = 0;
    [[nodiscard]] bool isHidden() const noexcept { return m_isHidden; }
    void setHidden(bool hidden);

    [[nodiscard]] QString qName() const { return QString::fromStdString(name()); }
    void setQName(const QString& name) { setName(name.toStdString()); }

    // --- What the document asks of every kind of item.
    // Its record in the project file's array of its kind. Values JSON cannot
    // hold are written as their defaults and reported in `findings`; none
    // leaves the item out of this save (reported there too). Not const: an
    // item may remember what it last wrote.
    [[nodiscard]] virtual std::optional<Json> writeRecord(SaveFindings& findings) = 0;
    // Adds the references of the item that do not resolve (see DocumentIntegrity.h).
    virtual void auditReferences(IntegrityAudit& audit) const;
    // The frame whose data the item shows (a chart's dataset frame): deleting
    // that frame deletes the item with it. None for most kinds.
    [[nodiscard]] virtual std::optional<Uuid> datasetFrameId() const;
    // The ids of the image assets the item shows, in its own order.
    [[nodiscard]] virtual std::vector<std::string> imageAssetIds() const;
    // Whether the item has a place on the canvas (data flowing to a chart is
    // signalled only then). Every visible item has one by default.
    [[nodiscard]] virtual bool isPlacedOnCanvas() const { return !isHidden(); }
    // For Duplicate: a copy with a fresh id that has a canvas place of its
    // own (the same rectangle and z-order until set) and no other link; none
    // for an item that is not on the canvas, or a kind Duplicate copies
    // otherwise (frames) or not at all.
    [[nodiscard]] virtual std::shared_ptr<DocumentItem> canvasCopy() const { return nullptr; }

signals:
    void nameChanged();
    void rectChanged();
    void zOrderChanged();
    void isHiddenChanged();

protected:
    explicit DocumentItem(bool isHidden = false);

private:
    QPointer<QObject> m_document;
    bool m_isHidden = false;
};

using DocumentItemPtr = std::shared_ptr<DocumentItem>;

// The symbol of a frame's source location, wherever a frame is shown: a
// drive for local files, a database cylinder for the remote services, a
// snowflake for Snowflake, the joined points for frames of several places or
// kinds of information.
[[nodiscard]] QString frameIconSymbol(FlowSourceLocation location);

// Wraps an item for lists and outlines with a stable identity: id and type are
// copied when the wrapper is made; base is the item itself, so its name,
// rectangle and hidden flag read through the wrapper are always current.
struct AnyDocumentItem {
    Uuid id;
    DocumentItemType type = DocumentItemType::Frame;
    DocumentItemPtr base;

    AnyDocumentItem() = default;
    explicit AnyDocumentItem(DocumentItemPtr item);

    // The name of the icon the sidebar shows: for Frame, ChangeHistory,
    // Profile and Dictionary the frame icon of the frame's source location
    // (frameIconSymbol; the local one when base is no frame);
    // "chart.xyaxis.line" for the chart kinds; "folder.fill" for folders.
    // Icon names are the application's symbols, drawn by the view layer.
    [[nodiscard]] QString iconName() const;

    friend bool operator==(const AnyDocumentItem& a, const AnyDocumentItem& b)
    {
        return a.id == b.id && a.type == b.type && a.base == b.base;
    }
};

} // namespace vorn
