#pragma once
// Where a cloud service answers: a URL the application takes from its
// settings ("https://athena.{region}.amazonaws.com", or a test server's
// "http://127.0.0.1:9000"), never a constant of a connector. Placeholders in
// braces are filled with names the engine checked first (a region, an
// account identifier), so a name from a project file can never change the
// host beyond its own label.

#include "HttpClient.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cvorn {

struct HttpEndpoint {
    std::string service; // display name, for errors ("Athena")
    bool useTls = true;
    std::string host;
    uint16_t port = 443;
    std::string basePath; // "" or "/prefix", without a trailing "/"

    // A request to `path` (which starts with "/") below the base path.
    [[nodiscard]] HttpRequest request(std::string method, std::string_view path) const;
    [[nodiscard]] remotefailure::Server failureServer() const { return {service, host, port}; }
};

// The endpoint of `service` from its URL template, each "{name}" replaced by
// its value. Throws EngineFailure (error.connection.failed) when no URL is
// configured, the URL is not http(s), or a value is not a plain name
// (letters, digits, "-", "_" and "." only).
[[nodiscard]] HttpEndpoint resolveEndpoint(std::string_view service, std::string_view urlTemplate,
    const std::vector<std::pair<std::string_view, std::string_view>>& values = {});

} // namespace cvorn
