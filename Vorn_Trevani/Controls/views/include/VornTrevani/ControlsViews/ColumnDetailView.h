#pragma once
// What one column is, as its details popover shows it: the name, the
// engine's name of its type, its description from the frame's data
// dictionary (or "No description provided. Add one…"), and a way into the
// dictionary (the link and the book button do the same).
//
// Main thread only.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

namespace vorn {

struct ColumnDetails {
    QString name;
    QString typeText; // "VARCHAR"
    // None, or blank: no description.
    std::optional<QString> description;
};

class ColumnDetailView final : public QWidget {
    Q_OBJECT

public:
    ColumnDetailView(ColumnDetails details, std::function<void()> openDictionary, QWidget* parent = nullptr);

    [[nodiscard]] QLabel* descriptionLabel() const noexcept { return m_description; }
    [[nodiscard]] QToolButton* dictionaryButton() const noexcept { return m_dictionary; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openDictionary();

    std::function<void()> m_openDictionary;
    QLabel* m_description = nullptr;
    QToolButton* m_dictionary = nullptr;
};

} // namespace vorn
