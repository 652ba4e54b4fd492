/*
 * Fills DuckDB chunks from pages of text cells, fetching a page only when a row is needed and none
 * is left. The current page and the position in it outlive each read, so a page may span several
 * chunks and a chunk several pages.
 */
#include "TextPageReader.h"

namespace cvorn {

TextPageReader::TextPageReader(std::vector<TextColumnType> types, std::vector<std::string> names,
    std::function<std::optional<TextPage>()> nextPage, remotefailure::Server server)
    : m_types(std::move(types))
    , m_names(std::move(names))
    , m_nextPage(std::move(nextPage))
    , m_server(std::move(server))
{
}

idx_t TextPageReader::read(duckdb_data_chunk chunk)
{
    const idx_t capacity = duckdb_vector_size();
    std::vector<ColumnWriter> writers;
    // Built anew on each call, because the vectors belong to the chunk passed in.
    for (idx_t c = 0; c < m_types.size(); ++c)
        writers.emplace_back(duckdb_data_chunk_get_vector(chunk, c));
    idx_t rows = 0;
    while (rows < capacity) {
        if (m_row >= m_page.size()) {
            // Once the source has answered nothing it is not asked again; later reads return 0
            // rows.
            if (m_ended)
                break;
            std::optional<TextPage> page = m_nextPage();
            if (!page) {
                m_ended = true;
                m_page.clear();
                break;
            }
            m_page = std::move(*page);
            m_row = 0;
            // Goes back to the test above, so an empty page leads to the next fetch.
            continue;
        }
        const auto& cells = m_page[m_row];
        // A scan of no columns (a count) still receives one placeholder cell a row.
        if (!m_types.empty() && cells.size() != m_types.size())
            throw remotefailure::protocolError(m_server, "a row has " + std::to_string(cells.size())
                    + " values, not " + std::to_string(m_types.size()));
        for (size_t c = 0; c < m_types.size(); ++c) {
            if (!cells[c]) {
                writers[c].setNull(rows);
                continue;
            }
            try {
                writeTextCell(writers[c], rows, m_types[c], *cells[c]);
            } catch (const TextCellError& error) {
                // The cell parser does not know the column, so its name is added here.
                throw remotefailure::protocolError(m_server, "the column " + m_names[c] + " holds " + error.what());
            }
        }
        ++m_row;
        ++rows;
    }
    duckdb_data_chunk_set_size(chunk, rows);
    return rows;
}

} // namespace cvorn
