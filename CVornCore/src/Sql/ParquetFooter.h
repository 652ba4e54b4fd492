#pragma once
// What a Parquet file's footer says of it, read here where DuckDB's error
// does not say it (private to the engine).

#include <string>

namespace cvorn::sqlcompile {

// Whether the Parquet file at `path` ends with a plaintext footer ("PAR1")
// that names an encryption algorithm: its columns are encrypted though its
// footer is not, so DuckDB reads the footer and then fails on the encrypted
// pages as it would on damaged ones. False for a file that cannot be read,
// or whose footer is no Parquet footer.
[[nodiscard]] bool parquetFooterNamesEncryption(const std::string& path);

} // namespace cvorn::sqlcompile
