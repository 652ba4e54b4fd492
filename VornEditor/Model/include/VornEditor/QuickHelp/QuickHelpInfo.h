#pragma once
// The help of one name of the editor language, as the quick-help popover
// shows it: name, kind, one-line summary, signature, parameters, return value
// and discussion. Absent texts leave their sections out.

#include "VornEditor/Theme/StyledText.h"

#include <QString>

#include <optional>
#include <vector>

namespace vorn::editor {

struct QuickHelpInfo {
    enum class Kind {
        function,
        aggregateFunction,
        expandFunction,
        keyword, // part of the vocabulary; the provider never gives it
        variable,
        dataType,
    };
    struct Parameter {
        QString name;
        QString description;
        friend bool operator==(const Parameter&, const Parameter&) = default;
    };

    QString symbolName;
    std::optional<QString> summary;
    std::optional<StyledText> signature;
    std::vector<Parameter> parameters;
    std::optional<QString> returnDescription;
    std::optional<QString> discussion;
    Kind kind = Kind::function;

    friend bool operator==(const QuickHelpInfo&, const QuickHelpInfo&) = default;
};

} // namespace vorn::editor
