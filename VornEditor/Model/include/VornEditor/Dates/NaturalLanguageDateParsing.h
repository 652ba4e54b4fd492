#pragma once
// The interface of natural-language date parsers, so that the date input
// can be given another parser than the default VornDateParser.

#include <QDateTime>
#include <QString>

#include <vector>

namespace vorn::editor {

class NaturalLanguageDateParsing {
public:
    virtual ~NaturalLanguageDateParsing() = default;

    // The instants the text denotes, in the parser's order; empty when it
    // denotes none. Never throws.
    [[nodiscard]] virtual std::vector<QDateTime> dates(const QString& text) const = 0;

protected:
    NaturalLanguageDateParsing() = default;
    NaturalLanguageDateParsing(const NaturalLanguageDateParsing&) = default;
    NaturalLanguageDateParsing& operator=(const NaturalLanguageDateParsing&) = default;
};

} // namespace vorn::editor
