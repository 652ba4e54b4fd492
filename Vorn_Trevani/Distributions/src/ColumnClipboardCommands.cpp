#include "VornTrevani/Distributions/ColumnClipboardCommands.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Pasteboard/HtmlTableParser.h"
#include "VornTrevani/Platform/MainThread.h"

#include <QPointer>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace vorn {

namespace {

std::optional<QString> utf8Text(const std::optional<QByteArray>& data)
{
    if (!data)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(*data);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The selected names the frame's schema has, in schema order.
std::vector<std::string> targetColumns(const DataFrame& frame, const std::vector<std::string>& names)
{
    std::vector<std::string> targets;
    if (const auto& schema = frame.state()->schema)
        for (const SchemaItem& column : schema->columns)
            if (std::find(names.begin(), names.end(), column.name) != names.end())
                targets.push_back(column.name);
    return targets;
}

void renameLater(QPointer<DataFrame> frame, std::string from, std::string to, UndoManager* undoManager)
{
    postToMain(frame.data(), [frame, from = std::move(from), to = std::move(to), undoManager] {
        if (frame)
            renameColumn(*frame, from, to, undoManager);
    });
}

void applyText(DataFrame& frame, const std::vector<std::string>& targets, const QString& text, UndoManager* undoManager)
{
    const QString separator = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const QStringList lines = text.split(separator, Qt::SkipEmptyParts);
    const bool pairs = std::all_of(lines.begin(), lines.end(), [](const QString& line) { return line.contains(QLatin1Char('\t')); });
    if (!pairs) {
        for (qsizetype j = 0; j < lines.size() && size_t(j) < targets.size(); ++j)
            renameColumn(frame, targets[size_t(j)], lines[j].toStdString(), undoManager);
        return;
    }
    if (targets.empty())
        return;
    for (const QString& line : lines) {
        const QStringList pieces = line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        if (pieces.size() == 2)
            renameLater(&frame, pieces[0].toStdString(), pieces[1].toStdString(), undoManager);
    }
}

void applyHtml(DataFrame& frame, const std::vector<std::string>& targets, const QString& html, UndoManager* undoManager)
{
    const QList<QStringList> rows = parseHTMLTableRows(html);
    if (rows.isEmpty())
        return;
    if (rows.first().size() == 2) {
        // A table of pairs, read as the text's pairs are: old name, new name.
        if (targets.empty())
            return;
        for (const QStringList& row : rows)
            if (row.size() == 2)
                renameLater(&frame, row[0].toStdString(), row[1].toStdString(), undoManager);
        return;
    }
    for (size_t j = 0; j < targets.size() && j < size_t(rows.size()); ++j)
        if (!rows[qsizetype(j)].isEmpty())
            renameColumn(frame, targets[j], rows[qsizetype(j)].first().toStdString(), undoManager);
}

} // namespace

void pasteColumnNames(DataFrame& frame, const std::vector<std::string>& names, std::vector<PasteItemPtr> items,
    UndoManager* undoManager)
{
    QPointer<DataFrame> guarded(&frame);
    postToMain(&frame, [guarded, names, items = std::move(items), undoManager] {
        for (const PasteItemPtr& item : items) {
            if (!item)
                continue;
            const bool isText = item->hasType(PasteTypes::plainText());
            if (!isText && !item->hasType(PasteTypes::html()))
                continue;
            item->loadData(isText ? PasteTypes::plainText() : PasteTypes::html(),
                [guarded, names, isText, undoManager](std::optional<QByteArray> data, std::optional<PasteError>) {
                    // An entry may answer on a thread of its own.
                    postToMain(guarded.data(), [guarded, names, isText, undoManager, data = std::move(data)] {
                        const std::optional<QString> text = utf8Text(data);
                        if (!guarded || !text)
                            return;
                        const std::vector<std::string> targets = targetColumns(*guarded, names);
                        if (isText)
                            applyText(*guarded, targets, *text, undoManager);
                        else
                            applyHtml(*guarded, targets, *text, undoManager);
                    });
                });
        }
    });
}

} // namespace vorn
