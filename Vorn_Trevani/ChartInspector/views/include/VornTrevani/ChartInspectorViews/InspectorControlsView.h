#pragma once
// The rows of one inspector section, built from the kit. Each builder makes
// its control, adds a row at the bottom (a label and the control side by side
// at the container's full width, or the control alone), connects the
// control's reports to the caller's closures and returns the control.
//
// A closure is connected with its control as the context, so it stops when
// the control goes and the container needs to keep nothing else alive; the
// closures run on user edits only, never when code sets a value.
//
// Labels are prominent (12 points, text colour) or plain (11 points,
// secondary colour), left-aligned, elided at the end.
//
// Main thread only.

#include "VornTrevani/ChartInspectorViews/ThemePreviewPopUp.h"

#include "ChartSpec/Values/Color.h"
#include "ChartSpec/Values/Geometry.h"

#include <QComboBox>
#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vorn {
class DatePickerField;
}

namespace vorn::inspector {

class AnchorGridControl;
class BoolInput;
class ColorInputView;
class NumberInputView;
class SegmentedControl;

class InspectorControlsView : public QWidget {
    Q_OBJECT

public:
    struct NumberField {
        QString title;
        std::optional<QString> suffix;
        double minimum = 0;
        double maximum = 0;
        double step = 1;
        double initial = 0;
        // Every valid keystroke, and just before `commit`.
        std::function<void(double)> live;
        // The end of a valid edit and each stepper click.
        std::function<void(double)> commit;
    };

    explicit InspectorControlsView(QWidget* parent = nullptr);

    DatePickerField* addDateRow(const QString& title, const QDate& date, bool prominent, std::function<void(const QDate&)> commit);
    ColorInputView* addColorRow(const QString& title, const chart::Color& color, bool prominent,
        std::function<void(const chart::Color&)> change, std::function<void(const chart::Color&)> commit);
    void addSeparator();
    std::vector<NumberInputView*> addNumberFieldsRow(std::vector<NumberField> fields);
    BoolInput* addCheckboxRow(const QString& title, bool initial, bool prominent, std::function<void(bool)> change);
    // An index outside the segments selects none.
    SegmentedControl* addSegmentedRow(const QString& title, const QStringList& segments, int selected, std::function<void(int)> change);
    AnchorGridControl* addAnchorRow(const QString& title, chart::Anchor anchor, bool prominent, std::function<void(chart::Anchor)> change);
    // An identifier that matches no entry leaves the first selected.
    ThemePreviewPopUp* addThemePickerRow(const std::vector<ThemeEntry>& themes, const QString& selected,
        std::function<void(const QString&)> change);
    QPushButton* addButton(const QString& title, std::function<void()> action);
    // Segments of (symbol, accessibility description).
    SegmentedControl* addSymbolSegmentedRow(const std::vector<std::pair<QString, QString>>& symbols, int selected,
        std::function<void(int)> change);

    // A pop-up of the options' titles, the first option equal to `selected`
    // chosen (none equal: the first item). Only a user's choice calls the
    // handler, with that item's own value, also when it is the item already
    // chosen; setting the index from code calls nothing. Without a title the
    // row is the bare pop-up.
    template <class Value>
    QComboBox* addPopUpRow(const std::optional<QString>& title, std::vector<std::pair<QString, Value>> options,
        const Value& selected, bool prominent, std::function<void(const Value&)> handler)
    {
        QStringList titles;
        int chosen = -1;
        for (size_t index = 0; index < options.size(); ++index) {
            titles << options[index].first;
            if (chosen < 0 && options[index].second == selected)
                chosen = int(index);
        }
        QComboBox* popUp = addPopUp(title, titles, chosen, prominent);
        connect(popUp, &QComboBox::activated, popUp,
            [options = std::move(options), handler = std::move(handler)](int index) {
                if (handler && index >= 0 && size_t(index) < options.size())
                    handler(options[size_t(index)].second);
            });
        return popUp;
    }

    // The "Dash" and "Gap" inputs a panel registers for its dash-pattern row.
    [[nodiscard]] std::vector<NumberInputView*>& dashInputs() { return m_dashInputs; }

private:
    QComboBox* addPopUp(const std::optional<QString>& title, const QStringList& items, int selected, bool prominent);
    QLabel* rowLabel(const QString& title, bool prominent);
    void addLabelledRow(QLabel* label, QWidget* control);
    void addFullWidth(QWidget* control);

    QVBoxLayout* m_rows = nullptr;
    std::vector<NumberInputView*> m_dashInputs;
};

} // namespace vorn::inspector
