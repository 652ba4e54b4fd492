#pragma once
// The rows of the welcome window's recent-projects list: one per project of
// the view model, in its order, reset whenever the list changes.
//
// Per row: the display text is the file's name without its last extension
// ("sales.2024.vornproj" lists as "sales.2024"); folderRole is the folder
// that holds it, with the home folder written "~"; pathRole the file's path.
//
// Main thread only.

#include <QAbstractListModel>
#include <QPointer>
#include <QString>

namespace vorn {

class RecentDocumentsViewModel;

class RecentProjectsModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { pathRole = Qt::UserRole + 1, folderRole };

    explicit RecentProjectsModel(RecentDocumentsViewModel& viewModel, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] static QString projectName(const QString& path);
    // The folder of `path`, with `home` (the user's home folder when empty)
    // abbreviated to "~".
    [[nodiscard]] static QString abbreviatedFolder(const QString& path, const QString& home = QString());

private:
    QPointer<RecentDocumentsViewModel> m_viewModel;
};

} // namespace vorn
