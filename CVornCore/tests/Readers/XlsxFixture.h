/*
 * Builds the XML parts of a small workbook in memory and packs them into a zip file with libzip.
 * workbookParts returns a plain map from archive path to content, so a test can replace, add or
 * erase entries before it hands the map to writeZip. Sheets, shared texts and cell formats are
 * numbered by their position in the arguments, and the cell XML a test passes in has to use those
 * same numbers.
 */
#pragma once
// Workbooks for the tests, written part by part into a zip archive, so a
// test can hold exactly the XML it means (shared and inline texts, styles,
// gaps, errors, damage).

#include <zip.h>

#include <map>
#include <string>
#include <vector>

namespace cvorn::testing {

using Parts = std::map<std::string, std::string>;

// Writes `parts` as a zip archive at `path`; false when libzip refuses.
inline bool writeZip(const std::string& path, const Parts& parts)
{
    int error = 0;
    // ZIP_TRUNCATE ignores what an existing file at this path holds, so entries of an earlier
    // fixture can't mix with the new ones.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto& [name, content] : parts) {
        // The last argument 0 leaves the buffer with the caller. libzip reads it only when the
        // archive is closed, so the loop binds by reference into `parts`, and a copy local to the
        // loop body would dangle by then.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        // A successful zip_file_add takes over the source. After a failure it still belongs to
        // this function and has to be freed here; freeing null does nothing.
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            // Drops the pending changes without writing a file.
            zip_discard(archive);
            return false;
        }
    }
    // The entries are compressed and written here, so a full disk or an unwritable directory shows
    // up in this result and not in the loop.
    return zip_close(archive) == 0;
}

// The parts of a workbook with the given sheets (name → sheetData XML),
// shared texts and cell formats (numFmtId per style index).
inline Parts workbookParts(const std::vector<std::pair<std::string, std::string>>& sheets,
    const std::vector<std::string>& sharedTexts = {}, const std::vector<int>& formats = {0, 14, 22})
{
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string relationshipTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    Parts parts;
    parts["_rels/.rels"] = "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                           "<Relationship Id=\"rId1\" Type=\"" + relationshipTypes + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    std::string workbook = "<?xml version=\"1.0\"?><workbook xmlns=\"" + main + "\" xmlns:r=\"" + relationships + "\"><sheets>";
    std::string rels = "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (size_t i = 0; i < sheets.size(); ++i) {
        // The same id goes into the workbook and into its relationships; a reader follows it from
        // the sheet name to the file. The first sheet gets rId1, sheetId 1 and sheet1.xml.
        const std::string id = "rId" + std::to_string(i + 1);
        workbook += "<sheet name=\"" + sheets[i].first + "\" sheetId=\"" + std::to_string(i + 1) + "\" r:id=\"" + id + "\"/>";
        rels += "<Relationship Id=\"" + id + "\" Type=\"" + relationshipTypes + "worksheet\" Target=\"worksheets/sheet"
            + std::to_string(i + 1) + ".xml\"/>";
        parts["xl/worksheets/sheet" + std::to_string(i + 1) + ".xml"] = "<?xml version=\"1.0\"?><worksheet xmlns=\"" + main
            + "\"><sheetData>" + sheets[i].second + "</sheetData></worksheet>";
    }
    // The letter suffixes keep these two ids apart from the numbered sheet ids, however many
    // sheets there are.
    rels += "<Relationship Id=\"rIdS\" Type=\"" + relationshipTypes + "sharedStrings\" Target=\"sharedStrings.xml\"/>";
    rels += "<Relationship Id=\"rIdT\" Type=\"" + relationshipTypes + "styles\" Target=\"styles.xml\"/></Relationships>";
    parts["xl/workbook.xml"] = workbook + "</sheets></workbook>";
    parts["xl/_rels/workbook.xml.rels"] = rels;
    std::string shared = "<?xml version=\"1.0\"?><sst xmlns=\"" + main + "\">";
    // Texts go in unescaped, as sheet names and cell XML do, so a literal ampersand must arrive as
    // an entity. A shared-string cell holding 0 means the first text.
    for (const std::string& text : sharedTexts)
        shared += "<si><t>" + text + "</t></si>";
    parts["xl/sharedStrings.xml"] = shared + "</sst>";
    std::string styles = "<?xml version=\"1.0\"?><styleSheet xmlns=\"" + main + "\"><cellXfs>";
    // The position in cellXfs is the style index of a cell: with the default formats, s="1"
    // selects numFmtId 14.
    for (const int format : formats)
        styles += "<xf numFmtId=\"" + std::to_string(format) + "\"/>";
    parts["xl/styles.xml"] = styles + "</cellXfs></styleSheet>";
    return parts;
}

} // namespace cvorn::testing
