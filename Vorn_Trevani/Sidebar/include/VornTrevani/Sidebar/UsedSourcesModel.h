#pragma once
// The sources a project has used (its sources manager's usedSources), one
// row each, oldest first: what the sidebar's source list shows, and the two
// things a user does with a row: make a new frame of the source again (named
// uniquely, added with undo, opened in a tab when the window shows one), or
// take it off the list (frames made from it stay).
//
// Main thread only. Follows the document's sources manager, also across a
// read that replaces it.

#include <QAbstractListModel>
#include <QPointer>

namespace vorn {

class Document;

class UsedSourcesModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        IconNameRole = Qt::UserRole + 1, // the symbol of the source's location
        KindRole,                        // "Local source", "Athena source", …
        DescriptionRole,                 // the source's description (its path, its table, …)
    };

    explicit UsedSourcesModel(Document& document, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Nothing for a row outside the list.
    void createFrame(int row);
    void removeFromList(int row);

private:
    void rebind();

    QPointer<Document> m_document;
    QMetaObject::Connection m_sourcesConnection;
};

} // namespace vorn
