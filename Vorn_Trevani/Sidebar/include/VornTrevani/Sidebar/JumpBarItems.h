#pragma once
// What a jump bar shows: its levels (segments) and, for each, the siblings
// its menu offers, from a data source.
//
// FlowSourceJumpBarDataSource says where a frame's source lives: a local
// file's folders from the root down to the file (each with its folder's
// contents as siblings; a workbook ends at its file) — a file of the S3 folder from "S3" down, its bucket and key as
// the user knows them, never the hidden place the folder is mounted at —
// a remote table's service and the levels that locate it
// (project, catalog, database, dataset, schema, table as the service has
// them), or one labelled level for a union, a join or a query. Remote and
// derived levels have no siblings and no file.
//
// JumpBarLocalFileDataSource does the file work: the path's components
// (outermost first; "/" unless a root folder is given), names, and folder
// listings, read afresh on each request: folders first, then files, each in
// the order a file manager shows them (digits by value, letter case aside),
// hidden entries left out unless asked for. A folder that cannot be read
// lists nothing.
//
// Images are named, not drawn (the view layer draws them): a symbol, the
// folder symbol, the file's own icon, or the volume's.
//
// Main thread only.

#include <VornCore/Sources/AnyFlowSource.h>

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace vorn {

struct JumpBarIcon {
    enum class Kind { none, symbol, folder, file, volume };
    Kind kind = Kind::none;
    QString symbol; // Kind::symbol: the symbol's name

    friend bool operator==(const JumpBarIcon&, const JumpBarIcon&) = default;
};

struct JumpBarItem {
    QString title;
    JumpBarIcon icon;
    std::optional<QString> path; // the file or folder it stands for, if any
    QVariant representedObject;  // free for the data source

    friend bool operator==(const JumpBarItem& a, const JumpBarItem& b)
    {
        return a.title == b.title && a.icon == b.icon && a.path == b.path;
    }
};

class JumpBarDataSource {
public:
    virtual ~JumpBarDataSource() = default;
    [[nodiscard]] virtual int numberOfItems() const = 0;
    // Asked only for an index below numberOfItems().
    [[nodiscard]] virtual JumpBarItem item(int index) const = 0;
    [[nodiscard]] virtual std::vector<JumpBarItem> siblings(int index) const = 0;
};

class JumpBarLocalFileDataSource final : public JumpBarDataSource {
public:
    JumpBarLocalFileDataSource() = default;

    [[nodiscard]] const std::optional<QString>& path() const noexcept { return m_path; }
    // Rebuilds the components.
    void setPath(std::optional<QString> path);
    // When set, the walk up stops at this folder and "/" is not added.
    void setRootPath(std::optional<QString> rootPath);
    void setShowsHiddenFiles(bool shows) { m_showsHiddenFiles = shows; }

    [[nodiscard]] const std::vector<QString>& pathComponents() const noexcept { return m_components; }

    [[nodiscard]] int numberOfItems() const override { return int(m_components.size()); }
    [[nodiscard]] JumpBarItem item(int index) const override;
    // The contents of the component's parent folder; none for "/".
    [[nodiscard]] std::vector<JumpBarItem> siblings(int index) const override;

    // One entry of a listing or a component, as an item.
    [[nodiscard]] static JumpBarItem itemForPath(const QString& path);
    // The folder's entries in the order above.
    [[nodiscard]] std::vector<JumpBarItem> items(const QString& folder) const;

private:
    void rebuild();

    std::optional<QString> m_path;
    std::optional<QString> m_rootPath;
    bool m_showsHiddenFiles = false;
    std::vector<QString> m_components;
};

class FlowSourceJumpBarDataSource final : public JumpBarDataSource {
public:
    explicit FlowSourceJumpBarDataSource(AnyFlowSource source);

    [[nodiscard]] const AnyFlowSource& source() const noexcept { return m_source; }
    [[nodiscard]] int numberOfItems() const override;
    [[nodiscard]] JumpBarItem item(int index) const override;
    [[nodiscard]] std::vector<JumpBarItem> siblings(int index) const override;

    // The titles of every level, in order (what the bar names).
    [[nodiscard]] QStringList titles() const;

private:
    AnyFlowSource m_source;
    std::unique_ptr<JumpBarLocalFileDataSource> m_local;
    // The name of the local file's first level when it is a location's
    // root (the S3 folder's "S3"), which has no siblings to show.
    std::optional<QString> m_rootTitle;
    std::vector<JumpBarItem> m_staticItems; // remote and derived sources; empty for a local file
};

} // namespace vorn
