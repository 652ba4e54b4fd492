#pragma once
// How assistive technology reads a painted control that holds a value (a
// range slider, a colour well, a nine-way anchor grid): Qt reads such a
// widget as a nameless box with no value, so each one's factory answers
// with this element, which reads the value live from the control.

#include <QAccessibleWidget>

#include <functional>
#include <utility>

namespace vorn {

class ValueAccessibleWidget : public QAccessibleWidget {
public:
    ValueAccessibleWidget(QWidget* widget, QAccessible::Role role, std::function<QString()> value)
        : QAccessibleWidget(widget, role)
        , m_value(std::move(value))
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return m_value();
        return QAccessibleWidget::text(t);
    }

private:
    std::function<QString()> m_value;
};

} // namespace vorn
