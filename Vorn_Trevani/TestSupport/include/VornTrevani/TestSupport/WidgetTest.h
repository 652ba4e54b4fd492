#pragma once
// Helpers of the widget tests: finding the window-modal dialog a view opened,
// pressing one of its buttons by title, and telling whether a grabbed picture
// shows anything (more than one colour).

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QSet>
#include <QWidget>

#include "VornTrevani/TestSupport/TestSupport.h"

namespace vorn::test {

// The visible dialog of type T (a QDialog or QMessageBox) whose parent window is `window`.
template <class T = QDialog>
T* openDialog(QWidget* window)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<T*>(widget);
        if (dialog && dialog->isVisible() && dialog->parentWidget() && dialog->parentWidget()->window() == window)
            return dialog;
    }
    return nullptr;
}

// Clicks the button of `dialog` titled `title`; false when there is none.
inline bool clickButton(QWidget* dialog, const QString& title)
{
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->text() == title && button->isVisible()) {
            button->click();
            return true;
        }
    }
    return false;
}

// The titles of the dialog's buttons, in their order in the widget tree.
inline QStringList buttonTitles(QWidget* dialog, bool enabledOnly = false)
{
    QStringList titles;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (!button->text().isEmpty() && (!enabledOnly || button->isEnabled()))
            titles.append(button->text());
    }
    return titles;
}

// The number of distinct colours in a picture (capped at `limit`).
inline int distinctColours(const QImage& image, int limit = 64)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            colours.insert(image.pixel(x, y));
            if (colours.size() >= limit)
                return limit;
        }
    }
    return static_cast<int>(colours.size());
}

} // namespace vorn::test
