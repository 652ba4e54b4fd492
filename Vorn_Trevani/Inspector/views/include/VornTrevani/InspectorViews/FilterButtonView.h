#pragma once
// The sort button of the "Frame composition" tab: a 24 × 24 symbol button
// ("Sort columns") whose menu lists the given titles with the selected one
// checked. While an option other than the neutral "Default Order" is
// selected the symbol is tinted with the accent colour. Choosing an entry
// selects it and tells the owner (optionSelected); setting the selection in
// code does not tell.
//
// Main thread only.

#include <QStringList>
#include <QToolButton>

class QMenu;

namespace vorn {

class FilterButtonView : public QToolButton {
    Q_OBJECT

public:
    explicit FilterButtonView(QWidget* parent = nullptr);

    void setMenuItems(QStringList items);
    [[nodiscard]] const QStringList& menuItems() const noexcept { return m_items; }
    void setSelectedOption(const QString& option);
    [[nodiscard]] const QString& selectedOption() const noexcept { return m_selected; }
    // Clears the selection and tells the owner with an empty title.
    void clearFilterSelected();
    // Whether the symbol shows the accent tint.
    [[nodiscard]] bool isTinted() const noexcept { return m_tinted; }
    [[nodiscard]] QMenu* filterMenu() const noexcept { return m_menu; }

signals:
    void optionSelected(const QString& title);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuildMenu();
    void updateButtonAppearance();

    QStringList m_items;
    QString m_selected;
    QMenu* m_menu = nullptr;
    bool m_tinted = false;
};

} // namespace vorn
