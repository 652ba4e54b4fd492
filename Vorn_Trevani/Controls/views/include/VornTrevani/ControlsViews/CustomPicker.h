#pragma once
// A row of small icon buttons that works like a segmented control of
// symbols: the button whose key equals the selection shows its "on" symbol
// in the selection colour, the others their "off" symbol in the secondary
// colour. The owner keeps the selection: a click tells it the key (chosen),
// also when that key is selected already, and the owner sets the selection
// it decides on; setting it in code never tells.
//
// Keys are QVariants (any key type the owner compares: an enum as int, a
// string). Each button shows its help text as tool tip and accessible name,
// and carries its accessibility identifier as object name.
//
// Main thread only.

#include <QList>
#include <QString>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

class QHBoxLayout;

namespace vorn {

struct CustomPickerItem {
    QVariant key;
    QString iconOn;
    QString iconOff;
    QString helpText;
    QString accessibilityIdentifier;

    friend bool operator==(const CustomPickerItem&, const CustomPickerItem&) = default;
};

class CustomPicker : public QWidget {
    Q_OBJECT

public:
    static constexpr int buttonSide = 20;
    static constexpr int symbolSide = 10;

    explicit CustomPicker(int horizontalSpacing, QWidget* parent = nullptr);

    void setItems(QList<CustomPickerItem> items);
    [[nodiscard]] const QList<CustomPickerItem>& items() const noexcept { return m_items; }
    void setSelection(const QVariant& key);
    [[nodiscard]] const QVariant& selection() const noexcept { return m_selection; }

    // The button of the item at `index` (in display order), or null.
    [[nodiscard]] QToolButton* button(int index) const;
    // Whether the item at `index` shows as selected.
    [[nodiscard]] bool isShownSelected(int index) const;

signals:
    void chosen(const QVariant& key);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void updateLooks();

    QHBoxLayout* m_layout = nullptr;
    QList<CustomPickerItem> m_items;
    QList<QToolButton*> m_buttons;
    QVariant m_selection;
};

} // namespace vorn
