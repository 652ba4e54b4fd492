#pragma once
// What the import's tests stand on: workbooks written part by part (the
// engine's tests' own writer), and CSV files that the engine's defaults
// cannot read.

#include "XlsxFixture.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vorn::test {

// A sheet of `rows` rows under a header "id,name" (inline texts).
inline std::string sheetXml(int rows)
{
    std::string xml = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>id</t></is></c><c r="B1" t="inlineStr"><is><t>name</t></is></c></row>)";
    for (int i = 0; i < rows; ++i) {
        const std::string r = std::to_string(i + 2);
        xml += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + std::to_string(i + 1) + "</v></c><c r=\"B" + r
            + "\" t=\"inlineStr\"><is><t>n" + std::to_string(i % 5) + "</t></is></c></row>";
    }
    return xml;
}

// A workbook in `folder` with one sheet per (name, rows); its path.
inline QString writeWorkbook(const QTemporaryDir& folder, const QString& name, const std::vector<std::pair<std::string, int>>& sheets)
{
    std::vector<std::pair<std::string, std::string>> parts;
    for (const auto& [sheet, rows] : sheets)
        parts.emplace_back(sheet, sheetXml(rows));
    const QString path = folder.filePath(name);
    EXPECT_TRUE(cvorn::testing::writeZip(path.toStdString(), cvorn::testing::workbookParts(parts)));
    return path;
}

// A semicolon-separated file in Latin-1 ("café", "Zürich" are not UTF-8):
// the engine's defaults cannot read it, discovery can.
inline QByteArray latin1Semicolons(int rows)
{
    QByteArray text = "id;name;city\n";
    for (int i = 1; i <= rows; ++i)
        text += QByteArray::number(i) + ";caf\xe9 " + QByteArray::number(i) + ";Z\xfcrich\n";
    return text;
}

} // namespace vorn::test
