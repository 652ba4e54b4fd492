# DuckDB is fetched by scripts/install-deps into .deps/duckdb (a pinned release);
# it is used only through its C API.
set(VORN_DUCKDB_DIR "${CMAKE_SOURCE_DIR}/.deps/duckdb" CACHE PATH "Folder holding lib/libduckdb.so and include/duckdb.h")
if(NOT EXISTS "${VORN_DUCKDB_DIR}/lib/libduckdb.so" OR NOT EXISTS "${VORN_DUCKDB_DIR}/include/duckdb.h")
  message(FATAL_ERROR "DuckDB not found in ${VORN_DUCKDB_DIR}; run scripts/install-deps (make does this)")
endif()
add_library(DuckDB::duckdb SHARED IMPORTED GLOBAL)
set_target_properties(DuckDB::duckdb PROPERTIES
  IMPORTED_LOCATION "${VORN_DUCKDB_DIR}/lib/libduckdb.so"
  INTERFACE_INCLUDE_DIRECTORIES "${VORN_DUCKDB_DIR}/include")
# Installed and build trees both find the library next to the pinned copy.
set(CMAKE_BUILD_RPATH "${VORN_DUCKDB_DIR}/lib")
